/*
 * Measures the fonts of a zoom into RowMetrics and paints rows from them. SetZoom comes first, as
 * it supplies the fonts, the metrics and the comparison width; FitTo builds on the divider and
 * that width, so it has to run again after either changes. DrawRow gets its cells from LayoutRow,
 * lets the Style methods set colours and fonts on them, and paints from back to front: marked
 * background, separators, cells.
 */
#include "views/rows/row_painter.h"

#include <fmt/format.h>

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "views/rows/tax_font.h"

namespace korvan {
namespace {

using enum ScreenElement;

constexpr int kBaseSize = 9;
constexpr int kRowSpacing = 3;
constexpr int kStateColumn = 16;
// The layout starts the comparison 8 pixels from dividerX, which leaves 2 clear beyond the bar.
constexpr int kDividerWidth = 6;

// Fonts report averages and maxima over all their scripts, so these are measured on what a return holds.
int AverageCharWidth(const QFontMetrics& metrics) {
    const QString letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return qRound(metrics.horizontalAdvance(letters) / static_cast<double>(letters.size()));
}

}  // namespace

void RowPainter::SetZoom(CTaxFont& fonts, int zoom, bool namesInCapitals, const CodesBesideAmounts& codes) {
    rowFont_ = fonts.SetFont(fmt::format("S{}", kBaseSize + zoom));
    boldFont_ = fonts.SetFont(fmt::format("HB{}", kBaseSize + zoom));
    headerFont_ = fonts.SetFont(fmt::format("VB{}", kBaseSize + zoom + 1));
    // What is cached was measured and drawn with the previous fonts.
    cache_.Clear();

    const QFontMetrics row(rowFont_);
    const QFontMetrics bold(boldFont_);
    // A fifth above the average, in integers: 7 gives 42 / 5 = 8. Multiplying first matters, as 6
    // / 5 alone would be 1.
    metrics_.charWidth = AverageCharWidth(row) * 6 / 5;
    metrics_.maxCharWidth = row.horizontalAdvance('W');
    metrics_.digitWidth = row.horizontalAdvance('9');
    // One height for all rows, taken from the tallest of the three fonts, so that a header or bold
    // name fits in it.
    metrics_.rowHeight =
        std::max({row.height() + 1, bold.height(), QFontMetrics(headerFont_).height()}) + kRowSpacing;
    comparisonWidth_ = 50 * AverageCharWidth(row);

    const int longestName =
        bold.horizontalAdvance(namesInCapitals ? "ABCDEFGHIGKLMNO-MMM" : "AbcdeFghIjklmno-MMM");
    // The divider is set twice on purpose: RoomLackedBy lays out a row with the metrics, so
    // keywordColumnEnd must already hold for this zoom. If the code gets 150 pixels and needs 190,
    // the second call moves the divider 40 to the right.
    MoveDivider(40 * metrics_.charWidth + longestName + 16 * metrics_.digitWidth);
    MoveDivider(metrics_.dividerX + RoomLackedBy(codes));
}

// Taken from the list, not from the rows on screen, so that the divider stays where it is while keying. The
// rows may stand under topics, which takes room from the code.
int RowPainter::RoomLackedBy(const CodesBesideAmounts& codes) const {
    // max_element on an empty list would return its end, which must not be dereferenced below.
    if (codes.texts.empty())
        return 0;
    const QFontMetrics row(rowFont_);
    const auto widest = std::ranges::max_element(
        codes.texts, {}, [&](const QString& text) { return row.horizontalAdvance(text); });
    // Works on a copy, so the real setting of underTopics is not disturbed.
    RowMetrics underTopics = metrics_;
    underTopics.underTopics = true;
    const KwFieldCell code =
        LayoutRow(underTopics, CodeBesideAmountRow(codes.codeWidth, codes.amountWidth), 0).value;
    // Never negative: spare room does not pull the divider to the left.
    return std::max(0, code.WidthToShow(row.horizontalAdvance(*widest)) - code.width());
}

_KwRowData_t CodeBesideAmountRow(int codeWidth, int amountWidth) {
    _KwRowData_t row{.width1 = codeWidth, .width2 = amountWidth, .type1 = DataType::Code};
    // Both flags are needed: the first makes the layout shorten the code for a second column, the
    // second anchors that column at the right as an amount.
    row.stateFlags.Add(RowState::HasSecondColumn);
    row.stateFlags.Add(RowState::AmountInColumn2);
    return row;
}

void RowPainter::MoveDivider(int x) {
    metrics_.dividerX = x;
    // Leaves the state marks a strip at least as wide as a row is high: with x 600 and rows of 21
    // pixels the amounts end at 578. rowWidth is not updated here; FitTo does that.
    metrics_.keywordColumnEnd = x - std::max(kStateColumn, metrics_.rowHeight + 1);
}

void RowPainter::FitTo(int clientWidth, bool underTopics) {
    // With the divider at 600 and a comparison width of 350, a client width of 900 gives max(950,
    // 880) = 950, so a narrow window does not squeeze the comparison.
    metrics_.rowWidth = std::max(metrics_.dividerX + comparisonWidth_, clientWidth - 20);
    metrics_.underTopics = underTopics;
}

void RowPainter::DrawBackground(QPainter& painter, const QRect& area, const QPalette& palette) const {
    painter.fillRect(area, colours[RowBackground]);
    if (!colours.clientLoaded)
        return;
    const QRect bar(metrics_.dividerX, area.top(), kDividerWidth, area.height());
    // Each fill covers part of the one before. What remains is one light pixel at the left, four
    // of button colour and one of mid at the right, which makes the bar look raised.
    painter.fillRect(bar, palette.mid());
    painter.fillRect(bar.adjusted(0, 0, -1, 0), palette.light());
    painter.fillRect(bar.adjusted(1, 0, -1, 0), palette.button());
}

void RowPainter::DrawRow(QPainter& painter, const _KwRowData_t& row, int y, int activeColumn) const {
    if (row.has(RowMark::Marked)) {
        // Filled in two parts to spare the divider bar. The 20 pixels added to rowWidth are those
        // FitTo took off, so the band reaches the window's edge.
        const int comparisonStart = metrics_.dividerX + kDividerWidth;
        painter.fillRect(0, y, metrics_.dividerX, metrics_.rowHeight, colours[MarkedRowBackground]);
        painter.fillRect(comparisonStart, y, metrics_.rowWidth + 20 - comparisonStart, metrics_.rowHeight,
                         colours[MarkedRowBackground]);
    }
    RowCells cells = LayoutRow(metrics_, row, y);
    StyleName(cells, row, activeColumn != 0);
    StyleValues(cells, row, activeColumn);
    DrawSeparators(painter, cells, row);

    painter.setFont(rowFont_);
    painter.setPen(colours[RowText]);
    for (const KwFieldCell* cell :
         {&cells.outline, &cells.name, &cells.value, &cells.second, &cells.valueMarks, &cells.secondMarks,
          &cells.state, &cells.comparisonMark})
        if (cell->width() > 0)
            cell->DrawFieldCell(painter, colours, &cache_);
    // Chosen by text, not by width: a comparison amount's cell has its full width even when only
    // the other comparison holds a text.
    for (const KwFieldCell* cell : {&cells.comparison, &cells.secondComparison})
        if (!cell->text.isEmpty())
            cell->DrawFieldCell(painter, colours, &cache_);
}

void RowPainter::StyleName(RowCells& cells, const _KwRowData_t& row, bool active) const {
    if (row.isTopicHeader()) {
        for (KwFieldCell* cell : {&cells.outline, &cells.name}) {
            cell->textElement = active ? ActiveHeaderText : HeaderText;
            cell->background = active ? ActiveHeaderBackground : HeaderBackground;
            cell->font = headerFont_;
        }
        return;
    }
    if (active) {
        cells.name.textElement = ActiveRowText;
        cells.name.background = ActiveRowBackground;
    }
    if (row.rowKind == RowKind::Leading)
        cells.name.font = boldFont_;
}

// Later steps override earlier ones: plain value, then offered text, then editor. An offered text
// in the active column thus gets the editor's colours, and a NoEntry row never looks editable.
void RowPainter::StyleValues(RowCells& cells, const _KwRowData_t& row, int activeColumn) const {
    const bool open = !row.has(RowState::NoEntry);
    for (KwFieldCell* cell : {&cells.value, &cells.second}) {
        cell->textElement = ValueText;
        cell->background = open ? FieldBackground : ReadOnlyBackground;
        if (open && row.gifiTotal)
            cell->font = boldFont_;
    }
    // A text offered from the comparison is the comparison's until the preparer takes it.
    for (KwFieldCell* cell : {&cells.comparison, &cells.secondComparison})
        StyleAsComparison(*cell);
    if (row.offeredColumn != 0)
        StyleAsComparison(cells.field(row.offeredColumn));
    if (open && activeColumn != 0) {
        KwFieldCell& field = cells.field(activeColumn);
        field.textElement = EditorText;
        field.background = EditorBackground;
        // On a row without a second column, field(2) is the value itself, so the type is chosen by
        // the cell found and not by the column number.
        field.hasButton = (&field == &cells.second ? row.type2 : row.type1) == DataType::Code;
        field.buttonPressed = true;
    }
}

void RowPainter::StyleAsComparison(KwFieldCell& cell) {
    cell.textElement = ComparisonText;
    cell.background = ReadOnlyBackground;
    // Drops the bold that a gifiTotal row has set on an offered cell, so this has to run after
    // that step.
    cell.font.reset();
}

// They set the occurrences of a group apart, in the gap between two rows.
void RowPainter::DrawSeparators(QPainter& painter, const RowCells& cells, const _KwRowData_t& row) const {
    // For a row at 100 that is 20 high, the lines fall at 99 and 119. The last line of one group
    // and the first line of a group right below it therefore share the same pixels.
    const int width = metrics_.keywordColumnEnd + 5 - cells.name.left;
    if (row.has(RowMark::GroupFirst))
        painter.fillRect(cells.name.left, cells.name.top - 1, width, 1, colours[Separator]);
    if (row.has(RowMark::GroupLast))
        painter.fillRect(cells.name.left, cells.name.bottom - 1, width, 1, colours[Separator]);
}

}  // namespace korvan
