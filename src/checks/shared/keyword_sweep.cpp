// The checks that the catalogue drives: every value against its keyword's type and kind, and every
// row against its group's required keywords.
#include <map>

#include "checks/chk.h"
#include "checks/required_level.h"
#include "kernel/store/linked_rows.h"
#include "kernel/store/positions.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/contact.h"
#include "kernel/text/dates.h"
#include "kernel/text/masks.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr int kBadNumber = 22;
constexpr int kStatementsMissing = 47;
constexpr int kQuestioned = 138;
constexpr int kBadDate = 204;
constexpr int kBadPhone = 205;
constexpr int kDuplicateRow = 207;
constexpr int kRowWithoutKey = 449;
constexpr int kCodeRepeated = 475;
constexpr int kGroupRepeated = 476;
constexpr int kBadCode = 586;
constexpr int kDateOutsideYear = 756;
constexpr int kBadLength = 771;
constexpr int kNeededForFiling = 850;
constexpr int kRequired = 851;
constexpr int kBadAccountForm = 865;
constexpr int kBadZipCode = 947;
constexpr int kBadEmail = 990;
constexpr int kSecondColumnMissing = 1141;

constexpr KeywordKind kZipCodeKind{5};
constexpr KeywordKind kAccountKind{13};
constexpr KeywordKind kDateOfTaxYearKind{28};

using TextColumn = std::string KwDataItem::*;

// The column that has one of these types, the first for choice; null when neither has.
TextColumn ColumnOfType(const KeywordDefinition& keyword, auto... types) {
    if (IsOneOf(keyword.dataType, types...))
        return &KwDataItem::value;
    return IsOneOf(keyword.secondType, types...) ? &KwDataItem::secondText : nullptr;
}

bool IsPhoneNumber(const TaxReturn& taxReturn, std::string_view text) {
    // Business returns must match the full mask, where position 1 is the first digit after the
    // bracket: (416) 555-5555 passes and (016) 555-5555 does not. Other returns go through
    // SplitPhoneNumber, which also takes the year.
    if (IsBusiness(taxReturn.returnType()))
        return FitsMask(text, "(555) 555-5555") && !IsOneOf(CharAt(text, 1), "01");
    const PhoneNumber phone = SplitPhoneNumber(text, taxReturn.returnType(), taxReturn.taxYear());
    return phone && !IsOneOf(CharAt(phone.area, 0), "01");
}

bool IsBlankAt(const KWT& store, const tagKwDataIdx_s& at) {
    const KwDataItem* item = store.FindKwDataItem(at);
    // An item that is not stored and one with blank text count alike.
    return !item || IsBlankText(item->value);
}

bool IsFilledAt(const KWT& store, int kwIndex, int occurrence) {
    const KwDataItem* item = store.FindKwDataItem(InitKwDataIdx(kwIndex, occurrence));
    // Only an empty text counts as unfilled here, a narrower test than the IsBlankText of
    // IsBlankAt.
    return item && !item->value.empty();
}

// Finds the rows of a group that repeat an earlier row's codes. Only groups with a year among their codes
// are looked at, and only their first ten rows.
class RepeatedRows {
public:
    RepeatedRows(const TaxReturn& taxReturn, KeywordRange group) : return_(taxReturn), group_(group) {
        // Stops at the first code keyword whose list is a range of years; on a T1, list 20 counts
        // as one too. When none is found keyColumn_ stays 0 and Add does nothing for this group.
        for (int index = group.first; index <= group.last && keyColumn_ == 0; ++index) {
            const int list = taxReturn.dictionary()[index].enumeration;
            if (isRowCode(index) && (taxReturn.enumerations().IsYearRangeEnum(list) ||
                                     (taxReturn.returnType() == ReturnType::T1 && list == 20)))
                keyColumn_ = index;
        }
    }

    // Where the earlier row is, when there is one.
    std::optional<tagKwDataIdx_s> Add(int occurrence) {
        const std::vector<int> codes =
            keyColumn_ != 0 && occurrence <= kMostRows ? CodesOf(occurrence) : std::vector<int>{};
        // A row without codes must leave here, because an empty list would match any earlier row
        // in the comparison below.
        if (codes.empty())
            return std::nullopt;
        // A row repeats an earlier one when all its codes match the start of the earlier list.
        // After codes 2020, 3, 7 a row with 2020, 3 is a repeat; in the opposite order the longer
        // row is not.
        const auto earlier = std::ranges::find_if(rows_, [&](const auto& row) {
            return std::ranges::mismatch(codes, row.second).in1 == codes.end();
        });
        if (earlier != rows_.end())
            return InitKwDataIdx(keyColumn_, earlier->first);
        // Only rows that repeat nothing are kept, so a third equal row is again matched with the
        // first.
        rows_.emplace(occurrence, codes);
        return std::nullopt;
    }

private:
    static constexpr int kMostRows = 10;
    static constexpr std::size_t kMostCodes = 3;

    bool isRowCode(int index) const {
        return return_.dictionary()[index].dataType == DataType::Code && !return_.dictionary()[index].keyed;
    }

    std::vector<int> CodesOf(int occurrence) const {
        std::vector<int> codes;
        // Takes at most three codes in keyword order. A keyword without an item leaves no gap:
        // codes 2020 and 5 around an absent one give the list 2020, 5.
        for (int index = group_.first; index <= group_.last && codes.size() < kMostCodes; ++index) {
            const KwDataItem* item = return_.store.FindKwDataItem(InitKwDataIdx(index, occurrence));
            if (!item || !isRowCode(index))
                continue;
            // An item without a code of its own takes the code that its list has for free text; if
            // that is not positive either, the item adds nothing.
            const int freeText =
                return_.enumerations().GetEnumFreeTextCode(return_.dictionary()[index].enumeration);
            if (const int code = item->code() != 0 ? item->code() : freeText; code > 0)
                codes.push_back(code);
        }
        return codes;
    }

    // Held by reference, so the return must outlive this object.
    const TaxReturn& return_;
    KeywordRange group_;
    int keyColumn_ = 0;
    std::map<int, std::vector<int>> rows_;
};

}  // namespace

void Chk::CheckAllKeywords() {
    // Starts at 1, as does the other loop over the dictionary in CheckUniqueValues; RepeatedRows
    // relies on index 0 being no keyword when it uses 0 for none.
    for (int index = 1; index < taxReturn().dictionary().size(); ++index)
        CheckKeyword(index);
    for (const KeywordRange group : taxReturn().dictionary().groups())
        CheckGroup(group);
}

void Chk::CheckKeyword(int kwIndex) {
    const KeywordDictionary& dictionary = taxReturn().dictionary();
    const KeywordDefinition& keyword = dictionary[kwIndex];
    // Asks once for the whole return, and only for a keyword that heads its group and is not
    // linked. The later keywords of a group are asked for row by row in CheckGroupRow, linked ones
    // in CheckLinkedRows.
    if (!keyword.isLinked() && dictionary.GetKeywordGroupStart(kwIndex) == kwIndex &&
        keyword.number != 13413) {
        const tagKwDataIdx_s anywhere = InitKwDataIdx(kwIndex, 0);
        const int level = GetKwRequiredLevel(taxReturn(), anywhere);
        if (level != 0 && !taxReturn().store.valuesAt(kwIndex).hasValue() && applies(anywhere))
            ReportRequired(InitKwDataIdx(kwIndex), level);
    }
    // Must come after the check above, since a required keyword without any value has an empty
    // list and would otherwise go unreported.
    if (taxReturn().store.list(kwIndex).empty())
        return;
    CheckCodes(kwIndex);
    CheckDates(kwIndex);
    CheckPercentTexts(kwIndex);
    CheckFormats(kwIndex);
}

void Chk::ReportRequired(const tagKwDataIdx_s& at, int level) {
    const int keyword = taxReturn().dictionary()[at.kwIndex].number;
    // With code 11 as jurisdiction of the same occurrence, 20020 is reported as a named warning
    // whatever its level; the level then only chooses the message.
    if (keyword == 20020 && values(kw::Jurisdiction).in(at.occurrence).holds(11)) {
        AddMessage(Report::NamedWarning, at, level == 3 ? kNeededForFiling : kRequired);
    } else if (level == 1) {
        // On a T3 from 2023, a missing 30012 rises from warning to error unless 30044 or 30628
        // holds code 1.
        const bool essential = isT3() && keyword == 30012 && taxYear() >= 2023 && !values(30044).holds(1) &&
                               !values(30628).holds(1);
        AddMessage(essential ? Report::NamedError : Report::NamedWarning, at, kRequired);
    } else if (level == 2) {
        // What is left after this branch is level 3, where two keywords get an alert of their own
        // from program version 1826.
        AddMessage(Report::NamedError, at, kRequired);
    } else if (IsOneOf(keyword, 26901, 27353) && programVersion() >= 1826) {
        AddMessage(Report::NamedAlert, at, kStatementsMissing);
    } else {
        AddMessage(Report::Missing, at, kNeededForFiling);
    }
}

void Chk::CheckCodes(int kwIndex) {
    const KeywordDefinition& keyword = taxReturn().dictionary()[kwIndex];
    if (!keyword.isCoded())
        return;
    const int freeText = taxReturn().enumerations().GetEnumFreeTextCode(keyword.enumeration);
    for (const KwDataItem& item : taxReturn().store.valuesAt(kwIndex).main().filled()) {
        // The role is worked out from the return and not read from the item. For other keywords an
        // item without a code is accepted as free text when its list has a code for that, and is
        // an error when it has none.
        const int code = keyword.number == kw::Role ? GetMemberRoleCode(taxReturn())
                         : item.code() != 0         ? item.code()
                                                    : freeText;
        if (code <= 0)
            AddMessageNode(Report::Error, item, kBadCode);
    }
}

void Chk::CheckDates(int kwIndex) {
    const KeywordDefinition& keyword = taxReturn().dictionary()[kwIndex];
    const TextColumn column = ColumnOfType(keyword, DataType::Date, DataType::DateText);
    if (!column)
        return;
    for (const KwDataItem& item : taxReturn().store.list(kwIndex)) {
        const std::string_view text = Substring(item.*column, 0, 10);
        if (IsBlankText(text))
            continue;
        const Date date = SplitDateText(text);
        // The day is compared with the length of its own month, so 30 February fails. A day of 0
        // is not reported by this test.
        if (date.day < 0 || date.day > DaysInMonth(date.month, date.year) || date.month > 12)
            AddMessageNode(Report::Error, item, kBadDate);
        // For 2023 a T1 accepts dates in 2023 and 2024. The other returns accept dates from the
        // start of the period to 366 days after its end. The result matters only for the kind
        // tested below.
        const bool inYear =
            isT1() ? IsOneOf(date.year, taxYear(), taxYear() + 1)
                   : date.dayNumber() >= period().start && date.dayNumber() <= period().end + 366;
        if (keyword.kind == kDateOfTaxYearKind && !inYear)
            AddMessageNode(Report::Warning, item, kDateOutsideYear);
    }
}

void Chk::CheckPercentTexts(int kwIndex) {
    const TextColumn column = ColumnOfType(taxReturn().dictionary()[kwIndex], DataType::Percent);
    if (!column)
        return;
    // Reads only the first fifteen characters of the column and compares each with the signs,
    // digits, point and space that a number may contain.
    for (const KwDataItem& item : taxReturn().store.list(kwIndex))
        if (!ConsistsOf(Substring(item.*column, 0, 15), "-+.0123456789 "))
            AddMessageNode(Report::Error, item, kBadNumber);
}

void Chk::CheckFormats(int kwIndex) {
    using enum KeywordKind;
    const KeywordDefinition& keyword = taxReturn().dictionary()[kwIndex];
    const bool isPhone =
        keyword.kind == Phone || keyword.number == kw::Telephone || keyword.dataType == DataType::Phone;
    for (const KwDataItem& item : taxReturn().store.list(kwIndex)) {
        // The phone and zip tests work on this start of the text. The account test below takes the
        // whole value, because its mask is 16 long and a longer text cut to 16 could pass.
        const std::string_view start = Substring(item.value, 0, 16);
        // Phones are closed off in their own branch, so a valid one does not fall through to the
        // tests of kind. An empty phone passes. The chain gives an item at most one finding.
        if (isPhone) {
            if (!start.empty() && !IsPhoneNumber(taxReturn(), start))
                AddMessageNode(isBusiness() ? Report::Problem : Report::NamedWarning, item, kBadPhone);
        } else if (keyword.kind == kZipCodeKind && !FitsMask(start, "12345")) {
            AddMessageNode(Report::Missing, item, kBadZipCode);
        } else if (keyword.kind == kAccountKind && !FitsMask(item.value, "1234567890AB1234")) {
            AddMessageNode(Report::NamedWarning, item, kBadAccountForm);
        } else if (keyword.kind == ExactLength && std::ssize(item.value) != keyword.limits.width) {
            AddMessageNode(isBusiness() ? Report::Missing : Report::NamedWarning, item, kBadLength);
        } else if (keyword.kind == Email && !CheckEmailAddress(item.value)) {
            // On a T2 these two addresses are reported as a problem; other bad addresses get a
            // named warning.
            const bool filed = isT2() && IsOneOf(keyword.number, kw::Email, 28704);
            AddMessageNode(filed ? Report::Problem : Report::NamedWarning, item, kBadEmail);
        } else if (keyword.kind == SecondColumnRequired && item.secondText.empty()) {
            AddMessageNode(Report::NamedWarning, item, kSecondColumnMissing);
        }
    }
}

void Chk::CheckGroup(KeywordRange group) {
    const std::vector<int> occurrences = GetOccurrencesInRange(taxReturn().store, Sides::Current, group);
    if (occurrences.empty())
        return;
    // A row's other keywords that can give a finding, each row of a large group being read for them.
    std::vector<int> watched;
    // Begins after the first keyword of the group, which is the key of the row and is asked for in
    // CheckKeyword. Keywords that own linked rows are kept even when no rule can require them,
    // because their linked rows still need a visit.
    for (int index = group.first + 1; index <= group.last; ++index)
        if (taxReturn().dictionary()[index].ownsLinkedRows || MayBeRequired(taxReturn(), index))
            watched.push_back(index);
    RepeatedRows repeated(taxReturn(), group);
    for (const int occurrence : occurrences) {
        CheckGroupRow(group, watched, occurrence);
        // The warning goes to the earlier row and not to the one that repeats it. The rows must be
        // added in the order of the list, since each is compared only with those added before.
        if (const std::optional earlier = repeated.Add(occurrence))
            AddMessage(Report::Warning, *earlier, kDuplicateRow);
    }
}

void Chk::CheckGroupRow(KeywordRange group, std::span<const int> watched, int occurrence) {
    const KWT& store = taxReturn().store;
    const bool hasKey = IsFilledAt(store, group.first, occurrence);
    for (const int index : watched) {
        // Linked rows are visited even when the row has no key, but the row's own keywords are
        // required only when it has one.
        if (store.dictionary()[index].ownsLinkedRows)
            for (const KwDataItem& owner : store.valuesAt(index).in(occurrence))
                CheckLinkedRows(owner.linkId);
        if (hasKey)
            CheckRequiredAt(InitKwDataIdx(index, occurrence));
    }

    const KeywordDefinition& key = store.dictionary()[group.first];
    if (hasKey || key.kind == KeywordKind::OptionalKey || key.dataType == DataType::Label)
        return;
    // One filled keyword is enough to show that the row is in use, and the return keeps it to one
    // error for the row. A row with nothing filled is not reported.
    for (int index = group.first + 1; index <= group.last; ++index)
        if (IsFilledAt(store, index, occurrence))
            return AddMessage(Report::Error, InitKwDataIdx(group.first, occurrence), kRowWithoutKey);
}

void Chk::CheckLinkedRows(int linkId) {
    std::optional at = GetKwLinkFirstRow(taxReturn().store, linkId);
    if (!at)
        return;
    const KeywordRange group = taxReturn().dictionary().GetKeywordGroupRange(at->kwIndex);
    // Only the keyword index of the address moves, so link id and row stay those of the first
    // linked row. The first keyword is included here, unlike in CheckGroup.
    for (at->kwIndex = group.first; at->kwIndex <= group.last; ++at->kwIndex)
        CheckRequiredAt(*at);
}

void Chk::CheckRequiredAt(const tagKwDataIdx_s& at) {
    const int level = GetKwRequiredLevel(taxReturn(), at);
    // All three must hold before anything is reported: a level above 0, a blank or absent item,
    // and a keyword that applies at this address.
    if (level != 0 && IsBlankAt(taxReturn().store, at) && applies(at))
        ReportRequired(at, level);
}

void Chk::CheckUniqueValues() {
    for (int index = 1; index < taxReturn().dictionary().size(); ++index) {
        // The question marks are noted for every keyword, before the test below decides whether
        // its codes must also be unique.
        for (const KwDataItem& item : taxReturn().store.list(index))
            if (item.queryMark)
                AddMessageNode(Report::Note, item, kQuestioned);
        const KeywordDefinition& keyword = taxReturn().dictionary()[index];
        if (keyword.number != kw::Progress &&
            (keyword.uniqueCodes || (keyword.kind == KeywordKind::UniqueAmongLines && keyword.keyed)))
            CheckRepeatedCodes(index);
    }
}

void Chk::CheckRepeatedCodes(int kwIndex) {
    const KeywordDictionary& dictionary = taxReturn().dictionary();
    const bool startsGroup = dictionary.IsRepeatingGroupStart(kwIndex);
    // Sets how far a code must be unique: inside a group, only within its own occurrence, so that
    // two rows may share a code. The keyword that starts a repeating group, and one outside any
    // group, are compared over the whole return.
    const bool perOccurrence = dictionary[kwIndex].inGroup() && !startsGroup;
    const int freeText = taxReturn().enumerations().GetEnumFreeTextCode(dictionary[kwIndex].enumeration);
    const Values all = taxReturn().store.valuesAt(kwIndex).main();
    for (const KwDataItem& item : all) {
        // The free text code may repeat, since one code then stands for many different texts.
        if (item.code() <= 0 || item.code() == freeText)
            continue;
        // The search starts at the item itself, hence the comparison of addresses. Looking only
        // forward puts the error on the later line: for codes 4, 7, 4 the third line is reported
        // and the first is not.
        for (const KwDataItem& later :
             all.from(item).inOrAnywhere(perOccurrence ? item.occurrence : 0).withCode(item.code()))
            if (&later != &item)
                AddMessageNode(Report::Error, later, startsGroup ? kGroupRepeated : kCodeRepeated);
    }
}

}  // namespace korvan
