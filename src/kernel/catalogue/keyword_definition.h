// What the catalogue says about one keyword.
#pragma once

#include <cstdint>
#include <string>

#include "platform/keyword.h"

namespace korvan {

enum class DataType : std::uint8_t {
    None = 0,
    Text = 1,
    Code = 2,
    OtherCode = 3,  // no catalogue uses it; stored and sorted like a code
    Amount = 4,
    Decimal = 5,
    Percent = 6,
    Integer = 7,
    Digits = 8,  // without a range test
    Date = 9,
    Sin = 10,
    PostalCode = 11,
    KeywordName = 12,  // the entry line's name field; never in a catalogue
    Label = 13,        // a keyword without a value field
    Note = 15,
    Special = 16,  // a whole-dollar field or an open list; never in a catalogue
    DateText = 17,
    Phone = 18,
    DayMonth = 19,
    MonthYear = 20,
    TopicHeader = 30,  // a row of the view; never in a catalogue
};

// Selects the validation and applicability rules of a keyword. Kinds that only pick a sample mask
// or a date limit have no name: write `KeywordKind{21}`.
enum class KeywordKind : std::uint8_t {
    None = 0,
    FormatRule = 1,
    FamilyRole = 6,
    Phone = 8,
    PercentWithTotal = 9,
    WhenSelectorIsYes = 11,
    WhenSelectorIsNotYes = 12,
    SpecialCode = 17,
    AnyDecimals = 19,
    OptionalKey = 20,  // a group's first keyword that may stay empty
    ExactLength = 22,
    PercentWithoutTotal = 25,
    PercentConfirmable = 26,  // no total test, and a value out of range may be confirmed
    NeverSorted = 29,
    AsksBeforeEntry = 32,
    UniqueAmongLines = 36,
    UniqueAcrossOccurrences = 38,
    T1ListRow = 39,
    OldYearRow = 40,
    JurisdictionColumn = 41,
    SelectsByRowKey = 43,
    WholeNumber = 44,
    KeywordRule = 45,
    UniquePerKey = 46,
    CodeWidthFromLimits = 48,
    SelectedByParentRow = 49,
    IncludesTaxYear = 50,
    Email = 51,
    SecondColumnRequired = 52,
    Attachment = 54,
    ForbiddenCharacters = 55,
    OtherAttachment = 56,
};

// Where a keyword's values are kept.
enum class RowClass : std::uint8_t {
    Linked = 0,  // under a value of an owner keyword
    Header = 1,  // in the header of the permanent record
    Permanent = 2,
    Year = 3,
};

struct KeywordDefinition {
    int number = 0;
    int groupId = 0;        // 0 for a stand-alone keyword
    int requiredLevel = 0;  // 0 to 3
    int enumeration = 0;    // 0 without a code list
    KeywordKind kind = KeywordKind::None;
    RowClass rowClass = RowClass::Linked;
    // As stored. GetKeywordDataType and GetKeywordSubType of the dictionary apply the exceptions.
    DataType dataType = DataType::None;
    DataType secondType = DataType::None;

    bool keyed = false;           // its lines stay in the order of their values
    bool uniqueCodes = false;     // each code may be used once
    bool countedOverAll = false;  // the count limit holds over all occurrences
    bool tracked = false;         // a change is recorded, never questioned; the data sweeps skip it
    bool ownsLinkedRows = false;

    std::uint8_t yearBits = 0;
    // Bit 0: exists everywhere. Other bits: the jurisdictions in which it exists or is split.
    std::uint32_t jurisdictions = 1;
    KeywordLimits limits;
    int applicability = 0;  // position + 1 in the applicability pool; 0 when it applies for every code

    constexpr bool inGroup() const { return groupId != 0; }
    constexpr bool isLinked() const { return rowClass == RowClass::Linked; }
    constexpr bool isPermanent() const {
        return rowClass == RowClass::Permanent || rowClass == RowClass::Header;
    }
    constexpr bool isCoded() const { return dataType == DataType::Code || secondType == DataType::Code; }
    constexpr bool hasApplicability() const { return applicability != 0; }
    constexpr bool isSplitByJurisdiction() const { return (jurisdictions & 1U) != 0 && jurisdictions != 1U; }
};

// An owner keyword and the group whose rows hang under its values.
struct KwLinkDefinition {
    int owner = 0;       // catalogue index
    int groupStart = 0;  // catalogue index of the linked group's first keyword
    int column = 0;      // 0 when the owner is not shown as a column
};

// A further name of a keyword, which may also propose one of its codes.
struct KeywordAlias {
    static constexpr int kNoCode = -9999;

    std::string name;
    int index = 0;
    int code = kNoCode;  // as stored: a negative code stands for its absolute value

    // 0 when it proposes none.
    constexpr int presetCode() const { return code == kNoCode ? 0 : (code < 0 ? -code : code); }
};

// Consecutive catalogue indexes, both ends included.
struct KeywordRange {
    int first = 0;
    int last = 0;

    constexpr bool contains(int index) const { return index >= first && index <= last; }
    constexpr int size() const { return last - first + 1; }
    bool operator==(const KeywordRange&) const = default;
};

}  // namespace korvan
