#include "views/rows/row_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "editor/document/ckw_doc.h"

namespace korvan {
namespace {

// A bar repaints whenever its steps are set, even to what they were, and the rows are laid out again
// after every entry.
void SetSteps(QScrollBar& bar, int page, int single) {
    if (bar.pageStep() != page)
        bar.setPageStep(page);
    if (bar.singleStep() != single)
        bar.setSingleStep(single);
}

}  // namespace

CRowView::CRowView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, bar](int action) { OnScrollAction(*bar, action); });
}

int CRowView::GetMaxRows() const {
    return std::numeric_limits<int>::max() / rowHeight() - 1;
}

QPoint CRowView::scrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

QRect CRowView::GetRowRect(int row) const {
    return {0, RowToY(row) - scrollPosition().y(), viewport()->width(), rowHeight()};
}

RowRange CRowView::RowRangeFromRect(const QRect& rect, PartialRows partial) const {
    const int slack = partial == PartialRows::Counted ? 0 : rowHeight() - 1;
    return {(rect.top() + slack) / rowHeight(),
            std::min((rect.bottom() - slack) / rowHeight(), GetRowCount() - 1)};
}

RowRange CRowView::visibleRows() const {
    return RowRangeFromRect(viewport()->rect().translated(scrollPosition()), PartialRows::LeftOut);
}

void CRowView::ResetScrollSizes() {
    rowSize_ = MeasureRow();
    rememberedRowCount_ = GetRowCount();
    const QSize client = viewport()->size();
    const int height = rowHeight();

    QScrollBar& vertical = *verticalScrollBar();
    vertical.setRange(0, std::max(0, RowToY(std::min(GetRowCount(), GetMaxRows())) - client.height()));
    SetSteps(vertical, std::max(height, height * (client.height() / height - 1)), height);

    QScrollBar& horizontal = *horizontalScrollBar();
    horizontal.setRange(0, std::max(0, rowSize_.width() - client.width()));
    SetSteps(horizontal, client.width(), rowSize_.width() / 20);
}

void CRowView::FollowRowCount() {
    if (GetRowCount() != rememberedRowCount_)
        ResetScrollSizes();
}

void CRowView::ScrollToRow(int row) {
    FollowRowCount();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(RowToY(row));
    RepaintActiveRows();
}

void CRowView::UpdateActiveRow(int row, RowScroll scroll) {
    FollowRowCount();
    if (const std::optional<int> y = ScrollTarget(row, scroll))
        verticalScrollBar()->setValue(*y);
    viewport()->update(GetRowRect(row));
    RepaintActiveRows();
}

std::optional<int> CRowView::ScrollTarget(int row, RowScroll scroll) const {
    const RowRange visible = visibleRows();
    const bool inSight = row >= visible.first && row <= visible.last;
    if (scroll == RowScroll::WithinGroup && visible.count() > 1) {
        if (inSight && visible.count() >= GetRowCount())
            return std::nullopt;
        return RowToY(std::max(row - 1, 0));  // with one row above it, for context
    }
    if (inSight)
        return std::nullopt;
    const int atTop = RowToY(row);
    const int atBottom = std::max(0, RowToY(row + 1) - viewport()->height());
    if (scroll == RowScroll::IntoPlace)
        return (atTop + atBottom) / 2;
    return row < visible.first ? atTop : atBottom;
}

void CRowView::RepaintActiveRows() {
    viewport()->update(GetRowRect(std::exchange(rememberedActiveRow_, GetActiveRowNo())));
    viewport()->update(GetRowRect(rememberedActiveRow_));
}

bool CRowView::HandleNavigationKey(int key, Qt::KeyboardModifiers modifiers) {
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers & Qt::ControlModifier)
            return false;
        SelectNextRow(modifiers & Qt::ShiftModifier || key == Qt::Key_Backtab ? Step::Back : Step::Forward);
        break;
    case Qt::Key_PageUp: verticalScrollBar()->triggerAction(QScrollBar::SliderPageStepSub); break;
    case Qt::Key_PageDown: verticalScrollBar()->triggerAction(QScrollBar::SliderPageStepAdd); break;
    case Qt::Key_Home: SelectRow(0); break;
    case Qt::Key_End: SelectRow(GetRowCount() - 1); break;
    case Qt::Key_Up: SelectNextRow(Step::Back); break;
    case Qt::Key_Down: SelectNextRow(Step::Forward); break;
    default: return false;
    }
    return true;
}

// The slider has moved, but the bar's value has not followed it yet.
void CRowView::OnScrollAction(QScrollBar& bar, int action) {
    // Across, a page is a fifth of a row. The bar's own page step is what is in sight, which sizes its
    // slider.
    const bool pageAcross =
        action == QScrollBar::SliderPageStepAdd || action == QScrollBar::SliderPageStepSub;
    if (pageAcross && &bar == horizontalScrollBar()) {
        const int page = std::max(1, rowSize_.width() / 5);
        bar.setSliderPosition(bar.value() + (action == QScrollBar::SliderPageStepAdd ? page : -page));
    }
    const int wanted = bar.sliderPosition();
    if (wanted == bar.value())
        return;
    if (!AllowScroll()) {
        bar.setSliderPosition(bar.value());
        return;
    }
    bar.setValue(wanted);
    OnScrolledByUser();
}

void CRowView::paintEvent(QPaintEvent* event) {
    const QRect area = event->rect().translated(scrollPosition());
    QPainter painter(viewport());
    painter.translate(-scrollPosition());
    DrawBackground(painter, area);

    // A row may draw a line in the last pixel of the row above.
    const RowRange rows = RowRangeFromRect(area.adjusted(0, 0, 0, 1), PartialRows::Counted);
    for (int row = rows.first; row <= std::min(rows.last, GetMaxRows()); ++row)
        if (event->region().intersects(GetRowRect(row).adjusted(0, -1, 0, 0)))
            DrawRow(painter, row, RowToY(row), row == GetActiveRowNo() ? GetActiveColNo() : 0);
}

void CRowView::resizeEvent(QResizeEvent* /*event*/) {
    ResetScrollSizes();
    UpdateActiveRow(GetActiveRowNo());
    OnRowsMoved();
}

void CRowView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        event->ignore();
    else
        QAbstractScrollArea::wheelEvent(event);
}

void CRowView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    viewport()->update();
    OnRowsMoved();
}

}  // namespace korvan
