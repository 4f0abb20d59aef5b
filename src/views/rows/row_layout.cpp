/*
 * Turns a row into cell rectangles in pixels, and a horizontal position back into the part of the
 * row under it. LayoutRow builds a RowLayout for one row and runs either Header or Keyword on it.
 * Keyword places its cells in a fixed order, because later cells hang on the edges of earlier ones
 * and the second column may still shorten the first. CellFromPoint lays the row out again, so hits
 * match the painted row only when it gets the same metrics as the painter used.
 */
#include "views/rows/row_layout.h"

#include <algorithm>

#include "kernel/text/strings.h"
#include "views/qt_text.h"

namespace korvan {
namespace {

using enum RowDisplay;

// In characters.
constexpr int kOutlineEnd = 3;
constexpr int kNameEnd = 20;
// Columns go through columnX, which adds two characters under topics: with charWidth 8 the value
// starts from 168, or from 184 under topics.
constexpr int kValueStart = 21;
constexpr int kSecondStart = 41;
constexpr int kLongestAmount = 14;
constexpr int kShortestList = 10;  // characters: room for "Yes" beside the button
constexpr int kBoxReferenceRoom = 7;

// Serves one row once: Header and Keyword can be called only on an rvalue because they move cells_
// out.
class RowLayout {
public:
    // Metrics and row are held by reference and must outlive the object, which they do in
    // LayoutRow's temporaries. The gap is at least 10 pixels, however small the font.
    RowLayout(const RowMetrics& metrics, const _KwRowData_t& row, int y)
        : metrics_(metrics),
          row_(row),
          y_(y),
          char_(metrics.charWidth),
          digit_(metrics.digitWidth),
          end_(metrics.keywordColumnEnd),
          gap_(std::max(char_, 10)) {}

    // A header sets only the outline and the name, which reaches to the end of the amounts. It
    // does not use columnX, so it stays at the left while keyword rows are indented under it.
    RowCells Header() && {
        cells_.outline = Cell(3, 3 + 2 * char_);
        cells_.outline.outline = row_.markFlags.only(RowMark::TopicHeader, RowMark::Expanded);
        cells_.name = Cell(cells_.outline.right, end_, row_.name);
        return std::move(cells_);
    }

    RowCells Keyword() && {
        PlaceName();
        PlaceValue();
        if (row_.has(RowState::HasSecondColumn))
            PlaceSecond();
        PlaceMarks();
        PlaceState();
        if (!row_.compare1.empty() || !row_.compare2.empty())
            PlaceComparison();
        return std::move(cells_);
    }

private:
    KwFieldCell Cell(int left, int right, std::string_view text = {}) const {
        return {.left = left,
                .right = right,
                .top = y_,
                .bottom = y_ + metrics_.rowHeight,
                .text = ToQString(text)};
    }
    // Amounts are capped at 14 digits: with digits 7 pixels wide, a field of 17 characters gets 98
    // pixels, not 119.
    int amountWidth(int characters) const { return digit_ * std::min(characters, kLongestAmount); }
    KwFieldCell AmountCell(int characters, std::string_view text) const {
        KwFieldCell cell = Cell(end_ - amountWidth(characters), end_, text);
        cell.alignment = Qt::AlignRight;
        return cell;
    }
    // Room kept between the two values for the second one's strip of marks; 0 on rows with none of
    // these flags.
    int roomForMarks() const {
        return row_.has(Number, FederalBox, ProvincialBox) ? kBoxReferenceRoom * digit_ : 0;
    }

    void PlaceName() {
        // Both marks together indent by four characters: the outline then ends at column 7 instead
        // of 3, and the name loses that room because its right edge stays at column 20.
        const int indent = (row_.has(RowMark::SubValueLabel) ? 2 : 0) + (row_.has(RowMark::Linked) ? 2 : 0);
        cells_.outline = Cell(metrics_.columnX(0), metrics_.columnX(kOutlineEnd + indent));
        cells_.outline.outline = row_.markFlags;
        cells_.name =
            Cell(cells_.outline.right, metrics_.columnX(kNameEnd), row_.name.substr(0, row_.name.find('.')));
        // A name without a dot is shown whole, since find then returns npos and substr takes the
        // rest.
        if (!row_.has(RowMark::GroupFirst))
            cells_.name.outline = row_.markFlags.only(RowMark::RequiredLevel1, RowMark::RequiredLevel2);
    }

    void PlaceValue() {
        const bool isList = row_.type1 == DataType::Code || row_.type1 == DataType::Special;
        if (row_.has(RowState::AmountInColumn1)) {
            cells_.value = AmountCell(row_.width1, row_.column1);
        } else {
            // A short text has room for its widest letters; over a long one they even out.
            const int wide = std::min(row_.width1, 10);
            const int left = metrics_.columnX(kValueStart) + 1;
            // With maxCharWidth 12 and char_ 8, 25 characters get 10 * 12 + 15 * 8 = 240 pixels
            // and 4 get 48, which a list then raises to 80.
            int right = left + wide * metrics_.maxCharWidth + (row_.width1 - wide) * char_;
            if (isList)
                right = std::max(right, left + kShortestList * char_);
            // Stops the text short of a second amount and its marks, which are anchored to the
            // right end and would otherwise be overlapped.
            if (row_.has(RowState::HasSecondColumn))
                right = std::min(right, end_ - amountWidth(row_.width2) - roomForMarks());
            cells_.value = Cell(left, std::min(right, end_), row_.column1);
        }
        cells_.value.hasButton = isList;
    }

    void PlaceSecond() {
        cells_.second =
            row_.has(RowState::AmountInColumn2) ? AmountCell(row_.width2, row_.column2) : SecondTextCell();
        // The second cell keeps its place and the value gives way. With char_ 8, a second cell at
        // 300 and a value ending at 290, 290 < 316, so the value is cut back to 284, less the room
        // for marks.
        if (cells_.second.left < cells_.value.right + 2 * char_)
            cells_.value.right = cells_.second.left - 2 * char_ - roomForMarks();
    }

    // At least twelve characters, or the text it holds, such as a member's name, where the field takes it.
    KwFieldCell SecondTextCell() const {
        const int shown = std::max(12, static_cast<int>(TrimTrailingBlanks(row_.column2).size()) + 1);
        // A text of 15 characters in a field of 30 needs min(31, 16) = 16 characters. A field of 5
        // needs only 6, so the minimum of twelve does not widen short fields.
        const int least = std::min(row_.width2 + 1, shown) * char_;
        const int left =
            std::min(std::max(metrics_.columnX(kSecondStart), cells_.value.right + gap_), end_ - least);
        // The cell starts at its column or past the value, but moves left when the least width
        // would not fit. In that case it ends exactly at end_; otherwise it grows to the full
        // field width as far as end_ allows.
        const int right = left + least < end_ ? std::min(left + row_.width2 * char_, end_) : end_;
        return Cell(left, right, row_.column2);
    }

    // The unit and the box number go with the value, which may be either column; the note with the other.
    void PlaceMarks() {
        const RowFlags<RowDisplay> units =
            row_.displayFlags.only(Amount, Percent, Number, FederalBox, ProvincialBox);
        RowFlags<RowDisplay> first = row_.displayFlags.only(HasNote);
        RowFlags<RowDisplay> second = units;
        if (!cells_.hasSecond()) {
            // With one value, its strip takes everything; exchange also empties `second`, so no
            // unit is left for a strip that does not exist.
            first.Add(std::exchange(second, {}));
        } else if (!row_.layout && !row_.has(RowState::AmountInColumn2)) {
            std::swap(first, second);
        }
        // When a row has both an amount and a percent, the first strip shows the percent even if
        // the units went to the second.
        first.Add(Percent, units.has(Amount) && units.has(Percent));

        // A row with any mark has both strips, so that a click beside either value reaches it.
        if (first.empty() && second.empty())
            return;
        cells_.valueMarks = MarksBefore(cells_.value, first);
        if (cells_.hasSecond())
            cells_.secondMarks = MarksBefore(cells_.second, second);
    }

    KwFieldCell MarksBefore(const KwFieldCell& value, RowFlags<RowDisplay> flags) const {
        // The strip ends where its value begins. With char_ 8 and rows 19 pixels high it is 10
        // pixels wide, or 19 with a note.
        KwFieldCell cell =
            Cell(value.left - (flags.has(HasNote) ? std::max(gap_, metrics_.rowHeight) : gap_), value.left);
        cell.state = flags;
        cell.boxText = ToQString(row_.boxRef);
        return cell;
    }

    void PlaceState() {
        const RowFlags<RowDisplay> flags =
            row_.displayFlags.only(EqualsMark, CaretMark, Attachment, DocFile, PdfFile, TxtFile, XlsFile,
                                   ExclamationMark, QuestionMark);
        if (flags.empty())
            return;
        cells_.state = Cell(end_, end_ + 2 * char_);
        cells_.state.state = flags;
    }

    void PlaceComparison() {
        const int start = metrics_.dividerX + 8;
        // With `layout` set the two widths change places, so compare1 is sized by width2 and
        // compare2 by width1.
        const int firstWidth = row_.layout ? row_.width2 : row_.width1;
        const int secondWidth = row_.layout ? row_.width1 : row_.width2;
        KwFieldCell& first = cells_.comparison;
        if (row_.has(RowState::AmountInColumn1, RowState::AmountInColumn2)) {
            first = Cell(start, start + amountWidth(kLongestAmount), row_.compare1);
            first.alignment = Qt::AlignRight;
        } else {
            // Texts start two digits beyond where the longest comparison amount would end, 16
            // digits against 14.
            const int left = start + 16 * digit_;
            first = Cell(left, left + firstWidth * char_ + (firstWidth > 0 ? kTextRoom : 0), row_.compare1);
            first.margin = 1;
            first.fillToText = true;
        }

        const int next = first.right + 2 * char_;
        cells_.comparisonMark = Cell(first.right, next);
        cells_.comparisonMark.state = row_.displayFlags.only(ComparisonCaretMark);
        cells_.secondComparison =
            Cell(next, std::min(next + secondWidth * char_ + kTextRoom, metrics_.rowWidth), row_.compare2);
        cells_.secondComparison.fillToText = true;
    }

    static constexpr int kTextRoom = 10;  // the frame and padding around a comparison text

    const RowMetrics& metrics_;
    const _KwRowData_t& row_;
    const int y_;
    const int char_;
    const int digit_;
    const int end_;
    const int gap_;
    RowCells cells_;
};

}  // namespace

RowCells LayoutRow(const RowMetrics& metrics, const _KwRowData_t& row, int y) {
    return row.isTopicHeader() ? RowLayout(metrics, row, y).Header() : RowLayout(metrics, row, y).Keyword();
}

RowHit CellFromPoint(const RowMetrics& metrics, const _KwRowData_t& row, int x) {
    if (row.isTopicHeader())
        return RowHit::Header;
    // Only the horizontal position counts, so the row is laid out at 0.
    const RowCells cells = LayoutRow(metrics, row, 0);
    if (cells.value.contains(x))
        return RowHit::Value;
    // The edge that it shares with the strip of marks before it counts for neither.
    if (cells.second.contains(x) && x > cells.second.left)
        return RowHit::SecondValue;
    // A strip without a note belongs to its value, so a click on a unit or box number acts on the
    // value beside it.
    if (cells.valueMarks.contains(x))
        return cells.valueMarks.state.has(HasNote) ? RowHit::Note : RowHit::Value;
    if (cells.secondMarks.contains(x))
        return cells.secondMarks.state.has(HasNote) ? RowHit::Note : RowHit::SecondValue;
    // Other marks share this cell but are no target; a click on them falls through to the zones.
    if (cells.state.contains(x) && row.has(Attachment))
        return RowHit::Attachment;
    return ZoneFromPoint(metrics, x);
}

// The pixel between the outline and the name belongs to neither.
RowHit ZoneFromPoint(const RowMetrics& metrics, int x) {
    // With charWidth 8 and no topics, x below 24 is the outline and 25 to 159 the name. The values
    // give Nothing here, as their edges depend on the row.
    if (x < metrics.columnX(kOutlineEnd))
        return RowHit::Outline;
    if (x > metrics.columnX(kOutlineEnd) && x < metrics.columnX(kNameEnd))
        return RowHit::Name;
    return metrics.isOnDivider(x) ? RowHit::Divider : RowHit::Nothing;
}

}  // namespace korvan
