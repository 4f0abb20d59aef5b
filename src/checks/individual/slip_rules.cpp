// Information slips other than the T4: boxes that limit, need or exclude each other.
#include <algorithm>
#include <vector>

#include "checks/individual/chk_t1.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {

// Each call here reports for itself and hands nothing on, so the calls do not depend on each
// other's results.
void ChkT1::CheckSlipAmounts() {
    CheckSlipLimits();
    CheckSlipCompanions();
    // The layout of the T4E decides the check: from 2017 each kind of benefit has its own keyword,
    // from 1997 to 2016 the kinds are codes of 13086, and before 1997 neither check runs.
    for (const KwDataItem& slip : values(kw::Slip).withCode(slip_code::T4E)) {
        if (taxYear() >= 2017)
            CheckBenefitSlip(slip.occurrence);
        else if (taxYear() >= 1997)
            CheckOldBenefitSlip(slip.occurrence);
    }
    if (taxYear() > 2019)
        for (const KwDataItem& slip : values(kw::Slip).withCode(slip_code::T4A))
            CheckKw12432Twins(slip.occurrence);
    CheckSlipsAgainstContributions();
    CheckSlipsWith15972();
    CheckCodeGroups();
    CheckKw12487();
    // The pair 14995 and 13264 is looked at from 2007. The second call swaps the two keywords and
    // runs for Quebec residents only; both take other message numbers from 2017.
    if (taxYear() > 2006) {
        const bool recent = taxYear() >= 2017;
        ReportMissingCompanion(14995, 13264, Report::Warning, recent ? 497 : 492);
        if (livesInQuebec())
            ReportMissingCompanion(13264, 14995, Report::Warning, recent ? 498 : 493);
    }
    // The upgrade of older data leaves code 99 where it could not tell the kind of income.
    for (const int keyword : {kw::Pension, 13209, 13203, 12452, 12432, 16971})
        ReportEach(Report::NamedError, values(keyword).withCode(99), 1114);
}

void ChkT1::CheckSlipLimits() {
    // Compares the total of the item's whole occurrence, not the item alone, so two lines of one
    // slip are judged together. The margin of 0.1 lets rounding pass: a limit of 500 is compared
    // as 500.10.
    const auto warnAbove = [&](const KwDataItem& item, int keyword, double limit, int message) {
        if (AmountExceeds(total(keyword, item.occurrence), limit + 0.1))
            Warn(item, message);
    };
    // Only slips of code 2 are limited here, and the limit is the sum of two boxes of the same
    // slip: 300 in 12431 and 200 in 12432 allow 500 in 12446.
    for (const KwDataItem& item : values(12446))
        if (values(kw::Slip).in(item.occurrence).code() == 2)
            warnAbove(item, 12446, total(12431, item.occurrence) + total(12432, item.occurrence), 760);
    for (const KwDataItem& item : values(12465))
        warnAbove(item, 12465, total(12436, item.occurrence), 761);
    for (const KwDataItem& item : values(12460))
        warnAbove(item, 12460, total(12436, item.occurrence), 758);
    // A code of 13905 must come back among the codes of 13907 on the same slip; a 13905 without
    // any 13907 is warned about as well.
    for (const KwDataItem& item : values(13905).main())
        if (!values(13907).in(item.occurrence).holds(item.code()))
            Warn(item, 768);
    RequireInRows(12487, 956);
    RequireInRows(12483, 278);

    const Values amounts = values(12526);
    if (taxYear() < 2018)
        ReportSumAbove(amounts.withCode(1), amounts.withCode(8), 276);
    // The second code that counts beside 10 is 21 up to 2017 and 13 from 2018.
    ReportSumAbove(amounts.withCode(1), amounts.withCode(10, taxYear() < 2018 ? 21 : 13), 276);
    ReportSumAbove(amounts.withCode(8, 10), amounts.withCode(9), 277);
    // Codes 8 and 10 exclude each other within one occurrence; the code 10 line carries the
    // message.
    for (const KwDataItem& item : amounts.main().withCode(8))
        ReportEach(Report::Warning, amounts.in(item.occurrence).withCode(10), 275);
}

void ChkT1::CheckSlipCompanions() {
    // Either 12519 or 12517 is enough. When both are absent the warning goes to 12517, and an
    // amount of zero or below asks for neither.
    for (const KwDataItem& item : values(12516))
        if (item.amount() > 0 && !anyIn(item.occurrence, {12519, 12517}))
            WarnAt(12517, item.occurrence, 635);
    for (const KwDataItem& slip : values(kw::Slip)) {
        const Values federalTax = values(kw::SlipTaxDeducted).in(slip.occurrence);
        // Quebec tax of a dollar or more calls for an entry of federal tax on the same slip. An
        // entry whose text has a question mark counts as still open and is asked for again. Slips
        // of codes 3, 12 and 30 are exempt.
        if (!IsOneOf(slip.code(), 3, 12, 30) &&
            IsAtLeast(values(kw::SlipQuebecTax).in(slip.occurrence).amount(), 1) &&
            (!federalTax || Contains(federalTax.text(), "?")))
            AddMessageKwNode(Report::NamedWarning, kw::SlipTaxDeducted, slip, kRequired);
    }
    if (taxYear() <= 2002)
        for (const KwDataItem& item : values(12515))
            if (values(12519).in(item.occurrence) && values(12517).in(item.occurrence))
                WarnAt(12517, item.occurrence, 398);
}

// The kinds of benefit on a T4E add up to its total.
void ChkT1::CheckBenefitSlip(int slip) {
    double parts = 0;
    for (const int keyword : {16245, 16246, 16247, 14621, 16249})
        parts += total(keyword, slip);
    // These two kinds join the sum from 2020; adding them for earlier years would change what the
    // total is compared with.
    if (taxYear() > 2019)
        parts += total(16803, slip) + total(16679, slip);
    // A slip that shows only the total has parts of 0 and is left alone. Parts of 3000 and 500
    // against a total of 3600 are warned about at the total.
    if (parts > 0 && DiffersByADollar(parts, total(kw::EiBenefits, slip)))
        WarnAt(kw::EiBenefits, slip, 446);
    if (values(14097).in(slip).holds(1) && !values(16245).in(slip))
        AddMessageAt(Report::NamedError, 16245, slip, 1, kRequired);
}

// Here 13086 holds both sides: code 1 is the total, and codes 2, 3, 4 and 10 are its parts.
void ChkT1::CheckOldBenefitSlip(int slip) {
    const Values amounts = values(13086).in(slip);
    const double parts = amounts.withCode(2, 3, 4, 10).sum();
    // Without a code 1 line there is no total to compare, so parts above half a cent get their own
    // message and the method ends before the comparison below.
    if (!amounts.holds(1)) {
        if (AmountExceeds(parts, kHalfCent))
            WarnAt(13086, slip, 445);
        return;
    }
    if (taxYear() == 1997 && !values(13503).in(slip))
        WarnAt(13503, slip, 444);
    if (parts > 0 && DiffersByADollar(parts, amounts.withCode(1).sum()))
        WarnAt(13086, slip, 446);
}

// Finds an amount that was entered under code 59 and again under one of the listed codes. Code 59
// lines of 300 and 200 make 500, so a code 197 line of 500 is an error and one of 450 is not.
void ChkT1::CheckKw12432Twins(int slip) {
    const Values amounts = values(12432).in(slip);
    const double entered = amounts.withCode(59).sum();
    // Only the first line of each code is compared. The null test must stay ahead of the use of
    // twin, since a code that the slip lacks gives no line.
    for (const int code : {79, 197, 198, 199, 200, 201, 202, 203, 204})
        if (const KwDataItem* twin = amounts.withCode(code).first();
            twin && entered > 0 && AmountsEqual(twin->amount(), entered))
            AddMessageAt(Report::Error, 12432, slip, twin->line, 645);
}

// Some slip amounts must come back as contributions to the member's own plan.
void ChkT1::CheckSlipsAgainstContributions() {
    if (taxYear() < 2015)
        return;
    // Adds up the amounts of one code over the occurrences of the given slips, so the slips choose
    // which rows of the other keyword count.
    const auto totalOver = [&](const Values& slips, int keyword, int code) {
        double sum = 0;
        for (const KwDataItem& slip : slips)
            sum += values(keyword).in(slip.occurrence).withCode(code).sum();
        return sum;
    };
    const auto slips = [&](int code) { return values(kw::Slip).withCode(code); };
    const Values ownPlans = values(kw::Rrsp).withCode(1);
    // The last of the member's own plans carries the messages. Without an own plan this is
    // occurrence 1, which still gives them an address.
    const int plan = std::max(ownPlans.maxOccurrence(), 1);

    const double transferred = totalOver(slips(8), 13211, 5);
    // Reads codes 1 and 2 of that one plan. Without an own plan it is 0, so a transfer of 5000
    // then exceeds it and is warned about.
    const double contributed = ownPlans ? values(kw::RrspContribution).in(plan).withCode(1, 2).sum() : 0;
    if (AmountExceeds(transferred, contributed))
        WarnAt(kw::RrspContribution, plan, 435);

    // The two reminders below are for 2016 on, and only when no own plan has a code 2
    // contribution. Unlike the sum above, this test goes over all the own plans.
    if (taxYear() < 2016 || !AmountsEqual(totalOver(ownPlans, kw::RrspContribution, 2), 0))
        return;
    const double first = totalOver(values(kw::T4).main(), 15633, 6) +
                         totalOver(slips(slip_code::T4A), 15633, 6) + totalOver(slips(29), 14459, 6);
    // The transfers count again here: a transfer covered above by a code 1 contribution still
    // draws 499, because no code 2 line was found.
    const double second =
        transferred +
        (taxYear() >= 2020 ? totalOver(slips(1), 15241, 6) + totalOver(slips(29), 14459, 6) : 0);
    if (!AmountsEqual(first, 0))
        AddMessageAt(Report::NamedWarning, kw::RrspContribution, plan, 1, 436);
    if (!AmountsEqual(second, 0))
        AddMessageAt(Report::NamedWarning, kw::RrspContribution, plan, 1, 499);
}

void ChkT1::CheckSlipsWith15972() {
    if (taxYear() < 2016 || !values(15972).hasValue())
        return;
    for (const KwDataItem& slip : values(kw::Slip)) {
        if (slip.code() == slip_code::T4A && taxYear() >= 2021)
            ReportEach(Report::Warning, values(12432).in(slip.occurrence).withCode(201), 647);
        if (slip.code() == 13 && taxYear() >= 2021)
            AddMessageNode(Report::Warning, slip, 648, taxYear() >= 2025 ? ", 137, 151" : "");
        // In 2016 code 1 of 14482 is reported with 911, in later years code 2 with 779; code and
        // message must change together.
        if (slip.code() == 30)
            ReportEach(Report::Warning, values(14482).in(slip.occurrence).withCode(taxYear() == 2016 ? 1 : 2),
                       taxYear() == 2016 ? 911 : 779);
    }
}

// Within an occurrence, the amounts of `codes` are a portion of those of `limitCodes`.
void ChkT1::ReportCodeGroupAbove(int keyword, std::span<const int> limitCodes, std::span<const int> codes) {
    for (const KwDataItem& item : values(keyword).main().withCode(codes)) {
        const Values amounts = values(keyword).main().in(item.occurrence);
        // The loop meets every line of the group, so comparing addresses lets only the first line
        // of an occurrence report. With a limit of 1000 and lines of 600 and 500, the 600 line
        // gets one warning for the 1100. This relies on first() pointing at the stored item and
        // not at a copy.
        if (&item == amounts.withCode(codes).first() &&
            AmountExceeds(amounts.withCode(codes).sum(), amounts.withCode(limitCodes).sum()))
            Warn(item, 637);
    }
}

void ChkT1::CheckCodeGroups() {
    // The named parameters let the calls below pass plain braces, which do not convert to a span
    // directly. The lists live until the call returns, which is as long as the spans are used.
    const auto portion = [&](int keyword, std::initializer_list<int> of, std::initializer_list<int> codes) {
        ReportCodeGroupAbove(keyword, of, codes);
    };
    // Read as: codes 4 and 11 together may not exceed code 3 of 13210. With 800 under code 3,
    // lines of 500 and 400 are too much.
    portion(13210, {3}, {4, 11});
    portion(13212, {2, 10}, {4, 11});
    portion(13209, {5, 7}, {14, 11});
    portion(14058, {1}, {2});
    portion(13214, {1, 3}, {4, 7});
    portion(12488, {13, 14, 15, 1, 2, 3, 4, 9, 7, 10}, {16, 20});
    portion(12436, {3, 1, 2, 10}, {11, 12});
    portion(13186, {1}, {3, 4, 5, 2});
    portion(12004, {1, 4}, {5});
    portion(14352, {1}, {4});
    ReportSumAbove(values(13567).withCode(1), values(13567).withCode(2, 12), 637);
    ReportSumAboveAll(12010, 14028, 642);
    ReportSumAbove(values(13100), values(12512).withCode(3, 5), 641);
    portion(13207, {12}, {3, 5});
    portion(13205, {1}, {3, 4});
}

void ChkT1::CheckKw12487() {
    // An item passes when 12487 of its own occurrence holds one of the codes; an absent 12487
    // fails too. With code 4 there, 14922 is accepted and 14927 is warned about.
    const auto allowOnlyFor = [&](std::initializer_list<int> keywords, auto... codes) {
        for (const int keyword : keywords)
            for (const KwDataItem& item : values(keyword))
                if (!values(12487).in(item.occurrence).holds(codes...))
                    Warn(item, 49);
    };
    allowOnlyFor({14922, 14923, 14924, 14925, 14926, 12534, 12490}, 1, 4);
    allowOnlyFor({14927, 14928, 14929, 14930, 14931, 14934, 14935, 14936, 14933, 16767, 17168, 17169}, 2);
}

void ChkT1::CheckCreditSlips() {
    if (taxYear() < 2007)
        return;
    // Slips of code 21 are checked from 2007, those of code 22 from 2016.
    for (const KwDataItem& slip : values(kw::Slip))
        if (slip.code() == 21 || (slip.code() == 22 && taxYear() >= 2016)) {
            CheckCreditRates(slip.occurrence);
            CheckCreditTotals(slip.occurrence);
        }
}

// The first of the credits that the slip has. One without its base is reported and not returned.
const KwDataItem* ChkT1::FindCreditWithBase(int slip, int base, std::initializer_list<int> credits) {
    // The order of the list decides: when a slip has several of the credits, the first listed is
    // the one returned.
    const auto* credit = std::ranges::find_if(credits, [&](int keyword) { return anyIn(slip, {keyword}); });
    if (credit == credits.end())
        return nullptr;
    // Null therefore has two meanings for the caller, no credit at all or a credit without its
    // base, and the second has already been reported.
    if (values(base).in(slip))
        return values(*credit).in(slip).first();
    AddMessageAt(Report::NamedWarning, base, slip, 1, kRequired);
    return nullptr;
}

void ChkT1::CheckCreditRates(int slip) {
    const int year = taxYear();
    // The expected credit is the rate times the base, held to a maximum. At 0.15 and 750, a base
    // of 4000 gives 600, while 6000 would give 900 and is held to 750.
    const auto compare = [&](int base, int keyword, double rate, double most, int message,
                             std::string_view text = {}) {
        const KwDataItem* credit = FindCreditWithBase(slip, base, {keyword});
        if (credit && DiffersByADollar(credit->amount(), std::min(rate * total(base, slip), most)))
            AddMessageNode(Report::Warning, *credit, message, text);
    };
    compare(13397, 15429, 0.15, 750, 87);
    compare(13399, 15430, 0.15, 750, 88);
    compare(15431, 14330, 0.15, 750, 89);

    // From 2016 the amount of 15434 is no longer compared. The call in the last branch is kept for
    // its report of a missing base, and its result is dropped.
    if (year < 2015)
        compare(15432, 15434, 0.15, 750, 90);
    else if (year == 2015)
        compare(15432, 15434, 0.25, 750, 108);
    else
        FindCreditWithBase(slip, 15432, {15434});

    // The rate moves with the year while the maximum stays 1250: a base of 5000 gives 1250 in
    // 2014, 1000 from 2015 to 2021 and 750 from 2022.
    if (year < 2015)
        compare(15433, 15435, 0.25, 1250, year < 2010 ? 102 : 91, "15%");
    else if (year == 2015)
        compare(15433, 15435, 0.2, 1250, 109, "15%");
    else if (year <= 2021)
        compare(15433, 15435, 0.2, 1250, 236, "20%");
    else
        compare(15433, 15435, 0.15, 1250, 236, "15%");
}

// Here the base is worked back from its credits, over all the slips of the return: each slip that has
// them is told when the return's totals disagree.
void ChkT1::CheckCreditTotals(int slip) {
    const auto sum = [this](int keyword) { return values(keyword).sum(); };
    // Accepts a null credit and then does nothing, so the result of FindCreditWithBase can be
    // passed straight in.
    const auto compare = [&](const KwDataItem* credit, int base, double expected, int message) {
        if (credit && DiffersByADollar(sum(base), expected))
            Warn(*credit, message);
    };
    // Dividing by the rate gives back the base, and a factor of 4 does so for a credit of a
    // quarter. Before 2015, 150 in 15437 and 250 in 15438 give 1000 + 1000 = 2000. In 2015 the two
    // keywords change places, and from 2016 only 15438 counts and carries the warning.
    const KwDataItem* credit = FindCreditWithBase(slip, 15436, {15437, 15438});
    if (taxYear() < 2015)
        compare(credit, 15436, sum(15437) / 0.15 + 4 * sum(15438), 92);
    else if (taxYear() == 2015)
        compare(credit, 15436, sum(15438) / 0.2 + 4 * sum(15437), 110);
    else if (credit)
        compare(values(15438).in(slip).first(), 15436, sum(15438) / 0.2, 237);

    // For example, 200 in 16310, 150 in 15440 and 100 in 15441 give 1000 + 1000 + 400 = 2400 as
    // the expected base.
    compare(FindCreditWithBase(slip, 15439, {15440, 15441}), 15439,
            sum(16310) / 0.2 + sum(15440) / 0.15 + 4 * sum(15441), 93);
}

void ChkT1::CheckKw15953() {
    // The length is that of the text as stored, so an item with empty text is an error as well.
    for (const KwDataItem& item : values(15953))
        if (item.value.size() < 8)
            AddMessageNode(Report::Error, item, 124);
}

void ChkT1::CheckKw12488() {
    for (const KwDataItem& item : values(12488).withCode(7))
        if (!values(13185).in(item.occurrence).holds(7))
            AddMessageAt(Report::NamedWarning, 13185, item.occurrence, 1, 970);
}

}  // namespace korvan
