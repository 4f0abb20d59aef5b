// A scrolling list of rows of one height, of which one is active. It knows nothing of what they show.
//
// Only the rows that a paint event touches are drawn, and painting changes nothing. "Logical" coordinates
// are those of the whole list; the viewport's are offset by the scroll position.
#pragma once

#include <QAbstractScrollArea>
#include <optional>

#include "editor/document/editor_view.h"

namespace korvan {

enum class Step;

struct RowRange {
    int first = 0;
    int last = -1;

    int count() const { return last - first + 1; }
    bool operator==(const RowRange&) const = default;
};

enum class PartialRows { Counted, LeftOut };

class CRowView : public QAbstractScrollArea {
public:
    explicit CRowView(QWidget* parent = nullptr);

    virtual int GetRowCount() const = 0;
    virtual int GetActiveRowNo() const = 0;
    virtual int GetActiveColNo() const { return 1; }
    virtual void SelectRow(int row) = 0;
    virtual void SelectNextRow(Step step) = 0;

    int rowHeight() const { return rowSize_.height(); }
    int RowToY(int row) const { return row * rowHeight(); }
    int GetMaxRows() const;
    // In the viewport, and as wide as it is.
    QRect GetRowRect(int row) const;
    // For a logical rectangle. The first row may lie past the last there is.
    RowRange RowRangeFromRect(const QRect& rect, PartialRows partial) const;
    RowRange visibleRows() const;
    QPoint scrollPosition() const;

    // Brings the row into sight and repaints it and the row that was active before.
    void UpdateActiveRow(int row, RowScroll scroll = RowScroll::IfNeeded);
    void ScrollToRow(int row);
    void ResetScrollSizes();
    // False for a key that does not move among the rows.
    bool HandleNavigationKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    virtual QSize MeasureRow() const = 0;
    // The painter is in logical coordinates. `activeColumn` is 0 on every other row than the active one.
    virtual void DrawRow(QPainter& painter, int row, int y, int activeColumn) const = 0;
    virtual void DrawBackground(QPainter& /*painter*/, const QRect& /*area*/) const {}
    // Asked before the user scrolls, by key, wheel or bar.
    virtual bool AllowScroll() { return true; }
    virtual void OnScrolledByUser() {}
    // The view was scrolled or resized, by whomever.
    virtual void OnRowsMoved() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void OnScrollAction(QScrollBar& bar, int action);
    std::optional<int> ScrollTarget(int row, RowScroll scroll) const;
    void FollowRowCount();
    void RepaintActiveRows();

    QSize rowSize_{960, 15};
    int rememberedActiveRow_ = 0;
    int rememberedRowCount_ = 0;
};

}  // namespace korvan
