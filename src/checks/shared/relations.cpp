// Checks between two keywords, from which the rules of every return type are built.
#include "checks/chk.h"
#include "kernel/applicability/applicability.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/text/numbers.h"

namespace korvan {
namespace {

// Above this many companion values in a shared group, FindValueWithoutCompanion gives up the row
// by row search and reports nothing missing.
constexpr int kMostCompanions = 300;
constexpr double kWholePercent = 100.01;  // a hundredth of room for rounded shares

constexpr int kEntryRequired = 137;
constexpr int kPercentTooHigh = 414;

}  // namespace

// Returns the first value whose companion is absent though it applies, or null. Keywords of one
// group are matched by row: with values in rows 1, 2 and 3 and companions in rows 1 and 3, row 2
// is the candidate. Otherwise one companion in any occurrence satisfies every value.
const KwDataItem* Chk::FindValueWithoutCompanion(int keyword, int companion) const {
    if (!values(keyword))
        return nullptr;
    const KeywordDictionary& dictionary = taxReturn().dictionary();
    const KeywordDefinition& source = dictionary[taxReturn().address(keyword).kwIndex];
    const bool sameGroup =
        source.inGroup() && source.groupId == dictionary[taxReturn().address(companion).kwIndex].groupId;
    const Values companions = values(companion);
    if (sameGroup ? companions.count() > kMostCompanions : static_cast<bool>(companions))
        return nullptr;
    return values(keyword).find([&](const KwDataItem& item) {
        return !companions.in(item.occurrence) && applies(taxReturn().address(companion, item.occurrence, 0));
    });
}

// True means that a companion is missing, not that a message was added: a value at occurrence 0
// gets none.
bool Chk::ReportMissingCompanion(int keyword, int companion, Report type, int message) {
    const KwDataItem* item = FindValueWithoutCompanion(keyword, companion);
    if (item && item->occurrence != 0)
        AddMessageAt(type, companion, item->occurrence, 1, message);
    return item != nullptr;
}

// Adds at most one warning, because the walk ends at the first excess. It also ends at the first
// amount whose row has no limit left.
void Chk::ReportAmountAbove(int limit, int keyword, int message) {
    Values limits = values(limit);
    for (const KwDataItem& item : values(keyword)) {
        const KwDataItem* most = limits.in(item.occurrence).first();
        if (!most)
            return;
        if (!item.value.empty() && AmountExceeds(item.amount(), most->amount()))
            return AddMessageNode(Report::Warning, item, message);
        limits = limits.from(*most);
    }
}

void Chk::ReportSumAbove(const Values& limits, const Values& amounts, int message) {
    for (const KwDataItem& item : amounts) {
        const int occurrence = taxReturn().dictionary()[item.kwIndex].inGroup() ? item.occurrence : 0;
        // The total runs from this item onward, so with a limit of 100 and amounts of 80 and 50 in
        // one row, the first is reported for 130 and the second passes with 50.
        const double total = amounts.from(item).inOrAnywhere(occurrence).sum();
        // A total of zero is not reported, even against a negative limit.
        if (!AmountsEqual(total, 0) && AmountExceeds(total, limits.inOrAnywhere(occurrence).sum()))
            AddMessageNode(Report::Warning, item, message);
    }
}

void Chk::ReportSumAboveAll(int limit, int keyword, int message) {
    ReportSumAbove(values(limit), values(keyword), message);
}

void Chk::ReportOtherOccurrences(int keyword, Report type, int message) {
    // Zero means that no reference row is set yet. With filled values in rows 2, 2 and 5, row 2
    // becomes the reference and only the value in row 5 is reported.
    int reference = 0;
    for (const KwDataItem& item : values(keyword).filled()) {
        if (reference == 0)
            reference = item.occurrence;
        else if (item.occurrence != reference)
            AddMessageNode(type, item, message);
    }
}

void Chk::CheckPercentPerOccurrence(int keyword) {
    const int last = values(keyword).maxOccurrence();
    for (int occurrence = 1; occurrence <= last; ++occurrence)
        if (AmountExceeds(values(keyword).in(occurrence).sum(), kWholePercent))
            AddMessageAt(Report::Warning, keyword, occurrence, 1, kPercentTooHigh);
}

void Chk::CheckPercentTotal(int keyword) {
    // A sum above the limit implies at least one value, so first() can be dereferenced here.
    if (AmountExceeds(values(keyword).sum(), kWholePercent))
        AddMessageNode(Report::NamedError, *values(keyword).first(), kPercentTooHigh);
}

// Message 0 selects the standard text as a named error; any other number is reported as a plain
// error.
void Chk::RequireKeyword(int keyword, int message) {
    if (values(keyword).isBlank())
        AddMessageKw(message == 0 ? Report::NamedError : Report::Error, keyword,
                     message == 0 ? kEntryRequired : message);
}

void Chk::RequireInRows(int keyword, int message) {
    const KeywordDictionary& dictionary = taxReturn().dictionary();
    const int index = taxReturn().address(keyword).kwIndex;
    if (!dictionary[index].inGroup() || !IsKwInJurisdiction(taxReturn(), index) ||
        !IsRequiredKeyword(taxReturn(), index))
        return;
    // The group's first keyword decides which rows exist. A row whose key has code 0 needs the
    // entry too; other codes are put to the dictionary.
    for (const KwDataItem& key : taxReturn().store.valuesAt(dictionary.GetKeywordGroupStart(index)))
        if ((key.code() == 0 || dictionary.AppliesForKnownCode(index, key.code())) &&
            !values(keyword).in(key.occurrence))
            AddMessageAt(Report::Warning, keyword, key.occurrence, 1, message);
}

}  // namespace korvan
