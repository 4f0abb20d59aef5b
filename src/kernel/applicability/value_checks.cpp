/*
 * Decides whether a value may be put at an address of the open return, and clears out values that
 * a selector's code no longer allows. CheckKwDataItem has a short-lived Candidate run its tests
 * and keeps the verdict on the item, so later calls are answered without testing again. The
 * section functions work apart from that: SectionOf finds the keywords a selector governs, and
 * FindDisallowedValue picks out one offending value at a time, which is either deleted or just
 * reported.
 */
#include "kernel/applicability/value_checks.h"

#include "kernel/applicability/applicability.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"

namespace korvan {
namespace {

// Skips the checks against the keyword's list and its selector, but a repeated 99 is still refused
// where codes must be unique.
constexpr int kAlwaysValidCode = 99;

// One value, judged for one address of the open return.
class Candidate : ReturnQueries {
public:
    // Holds references to the address and the item and a pointer into the store, so it must not
    // outlive them or a change to the store.
    Candidate(const TaxReturn& taxReturn, const tagKwDataIdx_s& at, const KwDataItem& item)
        : ReturnQueries(taxReturn),
          at_(at),
          item_(item),
          keyword_(taxReturn.dictionary()[at.kwIndex]),
          present_(taxReturn.store.FindKwDataItem(at)) {}

    bool Fits() const {
        // An empty value at the address does not block the new one; it counts as the place the new
        // value will take.
        if (present_ && !present_->value.empty())
            return false;
        if (isT1() && keyword_.number == kw::Progress && IsOneOf(item_.code(), 8, 20))
            return false;
        return IsUsable() && HasRoom() && IsInJurisdiction() &&
               (at_.part == 0 ? CodeFits() : SubValueFits()) && IsKwRowApplicable(taxReturn(), at_) &&
               YearFits() && NumberFits();
    }

private:
    const KeywordDictionary& dictionary() const { return taxReturn().dictionary(); }
    const EnumerationTable& lists() const { return taxReturn().enumerations(); }
    Values siblings() const { return taxReturn().store.valuesAt(at_.kwIndex); }

    bool isCountedOverAll() const {
        // The start of a repeating group has to be counted over the whole return, as a count
        // within one occurrence would miss the values that start the others.
        return !keyword_.inGroup() || keyword_.countedOverAll ||
               dictionary().IsRepeatingGroupStart(at_.kwIndex);
    }

    // Auto-fill data may bring some keywords that a preparer cannot enter.
    bool IsUsable() const {
        if (IsRequiredKeyword(taxReturn(), at_.kwIndex))
            return true;
        if (!isT1() || taxYear() < 2015 || taxReturn().globals().rhsMode != RhsMode::CraTaxData)
            return false;
        const bool exists = keyword_.limits.count != 0 && dictionary().existsInTaxYear(at_.kwIndex);
        // In this mode, blocked keywords pass only from 15972 to 15987, and others only from 16646
        // to 16665. So 15980 needs to be blocked to get through here.
        if (taxReturn().blocked.Contains(keyword_.number))
            return exists && keyword_.number >= 15972 && keyword_.number <= 15987;
        return keyword_.number >= 16646 && keyword_.number <= 16665;
    }

    bool HasRoom() const {
        // Sub-values and a value already present take no new place. Otherwise, with a limit of 3,
        // a fourth main value is refused because 3 is not less than 3.
        if (keyword_.limits.count >= KeywordLimits::kNoLimit || at_.part != 0 || present_)
            return true;
        return (isCountedOverAll() ? siblings() : siblings().in(at_.occurrence)).main().count() <
               keyword_.limits.count;
    }

    bool IsInJurisdiction() const {
        // A T2 without any jurisdiction yet would lose every keyword that is not "everywhere", so
        // an empty mask lets them all in.
        return IsKwInJurisdiction(taxReturn(), at_.kwIndex) || (isT2() && taxReturn().jurisdictionMask == 0);
    }

    bool SubValueFits() const {
        // The part of the address is used as a jurisdiction's bit number. The main value must
        // already stand on the same line, so it has to be entered before its sub-values.
        return GetKwJurisdictionStatus(taxReturn(), at_.kwIndex) == JurisdictionStatus::Split &&
               taxReturn().IsJurisdictionSelected(at_.part) &&
               KwHasJurisdiction(taxReturn(), at_.part, at_.kwIndex) &&
               siblings().in(at_.occurrence).onLine(at_.line).main();
    }

    bool CodeFits() const {
        if (!keyword_.isCoded())
            return true;
        const int code = item_.code();
        // With a limit of one per occurrence, a duplicate could only be in another occurrence, so
        // the search covers the whole return.
        const bool anywhere = isCountedOverAll() || keyword_.limits.count == 1;
        if (keyword_.uniqueCodes && !present_ &&
            (anywhere ? siblings() : siblings().in(at_.occurrence)).holds(code))
            return false;
        return code == kAlwaysValidCode ||
               (lists().IsEnumValueValid(at_.kwIndex, code) &&
                lists().IsEnumValueAllowedForSelector(at_.kwIndex, code,
                                                      GetRowSelectorCode(taxReturn().store, at_)));
    }

    bool YearFits() const {
        if (!lists().IsYearRangeEnum(keyword_.enumeration))
            return true;
        // The year is read from the second column if that is the coded one, otherwise from the
        // value itself.
        const bool inSecondColumn = IsOneOf(keyword_.secondType, DataType::Code, DataType::OtherCode);
        return lists()
            .GetEnumYearRange(at_.kwIndex, keyword_.enumeration)
            .contains(TextToInt(inSecondColumn ? item_.secondText : item_.value));
    }

    bool NumberFits() const {
        const KeywordLimits& limits = keyword_.limits;
        // A maximum not above the minimum, such as 0 and 0, means that there is no range.
        // Otherwise both ends are allowed.
        if (!dictionary().IsNumericKeyword(at_.kwIndex) || limits.maximum <= limits.minimum ||
            IsOneOf(keyword_.number, 13341, 12861))
            return true;
        return item_.amount() >= limits.minimum && item_.amount() <= limits.maximum;
    }

    const tagKwDataIdx_s& at_;
    const KwDataItem& item_;
    const KeywordDefinition& keyword_;
    const KwDataItem* present_;  // what the open return has at the address
};

struct Section {
    // An empty range by default, so that loops over a section that was not found do nothing.
    KeywordRange keywords{0, -1};
    int occurrence = 0;
};

Section SectionOf(const KWT& store, const tagKwDataIdx_s& selector) {
    const KeywordDictionary& dictionary = store.dictionary();
    const KeywordDefinition& keyword = dictionary[selector.kwIndex];
    // A selector with linked rows governs the linked group in the row's occurrence. One that
    // starts a repeating group governs the rest of that group in its own occurrence: from 40 in a
    // group ending at 45, that is 41 to 45.
    if (keyword.ownsLinkedRows) {
        const KwLinkEntry* link = store.links().GetKwLink(selector.linkId);
        if (!link || keyword.kind == KeywordKind::SelectsByRowKey)
            return {};
        return {dictionary.GetKeywordGroupRange(link->groupFirstIndex), link->rowOccurrence};
    }
    if (dictionary.IsRepeatingGroupStart(selector.kwIndex))
        return {{selector.kwIndex + 1, dictionary.GetKeywordGroupRange(selector.kwIndex).last},
                selector.occurrence};
    return {};
}

const KwDataItem* FindDisallowedValue(const TaxReturn& taxReturn, int kwIndex, int occurrence, int code,
                                      bool spareKeyword = false) {
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    const Values values = taxReturn.store.valuesAt(kwIndex).in(occurrence);
    // If the whole keyword does not apply for the code, its first value is returned. A spared
    // keyword skips this test and can lose only values whose own code is not allowed.
    if (!spareKeyword && !dictionary.AppliesForCode(kwIndex, code))
        return values.first();
    if (!dictionary[kwIndex].isCoded())
        return nullptr;
    return values.find([&](const KwDataItem& item) {
        return !taxReturn.enumerations().IsEnumValueAllowedForSelector(kwIndex, item.code(), code);
    });
}

}  // namespace

bool CheckKwDataItem(const TaxReturn& taxReturn, const tagKwDataIdx_s& at, const KwDataItem& item,
                     bool force) {
    using enum KwDataItem::Verdict;
    // The stored verdict does not record the address or the state of the return it was reached
    // for, so after a change in either the caller must pass force.
    if (force || item.verdict == Unchecked)
        item.verdict = Candidate(taxReturn, at, item).Fits() ? Passed : Failed;
    return item.verdict == Passed;
}

void DropInapplicableSectionValues(TaxReturn& taxReturn, const tagKwDataIdx_s& selector) {
    // Reads the code from the store, so the selector's new value has to be there already. A code
    // of 0 drops nothing.
    const int code = GetLocationCode(taxReturn.store, selector, Sides::Current);
    if (code == 0)
        return;
    const Section section = SectionOf(taxReturn.store, selector);
    for (int index = section.keywords.first; index <= section.keywords.last; ++index) {
        // The preparer could not enter a blocked keyword again.
        const bool blocked = taxReturn.blocked.Contains(taxReturn.dictionary()[index].number);
        // Searches afresh after each deletion, as the item found is gone by then. A failed
        // deletion must end the work, or the same value would be found for ever.
        while (const KwDataItem* item =
                   FindDisallowedValue(taxReturn, index, section.occurrence, code, blocked))
            if (taxReturn.store.DeleteKwDataLine(InitKwDataIdx(index, item->occurrence, item->line)) !=
                Deletion::Deleted)
                return;
    }
}

// Takes the code as an argument, so it can be asked before the selector is changed, and deletes
// nothing. Code 0 gives false.
bool WouldCodeDropSectionValues(const TaxReturn& taxReturn, const tagKwDataIdx_s& selector, int code) {
    const Section section = SectionOf(taxReturn.store, selector);
    for (int index = section.keywords.first; index <= section.keywords.last && code != 0; ++index)
        if (FindDisallowedValue(taxReturn, index, section.occurrence, code))
            return true;
    return false;
}

}  // namespace korvan
