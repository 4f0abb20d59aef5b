// What the view and the printer are told about one row. The texts are ready to draw: grouped, cut to
// their column and in the editor's encoding.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "kernel/catalogue/keyword_definition.h"

namespace korvan {

enum class RowState : std::uint32_t {
    HasValue = 1U << 0,  // or an empty field that is open for entry
    HasComparison = 1U << 1,
    AmountInColumn1 = 1U << 2,
    AmountInColumn2 = 1U << 3,
    HasSecondColumn = 1U << 4,
    NoEntry = 1U << 28,  // the keyword takes no value this year
    TopicHeader = 1U << 29,
};

enum class RowMark : std::uint32_t {
    InGroup = 1U << 5,
    Expanded = 1U << 6,  // an expanded topic, or a row of the open group instance
    GroupFirst = 1U << 7,
    GroupMiddle = 1U << 8,
    GroupLast = 1U << 9,
    SubValueUnderCursor = 1U << 11,
    SubValueMiddle = 1U << 12,
    SubValueLast = 1U << 13,
    OwnsLinkedRows = 1U << 14,
    SubValueLabel = 1U << 15,  // `name` is a jurisdiction's, not the keyword's
    Linked = 1U << 16,
    LinkEnds = 1U << 18,  // an owner whose rows are closed, or the last row under an owner
    LinkedGroupLast = 1U << 19,
    RequiredLevel2 = 1U << 24,  // both only while the row is empty
    RequiredLevel1 = 1U << 25,
    Marked = 1U << 26,
    Entered = 1U << 27,
    TopicHeader = 1U << 29,
};

enum class RowDisplay : std::uint32_t {
    EqualsMark = 1U << 0,
    FederalBox = 1U << 1,
    ProvincialBox = 1U << 2,
    CaretMark = 1U << 3,
    ComparisonCaretMark = 1U << 4,
    Attachment = 1U << 5,
    DocFile = 1U << 6,
    PdfFile = 1U << 7,
    TxtFile = 1U << 8,
    XlsFile = 1U << 9,
    HasNote = 1U << 24,
    Amount = 1U << 25,
    Percent = 1U << 26,
    Number = 1U << 27,
    ExclamationMark = 1U << 29,
    QuestionMark = 1U << 30,
};

template <typename Flag>
class RowFlags {
public:
    // True when any of the flags is set.
    constexpr bool has(std::same_as<Flag> auto... flags) const { return (bits_ & (bit(flags) | ...)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr RowFlags only(std::same_as<Flag> auto... flags) const {
        RowFlags kept;
        kept.bits_ = bits_ & (bit(flags) | ...);
        return kept;
    }

    constexpr void Add(Flag flag, bool when = true) { bits_ |= when ? bit(flag) : 0; }
    constexpr void Add(RowFlags others) { bits_ |= others.bits_; }
    constexpr void Remove(Flag flag) { bits_ &= ~bit(flag); }

    bool operator==(const RowFlags&) const = default;

private:
    static constexpr std::uint32_t bit(Flag flag) { return static_cast<std::uint32_t>(flag); }

    std::uint32_t bits_ = 0;
};

enum class RowKind {
    Plain = 1,
    Leading = 3,  // a stand-alone keyword, or the start of a group's occurrence
    TopicHeader = 6,
};

struct _KwRowData_t {
    RowFlags<RowState> stateFlags;
    RowFlags<RowMark> markFlags;
    RowFlags<RowDisplay> displayFlags;
    int kwIndex = 0;  // 0 for a topic header
    int line = 0;
    int code = 0;      // selects a group keyword's description
    std::string name;  // of the keyword, the sub-value or the topic
    std::string column1;
    std::string column2;
    std::string compare1;
    std::string compare2;
    int width1 = 0;
    int width2 = 0;
    DataType type1 = DataType::None;
    DataType type2 = DataType::None;
    // The columns are swapped, or compare2 holds the comparison text of a single-column keyword.
    bool layout = false;
    int noteNumber = 0;
    RowKind rowKind = RowKind::Plain;
    bool gifiTotal = false;  // a computed total of the financial statements, shown in bold
    // 1 or 2 when that column shows the comparison's second part, offered to an empty row to carry over:
    // it is no value of this year's. Never on paper, where the offer stands in the comparison's column.
    int offeredColumn = 0;
    std::string boxRef;

    bool operator==(const _KwRowData_t&) const = default;
    bool has(std::same_as<RowState> auto... flags) const { return stateFlags.has(flags...); }
    bool has(std::same_as<RowMark> auto... flags) const { return markFlags.has(flags...); }
    bool has(std::same_as<RowDisplay> auto... flags) const { return displayFlags.has(flags...); }
    bool isTopicHeader() const { return rowKind == RowKind::TopicHeader; }
};

}  // namespace korvan
