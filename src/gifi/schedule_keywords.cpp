// The sums of GIFI items that the return's own schedules need.
#include "gifi/gifi_codes.h"
#include "gifi/statement_keywords.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"

namespace korvan {
namespace {

// The keywords that lead the two groups.
constexpr int kIncome = kw::NetIncome;
constexpr int kCapital = 23312;

// Where a sum goes. With a code it is one row of the keyword, beside the rows of other codes.
struct Place {
    int keyword = 0;
    int code = 0;  // 0 for a keyword without codes
};

using Condition = bool (*)(bool corporation, int year);
// The conditions are given whether the return is a T2 and its tax year.
constexpr Condition kAlways = [](bool, int) { return true; };
constexpr Condition kCorporation = [](bool corporation, int) { return corporation; };
constexpr Condition kVenturesApart = [](bool corporation, int year) { return corporation && year >= 2016; };
// The exact opposite of kVenturesApart, so only one of the two targets for Deduction 87 applies to
// a return. If both did, the second sum would replace the first.
constexpr Condition kVenturesTogether = [](bool corporation, int year) {
    return !kVenturesApart(corporation, year);
};
constexpr Condition kCorporationBefore2014 = [](bool corporation, int year) {
    return corporation && year < 2014;
};
template <int Year>
constexpr Condition kBefore = [](bool, int year) { return year < Year; };
// With the same year, kBefore and kFrom split the years without a gap: the sum of 2243 and 2248
// goes to 23440 for 2003 and to 27416 for 2004.
template <int Year>
constexpr Condition kFrom = [](bool, int year) { return year >= Year; };

// One row of the table below: the codes to add up, the place for the sum, and the keyword whose
// group decides the occurrence.
struct GifiSumTarget {
    int group;
    Place place;
    CodeRuns codes;
    Condition applies = kAlways;
    // When set, a negative sum counts as zero at `place` and goes here, without its sign.
    std::optional<Place> loss = {};
};
// As a loss place it means that a negative sum is dropped: the target counts it as zero and
// nothing else is written.
constexpr Place kNowhere;

// clang-format off
const GifiSumTarget kSumTargets[] = {
    {kIncome,  {kw::NetIncome},     {9999}},
    {kIncome,  {22060, 1},          {9990}},
    {kIncome,  {22060, 2},          {9995},                   kCorporation},
    {kIncome,  {22065, 1},          {8670, 8459, 9791}},
    {kIncome,  {22065, 2},          {8460, 8650}},
    {kIncome,  {22065, 3},          {8570, 9833, 9832}},
    {kIncome,  {kw::Deduction, 87}, {8235, 9615},             kVenturesApart, Place{kw::Addition, 6}},
    {kIncome,  {kw::Deduction, 96}, {8234, 9616},             kVenturesApart, Place{kw::Addition, 32}},
    {kIncome,  {kw::Deduction, 87}, {8234, 8235, 8051, 8052, 9615, 9616},
                                                              kVenturesTogether, Place{kw::Addition, 6}},
    {kIncome,  {kw::Deduction, 94}, {8232},                   kAlways, Place{kw::Addition, 34}},
    {kIncome,  {kw::Deduction, 92}, {8210, 8211, 8212, 9609}, kAlways, Place{kw::Addition, 30}},
    {kIncome,  {kw::Addition, 55},  {9282},                   kAlways, kNowhere},
    {kCapital, {23360, 1},          {3500, 3520},             kCorporation},
    {kCapital, {23360, 2},          {3849},                   kCorporation},
    {kCapital, {23360, 6},          {3541},                   kCorporation},
    {kIncome,  {kw::Addition, 45},  {8523}},
    {kIncome,  {kw::Addition, 25},  {1068},                   kBefore<2014>},
    {kIncome,  {kw::Addition, 16},  {8412}},
    {kIncome,  {kw::Addition, 19},  {8411}},
    {kIncome,  {kw::Addition, 10},  {CodeRun(8435, 8441)},    kCorporationBefore2014},
    {kIncome,  {kw::Addition, 54},  {CodeRun(8400, 8410)}},
    {kIncome,  {kw::Deduction, 95}, {2623},                   kBefore<2014>},
    {kIncome,  {kw::Deduction, 84}, {3324}},
    {kIncome,  {20662},             {8089},                   kCorporation},
    {kCapital, {27414},             {1182, 2242, 2247, 2301, 2303}, kFrom<2004>},
    {kCapital, {27416},             {2243, 2248},             kFrom<2004>},
    {kCapital, {23440, 2},          {2242, 2247},             kBefore<2004>},
    {kCapital, {23440, 8},          {2243, 2248},             kBefore<2004>},
    {kCapital, {23440, 18},         {2182, 2241, 2246, 2306}, kCorporation},
    {kCapital, {23440, 19},         {CodeRun(2360, 2364)},    kCorporation},
    {kCapital, {22345},             {2599},                   kFrom<2005>, kNowhere},
    {kIncome,  {20663},             {8299, 9659},             kFrom<2005>, kNowhere},
};
// clang-format on

Cents SumCodes(const GifiTable& table, const CodeRuns& codes) {
    Cents sum = 0;
    for (const int code : ExpandCodes(codes)) {
        // Balance sheet codes are read from the closing sheet alone, the others from every income
        // statement: a 9999 of 300 in one and -100 in another give 200. The summary is left out,
        // or its amounts would count twice.
        if (code < kFirstIncomeCode)
            sum += table.amount({schedule::BalanceSheet, code});
        else
            for (int income = schedule::FirstIncome; income <= schedule::LastIncome; ++income)
                sum += table.amount({income, code});
    }
    return sum;
}

// Finds the occurrence in which the group is already in use, so that its values stay together. The
// leading keyword decides first, then the target itself, then any keyword of the group; a group
// without values starts at 1.
int OccurrenceFor(const TaxReturn& taxReturn, int group, int target) {
    const KWT& store = taxReturn.store;
    const int groupIndex = taxReturn.address(group).kwIndex;
    if (const KwDataItem* key = taxReturn.values(group).filled().first())
        return key->occurrence;
    // With no filled value, the last entry of the leading keyword still marks the occurrence.
    if (!store.list(groupIndex).empty())
        return store.list(groupIndex).back().occurrence;
    if (const KwDataItem* value = taxReturn.values(target).first())
        return value->occurrence;
    const KeywordRange range = store.dictionary().GetKeywordGroupRange(groupIndex);
    for (int index = range.first; index <= range.last; ++index)
        if (const KwDataItem* value = store.valuesAt(index).first())
            return value->occurrence;
    return 1;
}

// A zero deletes the value, unless that leads its group.
void StoreGifiSum(TaxReturn& taxReturn, int group, Place place, Cents sum) {
    // The first target stores NetIncome even when it is zero, so the later targets of that group
    // find its occurrence. No target writes the leading keyword of the capital group, which is why
    // OccurrenceFor has to look further there.
    KWT& store = taxReturn.store;
    const int occurrence = OccurrenceFor(taxReturn, group, place.keyword);
    const Values values = taxReturn.values(place.keyword).in(occurrence).main();
    const KwDataItem* old = place.code == 0 ? values.first() : values.withCode(place.code).first();
    // An accepted value stands, whatever the sum is; even a zero does not delete it.
    if (old && old->origin == Origin::Accepted)
        return;
    if (sum == 0 && place.keyword != group) {
        if (old)
            store.DeleteKwDataLine(old->address(), {.guarded = false});
        return;
    }

    const GifiTotals totals = TotalsOf(taxReturn);
    tagKwDataIdx_s at = taxReturn.address(place.keyword, occurrence);
    // An old value is replaced on its own line. A new row with a code goes after the last line of
    // the occurrence, or it would overwrite the row of another code.
    if (old)
        at = old->address();
    else if (place.code != 0)
        at.line = GetMaxSubIndex(store, at.kwIndex, occurrence) + 1;
    // Only a keyword that this catalogue lacks is refused.
    std::ignore =
        store.ReplaceKwDataItem(at, {.value = totals.Format(totals.Round(sum)),
                                     .secondText = place.code == 0 ? "" : std::to_string(place.code),
                                     .noteNumber = old ? old->noteNumber : 0});
}

}  // namespace

// Loading also computes the totals, so that codes such as 9999 and 2599 have amounts even when no
// row holds them. The table is a copy taken once, and nothing written in the loop changes the
// later sums.
void CopyGifiSumsToKeywords(TaxReturn& taxReturn) {
    const GifiTable table = LoadGifiTableFromKeywords(taxReturn).table;
    for (const GifiSumTarget& target : kSumTargets) {
        if (!target.applies(taxReturn.returnType() == ReturnType::T2, taxReturn.taxYear()))
            continue;
        const Cents sum = SumCodes(table, target.codes);
        // For 8232 a sum of -500 puts zero at Deduction 94, which deletes that row, and 500 at
        // Addition 34. A sum of 500 does the reverse. Both places are visited each time, so that a
        // change of sign clears the side that was used before.
        StoreGifiSum(taxReturn, target.group, target.place, target.loss ? std::max<Cents>(sum, 0) : sum);
        if (target.loss && target.loss->keyword != kNowhere.keyword)
            StoreGifiSum(taxReturn, target.group, *target.loss, std::max<Cents>(-sum, 0));
    }
}

}  // namespace korvan
