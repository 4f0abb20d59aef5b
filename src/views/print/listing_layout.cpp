#include "views/print/listing_layout.h"

#include <algorithm>

#include "kernel/store/values.h"
#include "kernel/text/strings.h"
#include "views/qt_text.h"
#include "views/rows/row_painter.h"

namespace korvan {
namespace {

constexpr std::size_t kLongestName = 39;
constexpr int kWidestAmount = 14;  // digits
constexpr int kCaptionIndent = 6;  // characters
constexpr int kTitleGap = 2;       // characters between the title and a caption that came over to its side
constexpr std::string_view kEmptyAmount = "____________";

class Placer {
public:
    Placer(int top, int bottom) : top_(top), bottom_(bottom) {}

    KwFieldCell operator()(int left, int right, std::string_view text, Qt::Alignment alignment,
                           int margin = 0) const {
        return {.left = left,
                .right = right,
                .top = top_,
                .bottom = bottom_,
                .text = ToQString(text),
                .alignment = alignment,
                .margin = margin,
                .printing = true};
    }

private:
    int top_;
    int bottom_;
};

// A column of the comparison is as wide as the field, or as the text it holds when that is longer, such as
// a code's name beside a field that is measured in digits.
int ComparedChars(int fieldWidth, std::string_view text) {
    const int shown = static_cast<int>(TrimTrailingBlanks(text).size());
    return fieldWidth > 0 && !text.empty() ? std::max(fieldWidth, shown) : fieldWidth;
}

std::string_view NameText(std::string_view name) {
    name = name.substr(0, kLongestName);
    return name.substr(0, name.find('.'));
}

// A cell as wide as its whole text needs, when the printer says how wide that is.
void WidenToText(KwFieldCell& cell, const TextWidth& measure) {
    if (measure && !cell.text.isEmpty())
        cell.right = std::max(cell.right, cell.left + cell.WidthToShow(measure(cell.text)));
}

// Only words may be cut short with a mark: a number, a date or a yes or no that lost its end would read as
// another. A code's name may lose its end as long as the code that starts it stands whole.
bool IsReadableInPart(const KwFieldCell& cell, DataType type, const TextWidth& measure) {
    if (IsOneOf(type, DataType::Text, DataType::Note, DataType::DateText))
        return true;
    const qsizetype blank = cell.text.indexOf(' ');
    return IsOneOf(type, DataType::Code, DataType::OtherCode) && blank > 0 &&
           cell.width() >= cell.WidthToShow(measure(cell.text.left(blank) + "..."));
}

void DropCutTexts(const _KwRowData_t& row, ListingCells& cells, const TextWidth& measure) {
    const std::pair<KwFieldCell*, DataType> texts[] = {
        {&cells.comparison, row.layout ? row.type2 : row.type1},
        {&cells.secondComparison, row.layout ? row.type1 : row.type2},
    };
    for (const auto& [cell, type] : texts)
        if (!cell->text.isEmpty() && cell->width() < cell->WidthToShow(measure(cell->text)) &&
            !IsReadableInPart(*cell, type, measure))
            cell->text.clear();
}

// Comparison texts that would run off the paper move left, as far as the comparison column goes, and what
// still does not fit is cut where the printer can still print.
void KeepComparisonOnPage(const ListingMetrics& metrics, ListingCells& cells) {
    KwFieldCell& first = cells.comparison;
    KwFieldCell& second = cells.secondComparison;
    const bool texts = first.alignment == Qt::AlignLeft;
    const int end = second.text.isEmpty() ? first.right : second.right;
    const int shift = std::min(end - metrics.pageRight, first.left - metrics.comparisonTextLeft());
    if (texts && shift > 0)
        for (KwFieldCell* cell : {&first, &second}) {
            cell->left -= shift;
            cell->right -= shift;
        }
    for (KwFieldCell* cell : {&first, &second}) {
        cell->right = std::min(cell->right, metrics.pageRight);
        cell->left = std::min(cell->left, cell->right);
    }
}

}  // namespace

ListingCells LayoutListingRow(const ListingMetrics& metrics, const _KwRowData_t& row, int y,
                              const TextWidth& measure) {
    const int c = metrics.charWidth;
    const int m = metrics.maxCharWidth;
    const int d = metrics.digitWidth;
    const int width = metrics.width();
    const int width1 = row.width1;
    const int width2 = row.width2;
    const Placer place(y, y + metrics.bandHeight());

    ListingCells cells;
    const int indent = (row.has(RowMark::SubValueLabel) ? 2 * c : 0) + (row.has(RowMark::Linked) ? 2 * c : 0);
    cells.name = place(indent, 20 * c, NameText(row.name), Qt::AlignLeft);
    if (row.type1 == DataType::Note)
        return cells;

    const bool hasSecond = row.has(RowState::HasSecondColumn);
    const int secondAmountLeft = width - std::min(width2, kWidestAmount) * d;
    if (row.has(RowState::AmountInColumn1)) {
        cells.value = place(width - std::min(width1, kWidestAmount) * d, width,
                            row.column1.empty() ? kEmptyAmount : row.column1, Qt::AlignRight);
    } else {
        const int left = 21 * c + 1;
        const int end = width1 < 10 ? left + width1 * m : left + 10 * m + (width1 - 10) * c;
        const int right = std::min({width, end, hasSecond ? secondAmountLeft : width});
        cells.value = place(left, right, row.column1, Qt::AlignLeft);
    }

    if (hasSecond) {
        if (row.has(RowState::AmountInColumn2)) {
            cells.second = place(secondAmountLeft, width, row.column2, Qt::AlignRight);
        } else {
            const int k = c * std::min(width2 + 1, 12);
            int left = std::min(std::max(56 * c, cells.value.right + c), width - k);
            int right = left + k;
            if (right > width) {
                right = width;
                if (width2 <= 11)
                    left = width - width2 * c - 4;
            }
            cells.second = place(left, right, row.column2, Qt::AlignLeft);
        }
        if (cells.second.left - cells.value.right < 2 * c)
            cells.value.right = cells.second.left - 2 * c;
    }

    if (row.compare1.empty() && row.compare2.empty())
        return cells;
    if (row.has(RowState::AmountInColumn1, RowState::AmountInColumn2)) {
        cells.comparison = place(width, width + kWidestAmount * d, row.compare1, Qt::AlignRight);
    } else {
        const int left = width + 16 * d;
        const int right = row.compare1.empty()
                              ? left + kWidestAmount * d
                              : left + c * ComparedChars(row.layout ? width2 : width1, row.compare1);
        cells.comparison = place(left, right, row.compare1, Qt::AlignLeft, 1);
        WidenToText(cells.comparison, measure);
    }
    // Last year's text where this year's differs has no first part: it takes that part's place, unless that
    // place is an amount's, which stands against the rule.
    const bool takesFirstsPlace = row.compare1.empty() && cells.comparison.alignment == Qt::AlignLeft;
    const int left = takesFirstsPlace ? cells.comparison.left : cells.comparison.right + 2 * c;
    cells.secondComparison =
        place(left, std::min(left + c * ComparedChars(row.layout ? width1 : width2, row.compare2), 150 * c),
              row.compare2, Qt::AlignLeft);
    WidenToText(cells.secondComparison, measure);
    if (metrics.pageRight > 0)
        KeepComparisonOnPage(metrics, cells);
    if (measure)
        DropCutTexts(row, cells, measure);
    return cells;
}

CaptionPlace PlaceComparisonCaption(const ListingMetrics& metrics, int titleRight) {
    const int left = metrics.width() + kCaptionIndent * metrics.charWidth;
    if (metrics.pageRight <= 0)
        return {left, left + metrics.captionWidth};
    const int furthestLeft = metrics.pageRight - metrics.captionWidth < metrics.comparisonTextLeft()
                                 ? titleRight + kTitleGap * metrics.charWidth
                                 : metrics.comparisonTextLeft();
    return {std::max(furthestLeft, std::min(left, metrics.pageRight - metrics.captionWidth)),
            metrics.pageRight};
}

ListingMetrics WidenedForCodes(ListingMetrics metrics, int widestName, int codeWidth, int amountWidth) {
    const KwFieldCell code = LayoutListingRow(metrics, CodeBesideAmountRow(codeWidth, amountWidth), 0).value;
    int widening = std::max(0, code.WidthToShow(widestName) - code.width());
    if (metrics.pageRight > 0) {
        const int comparison = metrics.withComparison
                                   ? std::max(kWidestAmount * metrics.digitWidth,
                                              kCaptionIndent * metrics.charWidth + metrics.captionWidth)
                                   : 0;
        widening = std::min(widening, std::max(0, metrics.pageRight - metrics.width() - comparison));
    }
    metrics.widening = widening;
    return metrics;
}

}  // namespace korvan
