// The rows of kw::Property in a corporation's return. The steps shared with partnerships are in property.cpp.
#include "checks/business/chk_t2.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

// Sub-values included.
double SumOfAllParts(const Values& amounts) {
    // Adds up item by item, so an empty list gives 0.
    double total = 0;
    for (const KwDataItem& item : amounts)
        total += item.amount();
    return total;
}

}  // namespace

void ChkT2::CheckKw21050Rows() {
    static constexpr int kEntries[] = {21080, 21110, 21125, 21108, 26113, 27075, 26112, 26114, 26107, 26109,
                                       21120, 28870, 28872, 28873, 28817, 29316, 28514, 28512, 28511, 28513};
    static constexpr int kCountedCodes[] = {1, 17, 39, 40, 41, 61, 68, 70, 80};
    // Tells the steps shared with partnerships which keywords to use here. It goes to
    // CheckPropertyHasEntries, CheckPropertyDatedRows and CheckPropertyCounts; the other steps
    // name their keywords themselves.
    static constexpr PropertyKeywords kKeywords = {
        .entries = kEntries,
        .earlyOwner = 28876,
        .datedOwner = 28888,
        .datedRows = {28889, 27870},
        .secondDatedRowFromYear = 2022,
        .description = 28892,
        .countedCodes = kCountedCodes,
        .counted = {28870, 28873},
        .datedCode = 41,
    };
    // Runs once, ahead of the loop, since it takes no row.
    CheckDisposalCosts();
    // Each row goes through all the steps before the next one starts, so messages come out
    // property by property. Keep that in mind when moving a step.
    for (const KwDataItem& row : values(kw::Property)) {
        CheckPropertyHasEntries(row, kKeywords);
        CheckPropertyCode1(row);
        CheckPropertyDisposals(row);
        CheckPropertyCodes17And40(row);
        CheckPropertyDatedRows(row, kKeywords);
        CheckPropertyBalances(row);
        CheckPropertyCode52(row);
        CheckKw21063Counts(row);
        CheckPropertyCode14(row);
        CheckPropertyCode43(row);
        CheckKw21115Codes(row.occurrence);
        CheckPropertyCodes61And68(row);
        CheckPropertyCode71(row);
        CheckPropertyCounts(row, kKeywords);
    }
}

// Keyword 28881 is an election, open from 2018, that rules out the row's ordinary additions.
bool ChkT2::hasElected(const KwDataItem& row) const {
    return taxYear() >= 2018 && values(28881).in(row.occurrence).holds(1);
}

void ChkT2::CheckKw28881Additions(const KwDataItem& row) {
    // One message on the row, however many of the three additions are present.
    if (hasElected(row) && hasAny({21110, 21108, 21290}, row.occurrence))
        AddMessageNode(Report::Warning, row, 572);
}

void ChkT2::CheckKw28875Base(const KwDataItem& row) {
    // A 28875 needs at least one of the two amounts it is built on, in the same occurrence.
    if (taxYear() >= 2018 && has(28875, row.occurrence) && !hasAny({28870, 28873}, row.occurrence))
        AddMessageNode(Report::Warning, row, 798);
}

void ChkT2::CheckKw28875Total(const KwDataItem& row, Keywords additions) {
    if (!hasElected(row))
        return;
    // The total is the additions less 28874. With 28870 at 900, 28873 at 300 and 28874 at 200 the
    // net is -200 + 900 + 300 = 1000, which 28875 must match. Called for code 1, the 300 would not
    // be counted and the net would be 700.
    double net = -SumOfAllParts(values(28874).in(row.occurrence));
    for (const int keyword : additions)
        net += SumOfAllParts(values(keyword).in(row.occurrence));
    if (!AmountsEqual(net, values(28875).in(row.occurrence).amount()))
        AddMessageAt(Report::Warning, 28875, row.occurrence, 1, 573);
}

void ChkT2::CheckPropertyCode1(const KwDataItem& row) {
    if (row.code() != 1)
        return;
    const int occurrence = row.occurrence;
    if (has(26760, occurrence))
        RequireBeside(row, 21070, Report::NamedWarning);
    // A caret anywhere in the text makes the entry fail.
    const auto settled = [](std::string_view text) { return !Contains(text, "^"); };
    RequireForm(values(21200).in(occurrence).withCode(7), settled, Report::Warning, 777);
    if (hasElected(row))
        ReportFirst(values(28817).in(occurrence), Report::Warning, 571);
    CheckKw28875Total(row, {28870});
    // This does not depend on the election: a 28875 from 2018 on needs its 28870 even when 28881
    // is not set.
    if (taxYear() >= 2018 && has(28875, occurrence))
        RequireBeside(row, 28870, Report::NamedWarning);
}

void ChkT2::CheckPropertyCodes17And40(const KwDataItem& row) {
    // Code 17 gets this test alone; code 40 goes on to the base and the total below.
    if (IsOneOf(row.code(), 17, 40))
        CheckKw28881Additions(row);
    if (row.code() == 40) {
        CheckKw28875Base(row);
        CheckKw28875Total(row, {28870, 28873});
    }
}

void ChkT2::CheckPropertyCode52(const KwDataItem& row) {
    if (row.code() != 52 || !hasElected(row))
        return;
    ReportFirst(values(21120).in(row.occurrence), Report::Warning, 574);
    // The flags live across the loop, since the conflict is between rows. Kinds with no linked
    // 28877 do not set a flag. For kinds 1, 2, 1 that all have one, the second and third are
    // reported, because both flags are set by then.
    bool seenFirstKind = false;
    bool seenSecondKind = false;
    for (const KwDataItem& kind : values(28876).in(row.occurrence).withCode(1, 2)) {
        if (!rows(28877, kind))
            continue;
        (kind.code() == 1 ? seenFirstKind : seenSecondKind) = true;
        if (seenFirstKind && seenSecondKind)
            ReportFirst(rows(28877, kind), Report::Warning, 575);
    }
}

// A row of this code is a single property, so it has one acquisition and a capped balance.
void ChkT2::CheckPropertyCode14(const KwDataItem& row) {
    if (row.code() != 14)
        return;
    const int occurrence = row.occurrence;
    // Stays null before 2022, which switches off both the count and the second text test for
    // 28513.
    const KwDataItem* expensed = taxYear() >= 2022 ? values(28513).in(occurrence).first() : nullptr;
    // Counts the kinds of acquisition and not the entries, so a row with two 21125 entries still
    // has one. A 21125 together with a 28872 makes two and is reported below.
    const int acquisitions = has(21125, occurrence) + has(28872, occurrence) + (expensed != nullptr);
    if (acquisitions > 0) {
        RequireIn(occurrence, 21280, Report::Warning, 878);
        if (taxYear() >= 2024) {
            if (has(21080, occurrence))
                AddMessageAt(Report::Warning, 21080, occurrence, 1, 331);
            RequireIn(occurrence, 21130, Report::NamedError, kRequired);
        }
    }
    if (acquisitions > 1)
        AddMessageNode(Report::NamedError, row, 957);
    if (expensed && LacksSecondText(*expensed))
        AddMessageNode(Report::NamedError, *expensed, 1141);
    CheckKw21280Acquisition(row);
    // The ceiling is 43700.01 for 2024 and 44850.01 for each later year, so a year with a new
    // amount needs its own case here.
    if (taxYear() >= 2024 &&
        AmountExceeds(values(21080).in(occurrence).sum(), taxYear() == 2024 ? 43700.01 : 44850.01))
        AddMessageAt(Report::Warning, 21080, occurrence, 1, 330);
}

// From 2022, keyword 22091 says which kind of acquisition goes with 21280.
void ChkT2::CheckKw21280Acquisition(const KwDataItem& row) {
    const int occurrence = row.occurrence;
    const Values kind = values(22091).in(occurrence);
    // From 2022, kind 1 calls for 28513 beside 21280, and kind 2 for 21125 or 28872. With neither
    // kind set, nothing is asked. From 2018 to 2021 there is no look at the kind, and the second
    // demand applies to every row.
    if (taxYear() >= 2022 && kind.holds(1)) {
        if (has(21280, occurrence) && !has(28513, occurrence))
            AddMessageNode(Report::Warning, row, 799, nameInCapitals(28513));
        if (has(26760, occurrence))
            RequireBeside(row, 26666, Report::NamedWarning);
    } else if (taxYear() >= 2018 && (taxYear() < 2022 || kind.holds(2)) && has(21280, occurrence) &&
               !hasAny({21125, 28872}, occurrence)) {
        // The message is completed with both keyword names in capitals, joined by the word for
        // "or" in English or French.
        AddMessageNode(Report::Warning, row, 799,
                       nameInCapitals(21125) + phrase({" or ", " ou "}) + nameInCapitals(28872));
    }
}

std::string ChkT2::nameInCapitals(int keyword) const {
    return ToUpper(keywordName(keyword));
}

void ChkT2::CheckKw21115Codes(int occurrence) {
    const Values entries = values(21115).in(occurrence);
    // True when all the entries have code 5; a 5 beside a 1 does not count. The test for an empty
    // list is needed because 0 == 0 would otherwise pass as "all".
    if (taxYear() >= 2005 && entries && entries.withCode(5).count() == entries.count())
        ReportEach(values(21121).in(occurrence).withCode(1, 2), Report::Warning, 1146);
}

void ChkT2::CheckPropertyCodes61And68(const KwDataItem& row) {
    if (!IsOneOf(row.code(), 61, 68))
        return;
    // The newer additions 28873 and 28870 join the comparison from 2018. Before 2014 the shares
    // are not checked at all.
    if (taxYear() >= 2018)
        CheckPropertyShares(row, {21108, 21110, 28873, 28870}, 28606, 28608);
    else if (taxYear() >= 2014)
        CheckPropertyShares(row, {21108, 21110}, 28606, 28608);
    CheckKw28881Additions(row);
}

void ChkT2::CheckPropertyCode71(const KwDataItem& row) {
    if (row.code() != 71)
        return;
    CheckKw28875Base(row);
    CheckKw28881Additions(row);
    CheckKw28875Total(row, {28870, 28873});
}

void ChkT2::CheckKw21050Companions() {
    if (corporationType() != 5)
        ReportEach(values(21170), Report::Error, 835);
    if (corporationType() != 1)
        ReportEach(values(21100).withCode(10), Report::Error, 836);
    for (const KwDataItem& row : values(kw::Property))
        CheckKw21100Companions(row);
    // The 2025 limit is inside the shared method, so no year is tested here.
    CheckKw29647Companions(values(21603).withCode(1, 2, 3));
}

void ChkT2::CheckKw21100Companions(const KwDataItem& row) {
    const int occurrence = row.occurrence;
    // Extra text for two messages below, naming 28511 as another choice. It is empty before 2022,
    // when 28511 is not yet counted as an addition.
    const std::string alternative = taxYear() >= 2022 ? phrase({"or ", "ou "}) + nameInCapitals(28511) : "";
    if (IsOneOf(row.code(), 41, 42) && taxYear() < 2023 && has(26113, occurrence))
        RequireIn(occurrence, 21100, Report::Error, 838);
    if (hasAny({21108, 28873}, occurrence) || (taxYear() >= 2022 && has(28511, occurrence))) {
        RequireIn(occurrence, 21100, Report::Error, 918);
        RequireIn(occurrence, 21130, Report::Problem, 1057, alternative);
    }
    // The test of 26761 is reached only when this message is not due. A row with 21100 but no
    // addition gets the one message and no second.
    if (has(21100, occurrence) && !hasAny({21108, 28873, 28511}, occurrence))
        AddMessageAt(Report::Problem, 21108, occurrence, 1, 1050, alternative);
    else if (!has(26762, occurrence))
        ReportEach(values(26761).in(occurrence).withCode(2), Report::Warning, 839);
}

}  // namespace korvan
