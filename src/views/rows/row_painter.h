// The look of the rows on screen: the fonts and metrics of one zoom, the colours, and the painting of a row
// with them. The metrics are taken once, when the zoom is set.
#pragma once

#include <QFont>
#include <vector>

#include "views/rows/editor_colours.h"
#include "views/rows/row_layout.h"

class QPalette;

namespace korvan {

class CTaxFont;

// A code list whose texts a row shows beside an amount, as the statements' items are: the divider leaves
// room for the widest text whole. The widths are the row's, in characters.
struct CodesBesideAmounts {
    std::vector<QString> texts;
    int codeWidth = 0;
    int amountWidth = 0;
};

// A row of a code beside an amount, of these widths in characters, to lay out to see what room the code gets.
_KwRowData_t CodeBesideAmountRow(int codeWidth, int amountWidth);

class RowPainter {
public:
    EditorColours colours;

    // Also puts the divider back in its place.
    void SetZoom(CTaxFont& fonts, int zoom, bool namesInCapitals, const CodesBesideAmounts& codes = {});
    void MoveDivider(int x);
    void FitTo(int clientWidth, bool underTopics);

    const RowMetrics& metrics() const { return metrics_; }
    const QFont& rowFont() const { return rowFont_; }

    void DrawBackground(QPainter& painter, const QRect& area, const QPalette& palette) const;
    // Over the background. `activeColumn` is 0 unless the row is the active one.
    void DrawRow(QPainter& painter, const _KwRowData_t& row, int y, int activeColumn) const;

private:
    void StyleName(RowCells& cells, const _KwRowData_t& row, bool active) const;
    void StyleValues(RowCells& cells, const _KwRowData_t& row, int activeColumn) const;
    static void StyleAsComparison(KwFieldCell& cell);
    void DrawSeparators(QPainter& painter, const RowCells& cells, const _KwRowData_t& row) const;
    int RoomLackedBy(const CodesBesideAmounts& codes) const;

    QFont rowFont_;
    QFont boldFont_;
    QFont headerFont_;
    int comparisonWidth_ = 0;
    RowMetrics metrics_;
    mutable CellCache cache_;  // painting measures and draws the same texts and symbols again and again
};

}  // namespace korvan
