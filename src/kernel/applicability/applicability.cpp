/*
 * Decides whether a keyword applies by a chain of tests in which the first failure settles the
 * answer. IsKwApplicable runs the chain. Its row test reads a code from the store, found at a
 * parent row, at a link's owner or at the row's first keyword, and checks it against the
 * dictionary or the rules here. Code 0 means that nothing is selected, and the tests by row code
 * are then skipped.
 */
#include "kernel/applicability/applicability.h"

#include "kernel/applicability/jurisdictions.h"
#include "kernel/store/tax_return.h"

namespace korvan {
namespace {

// A set of the codes 1 to 32. A higher code counts as the one 32 below it.
struct CodeSet {
    std::uint32_t bits = 0;

    constexpr CodeSet(std::initializer_list<int> codes) {
        for (const int code : codes)
            bits |= BitOf(code);
    }
    constexpr bool contains(int code) const { return (bits & BitOf(code)) != 0; }
    // Code 1 is bit 0 and code 32 is bit 31. The mask keeps the shift below 32, past which it
    // would be undefined.
    static constexpr std::uint32_t BitOf(int code) { return 1U << ((code - 1) & 31); }
};

// The codes of keyword 20500 for which a column applies.
struct ColumnCodes {
    int keyword;
    CodeSet codes;
};

constexpr ColumnCodes kJurisdictionColumns[] = {
    {20130, {1, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 20, 21}},
    {20135, {1, 4, 11, 13, 14, 15, 17, 18, 20, 21}},
    {20140, {2}},
    {20141, {3}},
    {20142, {6}},
    {20145, {5, 6, 8, 10, 12}},
    {20146, {5}},
    {20147, {7, 9}},
    {20150, {5, 6, 7, 8, 9, 10, 12}},
    {20160, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 20, 21}},
};

bool IsT1ListRowApplicable(int keyword, int code) {
    switch (keyword) {
    case 12864:
    case 12868: return IsCodeInList13To36(code);
    case 12866: return IsCodeInList13To36(code) || IsCodeInList1To53(code);
    case 12888: return !IsCodeInList13To36(code);
    case 12890:
    case 12891: return IsCode49Or51(code);
    default: return true;
    }
}

bool IsOldYearRowApplicable(const TaxReturn& taxReturn, int keyword, int code) {
    // The remainder matches the year whether it is held as 1993 or as 93. Any other year or return
    // type passes.
    if (taxReturn.returnType() != ReturnType::T1 || taxReturn.taxYear() % 100 != 93)
        return true;
    if (IsOneOf(keyword, 12096, 12097, 12308))
        return code != 3;
    return !IsOneOf(keyword, 12623, 12624, 12625, 12626) || code != 4;
}

bool IsShortFormReturn(const TaxReturn& taxReturn) {
    return taxReturn.returnType() == ReturnType::T2 && taxReturn.taxYear() >= 2009 &&
           (taxReturn.values(27640).hasValue() || taxReturn.values(27424).hasValue());
}

}  // namespace

bool IsKwApplicable(const TaxReturn& taxReturn, const tagKwDataIdx_s& at, ShortForm shortForm) {
    // IsRequiredKeyword also makes sure that the index is in the dictionary, which the lookup
    // below relies on.
    if (!IsKwInJurisdiction(taxReturn, at.kwIndex) || !IsRequiredKeyword(taxReturn, at.kwIndex))
        return false;
    // A stand-alone keyword skips the row and column tests and its own rule.
    if (taxReturn.dictionary()[at.kwIndex].inGroup() &&
        !(IsKwRowApplicable(taxReturn, at) && IsKwColumnApplicable(taxReturn, at) &&
          KwApplicabilityRules(taxReturn, at)))
        return false;
    return !IsShortFormReturn(taxReturn) || IsShortFormKw(taxReturn, at.kwIndex, shortForm);
}

bool IsRequiredKeyword(const TaxReturn& taxReturn, int kwIndex) {
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    // The test for the index comes first because the others look the keyword up by it. A limit of
    // 0 occurrences rules the keyword out.
    return dictionary.contains(kwIndex) && dictionary.limits(kwIndex).count != 0 &&
           dictionary.existsInTaxYear(kwIndex) && !taxReturn.blocked.Contains(dictionary[kwIndex].number);
}

bool IsKwRowApplicable(const TaxReturn& taxReturn, const tagKwDataIdx_s& at) {
    using enum KeywordKind;
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    const KeywordDefinition& keyword = dictionary[at.kwIndex];
    // These two kinds are tested even without conditions in the dictionary, since their rules
    // stand in this file.
    if (!keyword.hasApplicability() && !IsOneOf(keyword.kind, T1ListRow, JurisdictionColumn))
        return true;
    // The first keyword of a repeating group passes untested: the code read there selects the
    // others of its row.
    if (dictionary.IsRepeatingGroupStart(at.kwIndex))
        return true;

    // A parent row takes precedence over a link, and a link over the keyword's own row.
    const int code = keyword.kind == SelectedByParentRow ? GetParentRowCode(taxReturn, at)
                     : keyword.isLinked()                ? GetLinkOwnerCode(taxReturn.store, at)
                                                         : GetRowKeyCode(taxReturn.store, at);
    if (code >= 1) {
        // This kind is settled by its own rule alone and never reaches the dictionary's codes.
        if (keyword.kind == T1ListRow)
            return IsT1ListRowApplicable(keyword.number, code);
        if (!dictionary.AppliesForCode(at.kwIndex, code))
            return false;
        if (keyword.kind == OldYearRow)
            return IsOldYearRowApplicable(taxReturn, keyword.number, code);
    }
    // The jurisdiction column is tested even when the row has no code.
    return keyword.kind != JurisdictionColumn || IsJurisdictionColumnApplicable(taxReturn, keyword.number);
}

bool IsKwColumnApplicable(const TaxReturn& taxReturn, const tagKwDataIdx_s& at) {
    const KwLinkEntry* link = taxReturn.store.links().GetKwLink(at.linkId);
    // The column matters only for a linked keyword whose link exists and names a column other than
    // 0.
    return !taxReturn.dictionary()[at.kwIndex].isLinked() || !link || link->column == 0 ||
           taxReturn.dictionary().AppliesInColumn(at.kwIndex, link->column);
}

bool IsJurisdictionColumnApplicable(const TaxReturn& taxReturn, int keyword) {
    const int code = taxReturn.values(20500).integer();
    const auto column = std::ranges::find(kJurisdictionColumns, keyword, &ColumnCodes::keyword);
    // Without a jurisdiction, or for a keyword that the table lacks, nothing is ruled out.
    if (code <= 0 || column == std::end(kJurisdictionColumns))
        return true;
    // For these two columns a T5013 return replaces the table: code 5 makes 20130 apply although
    // its row lacks 5, and code 7 rules it out although its row has 7.
    if (taxReturn.returnType() == ReturnType::T5013 && IsOneOf(keyword, 20130, 20135))
        return !CodeSet{7, 9}.contains(code);
    return column->codes.contains(code);
}

int GetLocationCode(const KWT& store, const tagKwDataIdx_s& at, Sides sides) {
    // The first requested side with a code other than 0 wins; an empty or zero value lets the next
    // side have its turn.
    for (const Side side : kBothSides) {
        const KwDataItem* item = Includes(sides, side) ? store.FindKwDataItem(at, side) : nullptr;
        if (item && !item->value.empty() && item->code() != 0)
            return item->code();
    }
    return 0;
}

int GetParentRowCode(const TaxReturn& taxReturn, tagKwDataIdx_s at) {
    if (taxReturn.dictionary()[at.kwIndex].number != 30264)
        return 0;
    // The address is a copy, so only its keyword changes to 30110 while the occurrence stays that
    // of the caller's row.
    at.kwIndex = taxReturn.address(30110).kwIndex;
    return GetLocationCode(taxReturn.store, at, Sides::Current);
}

int GetRowKeyCode(const KWT& store, const tagKwDataIdx_s& at) {
    const int key = store.dictionary().GetKeywordGroupStart(at.kwIndex);
    // Occurrence 3 of a keyword reads occurrence 3 of its group's first keyword. Either side may
    // supply the code here, whereas GetRowSelectorCode takes only the current one.
    return GetLocationCode(store, InitKwDataIdx(key, at.occurrence), Sides::Both);
}

int GetLinkOwnerCode(const KWT& store, const tagKwDataIdx_s& at) {
    const std::optional owner = store.links().GetKwLinkOwner(at.linkId);
    if (!owner)
        return 0;
    // An owner that selects by row key passes on the code of its own row; any other owner's value
    // is itself the code.
    return store.dictionary()[owner->kwIndex].kind == KeywordKind::SelectsByRowKey
               ? GetRowKeyCode(store, *owner)
               : GetLocationCode(store, *owner, Sides::Current);
}

int GetRowSelectorCode(const KWT& store, const tagKwDataIdx_s& at) {
    const KeywordDictionary& dictionary = store.dictionary();
    // A negative index is turned away before it can reach the dictionary. Further down, 0 can mean
    // a selector that holds no code yet, as distinct from the 1 for having no selector.
    if (at.kwIndex < 0)
        return 0;
    if (!dictionary[at.kwIndex].inGroup())
        return 1;
    if (dictionary[at.kwIndex].isLinked())
        return GetLinkOwnerCode(store, at);
    const int key = dictionary.GetKeywordGroupStart(at.kwIndex);
    if (key == at.kwIndex || !dictionary[key].isCoded())
        return 1;
    return GetLocationCode(store, InitKwDataIdx(key, at.occurrence), Sides::Current);
}

int GetGroupRequirementCount(const KWT& store, int kwIndex) {
    // The limit is read at the group's first keyword, so every keyword of a group gives the same
    // count.
    return store.dictionary().limits(store.dictionary().GetKeywordGroupStart(kwIndex)).count;
}

}  // namespace korvan
