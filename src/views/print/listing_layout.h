// Where the cells of a row of the printed keyword listing stand. It is arithmetic on a few metrics of the
// body font, so it needs no printer. Coordinates start at the left margin.
#pragma once

#include <functional>

#include "editor/document/row_data.h"
#include "views/rows/field_cell.h"

namespace korvan {

struct ListingMetrics {
    int charWidth = 0;  // a generous average
    int maxCharWidth = 0;
    int charHeight = 0;
    int digitWidth = 0;
    bool withComparison = false;
    int pageRight = 0;     // where the right margin starts; 0 for no end
    int widening = 0;      // for the names of codes beside amounts, see WidenedForCodes
    int captionWidth = 0;  // of the comparison's caption, as printed

    // Of the return's own values.
    int width() const { return (withComparison ? 78 : 90) * charWidth + widening; }
    int bandHeight() const { return charHeight * 3 / 2; }
    // Between the return's values and the comparison data.
    int ruleX() const { return width() + charWidth; }
    // Where the comparison's texts may start at the furthest left.
    int comparisonTextLeft() const { return ruleX() + charWidth; }
    bool operator==(const ListingMetrics&) const = default;
};

// A cell that the row lacks stays empty, at 0.
struct ListingCells {
    KwFieldCell name;
    KwFieldCell value;
    KwFieldCell second;
    KwFieldCell comparison;
    KwFieldCell secondComparison;
};

// The printed width of a text in the body font.
using TextWidth = std::function<int(const QString&)>;

// Cells for printing: no fills, no colours. Without a measure, a comparison's texts are taken to be as wide
// as their characters at the generous average; with one, each gets the room its whole text needs where the
// page has it, and one that still has not is cut only where what is left reads as itself: words anywhere, a
// code's name after its code; a number, a date or a yes or no is left out rather than cut.
ListingCells LayoutListingRow(const ListingMetrics& metrics, const _KwRowData_t& row, int y,
                              const TextWidth& measure = {});

// Where the comparison's caption stands on the title line, whose own text ends at titleRight: a little right
// of the rule, or as near to it as keeps the caption on the page. One wider than the comparison's column
// crosses the rule into the room that this year's column leaves after the title, and is cut where even that
// is too narrow; it is never wider than right - left.
struct CaptionPlace {
    int left = 0;
    int right = 0;
    bool operator==(const CaptionPlace&) const = default;
};
CaptionPlace PlaceComparisonCaption(const ListingMetrics& metrics, int titleRight);

// The listing made as much wider as a code's name of this printed width needs to be shown whole beside an
// amount, as the statements' items are, but no wider than the page takes with the comparison beside it:
// its amounts and its caption.
// The widths of the fields are in characters.
ListingMetrics WidenedForCodes(ListingMetrics metrics, int widestName, int codeWidth, int amountWidth);

}  // namespace korvan
