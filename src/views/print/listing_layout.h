// Where the cells of a row of the printed keyword listing stand. It is arithmetic on a few metrics of the
// body font, so it needs no printer. Coordinates start at the left margin.
#pragma once

#include "editor/document/row_data.h"
#include "views/rows/field_cell.h"

namespace korvan {

struct ListingMetrics {
    int charWidth = 0;  // a generous average
    int maxCharWidth = 0;
    int charHeight = 0;
    int digitWidth = 0;
    bool withComparison = false;
    int pageRight = 0;  // where the printable area ends; 0 for no end

    // Of the return's own values.
    int width() const { return (withComparison ? 78 : 90) * charWidth; }
    int bandHeight() const { return charHeight * 3 / 2; }
    // Between the return's values and the comparison data.
    int ruleX() const { return width() + charWidth; }
};

// A cell that the row lacks stays empty, at 0.
struct ListingCells {
    KwFieldCell name;
    KwFieldCell value;
    KwFieldCell second;
    KwFieldCell comparison;
    KwFieldCell secondComparison;
};

// Cells for printing: no fills, no colours.
ListingCells LayoutListingRow(const ListingMetrics& metrics, const _KwRowData_t& row, int y);

}  // namespace korvan
