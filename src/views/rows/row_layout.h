// Where the cells of a row stand. It is arithmetic on a few font metrics, so it needs no window.
#pragma once

#include "views/rows/field_cell.h"

namespace korvan {

struct RowMetrics {
    int charWidth = 0;  // a generous average
    int maxCharWidth = 0;
    int digitWidth = 0;
    int rowHeight = 0;
    int keywordColumnEnd = 0;  // where the amounts end
    int dividerX = 0;          // between the return's values and the comparison values
    int rowWidth = 0;
    bool underTopics = false;  // the rows are indented under topic headers

    // A width in characters that grows with that indentation.
    int columnX(int characters) const { return (characters + (underTopics ? 2 : 0)) * charWidth; }
    bool isOnDivider(int x) const { return x >= dividerX - 2 && x <= dividerX + 6; }
    bool operator==(const RowMetrics&) const = default;
};

// A cell that the row lacks stays empty, at 0.
struct RowCells {
    KwFieldCell outline;
    KwFieldCell name;
    KwFieldCell value;
    KwFieldCell second;
    KwFieldCell valueMarks;  // left of each value: its unit, note and box number
    KwFieldCell secondMarks;
    KwFieldCell state;
    KwFieldCell comparison;
    KwFieldCell comparisonMark;
    KwFieldCell secondComparison;

    bool hasSecond() const { return second.left > 0; }
    // The cell over which the editor of a screen column stands.
    KwFieldCell& field(int column) { return column == 2 && hasSecond() ? second : value; }
};

// The cells get their places, texts and flags; colours and fonts are the painter's.
RowCells LayoutRow(const RowMetrics& metrics, const _KwRowData_t& row, int y);

enum class RowHit { Nothing, Outline, Name, Note, Value, SecondValue, Divider, Header, Attachment };

RowHit CellFromPoint(const RowMetrics& metrics, const _KwRowData_t& row, int x);
// The same without looking at the cells.
RowHit ZoneFromPoint(const RowMetrics& metrics, int x);

}  // namespace korvan
