// The rows of kw::Property, whose code says which entries a row needs: the steps that both returns take, and
// the partnership's rule. The corporation's is in corporation_property.cpp.
#include <algorithm>

#include "checks/business/chk_t5013.h"
#include "kernel/applicability/jurisdictions.h"
#include "kernel/text/dates.h"
#include "kernel/text/numbers.h"

namespace korvan {

// Adds messages about kw::Property rows whose amounts, dates or companion entries don't fit the
// row's code. CheckKw21050Rows drives the partnership's pass: it runs CheckDisposalCosts once,
// since that walks the costs of the whole return, then hands each row to the other checks. The
// steps that differ between returns read their keywords and years from a PropertyKeywords table.
// No state passes from one check to the next. CheckDisposalCosts sums the 26762 costs that share
// an occurrence and compares them with the 21090 total in their owner's occurrence, skipping
// owners without a 21090.
void ChkBusiness::CheckDisposalCosts() {
    for (const KwDataItem& cost : values(26762)) {
        const Values classCost = values(21090).in(ownerOccurrence(cost));
        if (classCost && AmountExceeds(values(26762).in(cost.occurrence).sum(), classCost.sum()))
            AddMessageAt(Report::Warning, 21090, ownerOccurrence(cost), 1, 843);
    }
}

// A row passes when one of the table's entries is in its occurrence, or when an owner there has
// linked rows: earlyOwner from 2018, datedOwner from 2022. Code 2 draws no warning even when
// nothing is found.
void ChkBusiness::CheckPropertyHasEntries(const KwDataItem& row, const PropertyKeywords& keywords) {
    const auto ownerHasRows = [&](int ownerKeyword, Keywords linked) {
        // Just the first owner in the occurrence is looked at, so linked rows under a second one
        // don't count.
        const KwDataItem* first = values(ownerKeyword).in(row.occurrence).first();
        return first && hasAnyRow(linked, *first);
    };
    const bool hasEntries =
        std::ranges::any_of(keywords.entries, [&](int keyword) { return has(keyword, row.occurrence); }) ||
        (taxYear() >= 2018 && ownerHasRows(keywords.earlyOwner, {28877})) ||
        (taxYear() >= 2022 &&
         ownerHasRows(keywords.datedOwner, {keywords.datedRows[0], keywords.datedRows[1]}));
    if (!hasEntries && row.code() != 2)
        AddMessageNode(Report::Warning, row, 898);
}

void ChkBusiness::CheckPropertyDisposals(const KwDataItem& row) {
    const int occurrence = row.occurrence;
    // Codes 41 and 42 have a test of their own and return before the 26760 checks. Its date limit
    // is strict: a period starting on 22 February 1994 passes, one starting the next day doesn't.
    if (IsOneOf(row.code(), 41, 42)) {
        if (values(26116).in(occurrence).code() == 1 && period().start > DateToDayNumber(22, 2, 1994))
            AddMessageAt(Report::Warning, 26116, occurrence, 1, 855);
        return;
    }
    if (row.code() == 1)
        return;
    // Each disposal is tested separately and can draw up to four messages on a T2 return, two
    // otherwise.
    for (const KwDataItem& disposal : values(26760).in(occurrence)) {
        if (!rows(26761, disposal))
            AddMessageAt(Report::Warning, 26760, occurrence, 1, 747);
        if (!rows(26762, disposal))
            AddMessageAt(Report::Warning, 26760, occurrence, 1, 746);
        if (isT2() && !rows(26767, disposal))
            AddMessageAt(Report::Warning, 26760, occurrence, 1, 876);
        if (isT2() && !rows(26766, disposal))
            AddMessageNode(Report::Warning, disposal, 1025);
    }
}

// Applies to the table's datedCode from 2019 on. An item may have one of the two dated rows but
// not both, and the one it has needs a second text.
void ChkBusiness::CheckPropertyDatedRows(const KwDataItem& row, const PropertyKeywords& keywords) {
    if (taxYear() < 2019 || row.code() != keywords.datedCode)
        return;
    for (const KwDataItem& item : values(keywords.datedOwner).in(row.occurrence)) {
        const KwDataItem* first = rows(keywords.datedRows[0], item).first();
        // Before secondDatedRowFromYear the second row is treated as absent, so it can neither
        // lack its text nor clash with the first. The partnership's table gives 2019, so there
        // both rows count as soon as this method applies.
        const KwDataItem* second = taxYear() >= keywords.secondDatedRowFromYear
                                       ? rows(keywords.datedRows[1], item).first()
                                       : nullptr;
        for (const KwDataItem* amount : {first, second})
            if (amount && LacksSecondText(*amount))
                AddMessageNode(Report::NamedError, *amount, 1141);
        if (first && second)
            AddMessageNode(Report::NamedError, item, 957);
    }

    // RequireForm gets this as its test: a text is described when it equals a description in the
    // row's occurrence exactly. A 26666 in that occurrence switches the step off.
    const auto described = [&](std::string_view text) {
        return values(keywords.description).in(row.occurrence).any([&](const KwDataItem& description) {
            return description.value == text;
        });
    };
    if (!has(26666, row.occurrence))
        RequireForm(values(26760).in(row.occurrence), described, Report::Warning, 800);
}

void ChkBusiness::CheckPropertyBalances(const KwDataItem& row) {
    const int code = row.code();
    const int occurrence = row.occurrence;
    const double opening = values(21080).in(occurrence).sum();
    if (code == 35 && period().start > DateToDayNumber(25, 2, 1992) && has(21110, occurrence))
        AddMessageAt(Report::Warning, 21110, occurrence, row.line, 862);
    // With 21080 at 1,000 and 21270 at 1,200 the warning goes on 21080. Code 42 is exempt.
    if (code != 42 && AmountExceeds(values(21270).in(occurrence).sum(), opening))
        AddMessageAt(Report::Warning, 21080, occurrence, 1, 863);
    if (code == 35 && period().end > DateToDayNumber(31, 12, 1991) && has(21240, occurrence))
        AddMessageAt(Report::Warning, 21240, occurrence, 1, 875);
    // An opening sum above one cent calls for 21063 under codes 51 and 52, and for 21060 under 53
    // to 60.
    if (code >= 51 && code <= 60 && AmountExceeds(opening, 0.01))
        RequireIn(occurrence, code < 53 ? 21063 : 21060, Report::Warning, 877);
}

void ChkBusiness::CheckKw21063Counts(const KwDataItem& row) {
    // The count is the item's second text, and 1 is the lowest that passes.
    const auto uncounted = [](const KwDataItem& item) { return TextToInt(item.secondText) < 1; };
    if (IsOneOf(row.code(), 51, 52))
        ReportEachIf(values(21063).in(row.occurrence).main(), uncounted, Report::Warning, 1009);
}

// In Quebec, such property acquired by March 2000 also counts in the capital.
void ChkBusiness::CheckPropertyCode43(const KwDataItem& row) {
    // The date is read after the test that a 21130 exists, so keep that order. Property acquired
    // on 31 March 2000 itself still counts.
    const Values acquired = values(21130).in(row.occurrence);
    if (row.code() != 43 || !taxReturn().IsJurisdictionSelected(kQuebecBit) || !acquired ||
        acquired.dayNumber() > DateToDayNumber(31, 3, 2000))
        return;
    // Without a 23312 there is no occurrence to point at, so the message goes on the keyword.
    // Otherwise the first 23312's occurrence must have a 23440 with code 25.
    const KwDataItem* capital = values(23312).first();
    if (!capital)
        AddMessageKw(Report::Warning, 23312, 1029);
    else if (!values(23440).in(capital->occurrence).holds(25))
        AddMessageAt(Report::Warning, 23440, capital->occurrence, 1, 1029);
}

// Additions must be shared out in full.
void ChkBusiness::CheckPropertyShares(const KwDataItem& row, Keywords additions, int shareOwner, int share) {
    // Amounts are netted line by line: 500 and -500 on one line are no addition, but on two
    // different lines they are.
    const bool added = std::ranges::any_of(additions, [&](int keyword) {
        const Values amounts = values(keyword).in(row.occurrence);
        return amounts.any(
            [&](const KwDataItem& item) { return !AmountsEqual(amounts.onLine(item.line).sum(), 0); });
    });
    if (!added)
        return;
    double total = 0;
    for (const KwDataItem& item : values(shareOwner).in(row.occurrence))
        total += rows(share, item).sum();
    // The missing owner is tested first, because its total of 0 would otherwise draw 107. Shares
    // of 60 and 30 make 90 and draw 107; 60 and 40 pass.
    if (!has(shareOwner, row.occurrence))
        AddMessageNode(Report::Problem, row, 106);
    else if (!AmountsEqual(total, 100))
        AddMessageNode(Report::Problem, row, 107);
}

// In the years in which a rate steps down, a row can take only one accelerated addition.
void ChkBusiness::CheckPropertyCounts(const KwDataItem& row, const PropertyKeywords& keywords) {
    constexpr int kOnlyOne = 326;
    const int endYear = SplitDateText(values(kw::YearEnd).text()).year;
    // Listed codes count from tax year 2023 when the year ends in 2024 or 2026, so not in 2025.
    // Other codes need both years to be 2024, and code 60 is left out there.
    const bool counted = IsInIntList(row.code(), keywords.countedCodes)
                             ? taxYear() >= 2023 && IsOneOf(endYear, 2024, 2026)
                             : taxYear() == 2024 && endYear == 2024 && row.code() != 60;
    if (!counted)
        return;

    const Values first = values(keywords.counted[0]).in(row.occurrence).main();
    const Values second = values(keywords.counted[1]).in(row.occurrence).main();
    // Two additions under one keyword put the message on the second of them. One under each
    // keyword puts it on the second keyword instead, a case this loop can't see.
    for (const Values& additions : {first, second})
        if (const KwDataItem* extra = SecondOf(additions))
            AddMessageNode(Report::Warning, *extra, kOnlyOne);
    if (first.count() == 1 && second.count() == 1)
        AddMessageAt(Report::Warning, keywords.counted[1], row.occurrence, 1, kOnlyOne);

    if (row.code() != keywords.datedCode)
        return;
    // Counts the owners that have the first dated row. The message comes when the count reaches 2,
    // so a third owner adds none, and an owner without the row doesn't raise the count because &&
    // stops early.
    int additions = 0;
    for (const KwDataItem& item : values(keywords.datedOwner).in(row.occurrence))
        if (const Values amount = rows(keywords.datedRows[0], item); amount && ++additions == 2)
            ReportFirst(amount, Report::Warning, kOnlyOne);
}

void ChkT5013::CheckKw21050Rows() {
    static constexpr int kEntries[] = {21080, 21110, 21125, 21108, 26113, 27075, 26112, 26114, 26107, 26109,
                                       21120, 29291, 29317, 29314, 29316, 28511, 28512, 28513, 28514};
    // Code 73 is also datedCode, so its rows reach the last step of CheckPropertyCounts in years
    // ending in 2024 or 2026.
    static constexpr int kCountedCodes[] = {1, 17, 39, 40, 49, 61, 62, 68, 70, 73, 79};
    static constexpr PropertyKeywords kKeywords = {
        .entries = kEntries,
        .earlyOwner = 29315,
        .datedOwner = 29332,
        .datedRows = {29330, 29459},
        .secondDatedRowFromYear = 2019,
        .description = 29310,
        .countedCodes = kCountedCodes,
        .counted = {29291, 29314},
        .datedCode = 73,
    };
    CheckDisposalCosts();
    for (const KwDataItem& row : values(kw::Property)) {
        CheckPropertyHasEntries(row, kKeywords);
        CheckPropertyDisposals(row);
        CheckPropertyDatedRows(row, kKeywords);
        CheckPropertyBalances(row);
        CheckKw21063Counts(row);
        // Under code 14 a 21125 needs a 21280 and, from 2018, may not stand with a 29317.
        if (row.code() == 14 && has(21125, row.occurrence)) {
            RequireIn(row.occurrence, 21280, Report::Warning, 878);
            if (taxYear() >= 2018 && has(29317, row.occurrence))
                AddMessageNode(Report::Error, row, 957);
        }
        CheckPropertyCode43(row);
        if (taxYear() >= 2016 && IsOneOf(row.code(), 61, 68))
            CheckPropertyShares(row, {21108, 21110}, 29331, 22930);
        CheckPropertyCounts(row, kKeywords);
    }
}

}  // namespace korvan
