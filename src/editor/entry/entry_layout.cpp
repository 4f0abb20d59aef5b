/*
 * Turns a keyword's definition, together with the type and year of the return, into field formats,
 * widths and places on the entry line. LayOutEntryFields works in two stages: FieldSetUp gives
 * both fields a format and a wanted width, which are put in the state, and PlaceFields then reads
 * them from there to fit the fields beside each other. A third field whose type ends up as None is
 * left out of the second stage. The public functions after it answer questions about a keyword
 * from the return and its catalogue, without the laid-out state.
 */
#include "editor/entry/entry_layout.h"

#include <algorithm>

#include "editor/entry/entry_line_state.h"
#include "kernel/applicability/applicability.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"

namespace korvan {
namespace {

constexpr int kLastColumn = 79;
constexpr int kFirstFieldColumn = 22;
constexpr int kWidestValueBesideThird = 72;
constexpr int kRolePrompt = 701;
constexpr double kLargestAmountWithCents = 9999999999.99;

struct Placement {
    int column;
    int width;
};

// Chooses the format and the wanted width of the fields for one keyword. The width is a first
// proposal: LayOutEntryFields may cap it, and the placement functions may narrow or widen it. The
// object keeps a reference to the dictionary's definition, so it must not outlive the dictionary.
class FieldSetUp : ReturnQueries {
public:
    FieldSetUp(const TaxReturn& taxReturn, int kwIndex)
        : ReturnQueries(taxReturn), kwIndex_(kwIndex), keyword_(taxReturn.dictionary()[kwIndex]) {}

    // Both give the field's width.
    int SetUpValueField(EntryField& field, DataType type) const {
        field.format = FormatFor(type);
        switch (type) {
        case DataType::Text:
        case DataType::Digits:
            return keyword_.number == 106 && taxReturn().globals().customEdition8 ? 6 : keyword_.limits.width;
        case DataType::Note: return keyword_.limits.width;
        // The format must already be filled in, because SetAmountFormat may replace its range or
        // turn its type into kWholeAmount.
        case DataType::Amount: SetAmountFormat(field.format, ValueKeepsCents()); return 30;
        case DataType::Integer: return 12;
        case DataType::PostalCode: return 7;
        case DataType::Label: return 0;
        default: return CommonWidth(type).value_or(30);
        }
    }

    // 0 for a type that cannot be a second column.
    int SetUpThirdField(EntryField& field, DataType type) const {
        field.format = FormatFor(type);
        field.required = type == DataType::Code || type == DataType::Integer;
        switch (type) {
        case DataType::Text:
        case DataType::Digits: return keyword_.limits.width;
        case DataType::Amount: SetAmountFormat(field.format, ThirdKeepsCents()); return 15;
        case DataType::Percent:
            // FormatFor copied the keyword's own limits; a percentage in the second column runs
            // from 0 to 100 instead.
            field.format.minimum = 0;
            field.format.maximum = 100;
            return PercentWidth();
        case DataType::Integer: return 8;
        default:
            if (const auto width = CommonWidth(type))
                return *width;
            // This type is how LayOutEntryFields learns that the keyword has no second column.
            field.format.type = DataType::None;
            return 0;
        }
    }

private:
    FieldFormat FormatFor(DataType type) const {
        return {.type = type,
                .keywordIndex = kwIndex_,
                .keywordKind = keyword_.kind,
                .minimum = keyword_.limits.minimum,
                .maximum = keyword_.limits.maximum,
                .listMode = type == DataType::Code && GetEnumListMode(taxReturn(), kwIndex_)};
    }

    // Widths that do not depend on which field takes the type. No value means that the type is not
    // among them, and each caller then has its own answer: a width of 30 for the value, no field
    // at all for the third.
    std::optional<int> CommonWidth(DataType type) const {
        switch (type) {
        case DataType::Code:
            if (keyword_.kind == KeywordKind::CodeWidthFromLimits)
                return keyword_.limits.width;
            return taxReturn().enumerations().GetEnumFieldWidth(keyword_.enumeration).value_or(0);
        case DataType::Percent: return PercentWidth();
        case DataType::Date:
        case DataType::DayMonth:
        case DataType::MonthYear: return 10;
        case DataType::Sin: return 11;
        case DataType::DateText: return std::max(keyword_.limits.width, 16);
        default: return std::nullopt;
        }
    }

    // The order of the tests matters. Keyword 14558 gets 7 after 2004 in any return, because it is
    // tested before the return type. In a T5013 return, keyword 22840 gets 6 in 2013, 8 in 2014
    // and 9 from 2015 on.
    int PercentWidth() const {
        const int keyword = keyword_.number;
        const int year = taxYear();
        if (IsOneOf(keyword, 14558, 12302) && year > 2004)
            return 7;
        if (!isT5013())
            return 6;
        if (IsOneOf(keyword, 22840, 29137) && year == 2014)
            return 8;
        if ((IsOneOf(keyword, 29152, 29159) && year >= 2014) ||
            (keyword == 22503 && year >= 2015 && year <= 2022))
            return 7;
        return IsOneOf(keyword, 22840, 27796, 29137, 29299) && year > 2014 ? 9 : 6;
    }

    // Corporations, and partnerships before 2014, report whole dollars but for a few keywords.
    void SetAmountFormat(FieldFormat& format, bool keepsCents) const {
        // The remaining returns keep the type Amount and the keyword's own limits, whatever the
        // caller found out about cents.
        if (!isT2() && !(isT5013() && taxYear() < 2014))
            return;
        if (keepsCents) {
            format.minimum = 0;
            format.maximum = kLargestAmountWithCents;
        } else {
            format.type = kWholeAmount;
        }
    }

    bool ValueKeepsCents() const {
        const int keyword = keyword_.number;
        if (isT2())
            return IsOneOf(keyword, 27841, 27893) || (keyword == 28857 && taxYear() > 2022);
        // Of the returns that reach this list, SetAmountFormat uses the answer only for
        // partnerships before 2014.
        return IsOneOf(keyword, 22010, 27326, 27327, 29061, 29062, 29089, 29095, 29096, 29127, 29130, 29131,
                       29141);
    }

    bool ThirdKeepsCents() const {
        return keyword_.number == 27841 || (isT5013() && IsOneOf(keyword_.number, 29063, 29126, 29128));
    }

    const int kwIndex_;
    const KeywordDefinition& keyword_;
};

// The width of a value that stands second and does not fit at full width. It starts from 54 less
// the third field's width and is raised to a floor for some types. An integer beside a third field
// of 45 starts at 54 - 45 = 9 and is raised to 13, or only to 10 if the third field is coded. A
// text beside a wide code has no floor and can fall below 1, which PlaceSecondField handles.
int NarrowedValueWidth(const EntryLineState& state) {
    const DataType value = state.valueField.format.type;
    if (value == DataType::Code)
        return state.valueWidth;
    if (value == DataType::Date)
        return 10;

    int width = 54 - state.thirdWidth;
    const bool amount = IsOneOf(value, DataType::Amount, DataType::Decimal, kWholeAmount);
    if (state.thirdField.format.type != DataType::Code || amount)
        width = std::max(width, 13);
    if (value == DataType::Integer || value == DataType::DateText)
        width = std::max(width, 10);
    return width;
}

// The second field starts 26 columns past the first one's width, which leaves four free columns
// after a first field at column 22. Widths of 10 and 30 give 10 + 26 + 2 + 30 = 68, below 79, so
// the second field stands at column 36 with its full width. From 79 on it is set towards the right
// edge instead, and may be narrowed.
Placement PlaceSecondField(const EntryLineState& state) {
    const int first = state.columnsSwapped ? state.thirdWidth : state.valueWidth;
    const int second = state.columnsSwapped ? state.valueWidth : state.thirdWidth;
    if (first + 26 + 2 + second < kLastColumn)
        return {first + 26, second};

    Placement place{kLastColumn - 1 - second, second};
    if (state.columnsSwapped) {
        place.width = NarrowedValueWidth(state);
        place.column = kLastColumn - place.width;
    } else if (state.valueField.format.type == DataType::Code) {
        // The third field takes what the coded value leaves, up to column 76: a value of 24 gives
        // column 48 and width 29. A value of 53 or more leaves no width at all.
        place = {first + 24, 53 - first};
    } else if (53 - second < 13 && state.thirdField.format.type != DataType::Code) {
        // A third field wider than 40 is cut to 40 and also ends in column 76.
        place = {37, 40};
    }
    // With no room left beside the first field, the second overlaps it rather than lose its text.
    if (place.width < 1)
        place.width = std::min(second, kLastColumn);
    // A coded value of 60 beside a third field of 10 arrives here as column 84 and width 10, and
    // is pulled back to 70 so that it ends in column 79. Counting at most 79 of the width keeps
    // the upper bound at 1 or more, as std::clamp needs a lower bound that is not above the upper
    // one.
    place.column = std::clamp(place.column, 1, kLastColumn + 1 - std::min(place.width, kLastColumn));
    return place;
}

void PlaceField(const EditorKernel& kernel, EntryField& field, Placement place, int prompt) {
    // A choice is stored by its text, so a coded field must hold the longest one whole.
    if (field.format.type == DataType::Code) {
        const int enumeration = kernel.dictionary()[field.format.keywordIndex].enumeration;
        place.width = std::max(place.width, kernel.enumerations().GetEnumFieldWidth(enumeration).value_or(0));
    }
    field.SetPosition(place.column, place.width);
    const auto promptLength = static_cast<int>(kernel.messenger().GetMessageText(prompt).size());
    // A message that would run off the line moves left: 20 characters above a field at column 70
    // start at 59. The length is made signed beforehand so that the subtraction is not done in
    // unsigned numbers.
    field.prompt = {prompt, std::min(place.column, kLastColumn - promptLength), true};
}

void PlaceFields(const EditorKernel& kernel, EntryLineState& state, int kwIndex, bool split) {
    const auto promptOf = [&](FieldId id) {
        return GetEntryPromptTextId(kernel.taxReturn(), state.field(id).format.type, kwIndex,
                                    split && id == FieldId::Value);
    };
    const FieldId first = state.fieldIn(EntryColumn::First);
    const FieldId second = state.fieldIn(EntryColumn::Second);
    Placement firstPlace{kFirstFieldColumn, state.columnsSwapped ? state.thirdWidth : state.valueWidth};
    // Cleared first, so that a keyword without a third part does not keep the message of an
    // earlier layout.
    state.thirdField.prompt = {};
    if (state.thirdPartInUse) {
        PlaceField(kernel, state.field(second), PlaceSecondField(state), promptOf(second));
        // A wide first field moves left until it ends in column 79: a width of 72 starts at column
        // 8, while 58 or less stays at 22.
        firstPlace.column = std::clamp(kLastColumn + 1 - firstPlace.width, 1, kFirstFieldColumn);
    }
    const bool role = kernel.dictionary()[kwIndex].number == kw::Role;
    PlaceField(kernel, state.field(first), firstPlace, role ? kRolePrompt : promptOf(first));
}

}  // namespace

// The entry position must be set before the call, since its part decides whether there can be a
// third field: a sub-value has none. Both formats are built anew, which puts their group codes
// back to 0, so the caller has to set those afterwards.
void LayOutEntryFields(const EditorKernel& kernel, EntryLineState& state, int kwIndex) {
    const TaxReturn& taxReturn = kernel.taxReturn();
    const KeywordDictionary& dictionary = kernel.dictionary();
    const bool mainValue = state.entryPosition.part == 0;
    const FieldSetUp setUp(taxReturn, kwIndex);

    state.valueWidth = setUp.SetUpValueField(state.valueField, dictionary.GetKeywordDataType(kwIndex));
    state.thirdWidth = setUp.SetUpThirdField(
        state.thirdField, mainValue ? dictionary.GetKeywordSubType(kwIndex) : DataType::None);
    state.thirdPartInUse = state.thirdField.format.type != DataType::None;
    // Never true without a third field, so PlaceFields then measures the lone value by its own
    // width.
    state.columnsSwapped = state.thirdPartInUse && dictionary.IsSecondColumnEditable(kwIndex);
    if (state.thirdWidth != 0)
        state.valueWidth = std::min(state.valueWidth, kWidestValueBesideThird);

    PlaceFields(kernel, state, kwIndex,
                mainValue && GetKwJurisdictionStatus(taxReturn, kwIndex) == JurisdictionStatus::Split);
}

// Goes by the dictionary's type and not by the field's format, so an amount kept in whole dollars
// still gets the Amount editor.
EntryControlKind GetEntryControlKind(const TaxReturn& taxReturn, const tagKwDataIdx_s& at, int column) {
    if (!IsRequiredKeyword(taxReturn, at.kwIndex))
        return EntryControlKind::Unavailable;
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    const KeywordDefinition& keyword = dictionary[at.kwIndex];
    const bool swapped = at.part == 0 && dictionary.IsSecondColumnEditable(at.kwIndex);
    // Column 1 shows the value unless the columns are swapped, and then column 2 does. A sub-value
    // counts as not swapped.
    const bool value = (column == 2) == swapped;

    switch (value ? dictionary.GetKeywordDataType(at.kwIndex) : dictionary.GetKeywordSubType(at.kwIndex)) {
    case DataType::Code:
        return taxReturn.enumerations().IsOpenEnum(keyword.enumeration) ? EntryControlKind::OpenList
                                                                        : EntryControlKind::CodeList;
    case DataType::Amount: return EntryControlKind::Amount;
    case DataType::Date: return EntryControlKind::Date;
    case DataType::Sin: return EntryControlKind::Sin;
    case DataType::PostalCode: return EntryControlKind::PostalCode;
    case DataType::Note: return EntryControlKind::Note;
    case DataType::DateText: return EntryControlKind::DateText;
    case DataType::DayMonth: return EntryControlKind::DayMonth;
    case DataType::MonthYear: return EntryControlKind::MonthYear;
    // Types without an editor of their own, such as Integer and Percent, are entered as text. In
    // an attachment keyword only the main value gets the Attachment editor, not the second column
    // or a sub-value.
    default:
        return value && at.part == 0 &&
                       IsOneOf(keyword.kind, KeywordKind::Attachment, KeywordKind::OtherAttachment)
                   ? EntryControlKind::Attachment
                   : EntryControlKind::Text;
    }
}

// Only the numeric types have a second message for split values; for the others `split` changes
// nothing.
int GetEntryPromptTextId(const TaxReturn& taxReturn, DataType type, int kwIndex, bool split) {
    switch (type) {
    case DataType::Text: return 683;
    case DataType::Code:
        return taxReturn.enumerations().IsOpenEnum(taxReturn.dictionary()[kwIndex].enumeration) ? 293 : 686;
    case DataType::Amount:
    case kWholeAmount: return split ? 915 : 691;
    case DataType::Decimal: return split ? 917 : 693;
    case DataType::Percent: return split ? 916 : 692;
    case DataType::Integer: return split ? 914 : 690;
    case DataType::Digits: return split ? 914 : 684;
    case DataType::Date:
    case DataType::DateText:
    case DataType::DayMonth:
    case DataType::MonthYear: return 688;
    case DataType::Sin: return 689;
    case DataType::PostalCode: return 687;
    case DataType::KeywordName: return 685;
    default: return 0;
    }
}

// A list that is not open can qualify by its keyword's place in the group or by being a year
// range. The numbered lists further down qualify in T1 or T2 returns even when that first test
// fails, so an open list can get in there too. Other returns have only the first test.
bool GetEnumListMode(const TaxReturn& taxReturn, int kwIndex) {
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    const EnumerationTable& enumerations = taxReturn.enumerations();
    const int list = dictionary[kwIndex].enumeration;
    const bool individual = taxReturn.returnType() == ReturnType::T1;
    const int groupStart = dictionary.GetKeywordGroupStart(kwIndex);

    if (!enumerations.IsOpenEnum(list) &&
        (groupStart == kwIndex || (individual && dictionary[groupStart].rowClass != RowClass::Year) ||
         enumerations.IsYearRangeEnum(list)))
        return true;
    if (individual)
        return IsOneOf(list, 18, 19, 20, 23, 25, 26, 27, 34, 35, 43, 59, 120, 121, 122, 123, 124);
    return taxReturn.returnType() == ReturnType::T2 &&
           IsOneOf(list, 1, 5, 6, 11, 12, 14, 18, 21, 29, 48, 63, 80);
}

}  // namespace korvan
