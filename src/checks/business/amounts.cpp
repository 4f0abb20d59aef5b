// Amounts that may not be negative, pass a limit or disagree with each other.
#include <cmath>

#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

// The test reads the stored text, not a parsed number, so "-0" counts as negative too.
bool IsNegative(const KwDataItem& item) {
    return item.value.starts_with('-');
}

}  // namespace

// Codes 64 and 79 are parts of the meals and entertainment.
void ChkBusiness::CheckKw27062Limits() {
    constexpr int kMeals = 45;
    // Only the first addition with code 64 or 79 is judged. Its code and occurrence then choose
    // the amounts to add up, so several additions with the same code in one occurrence count
    // together against code 45.
    const KwDataItem* part = values(kw::Addition).withCode(64, 79).first();
    if (!part)
        return;
    const Values additions = values(kw::Addition).in(part->occurrence);
    if (!AmountExceeds(additions.withCode(part->code()).sum(), additions.withCode(kMeals).sum()))
        return;
    // Message 1133 is for a return with no code 45 at all. Otherwise the code of the part picks
    // between 1132 and 1157.
    if (values(kw::Addition).holds(kMeals))
        AddMessageNode(Report::Warning, *part, part->code() == 64 ? 1132 : 1157);
    else
        AddMessageNode(Report::Warning, *part, 1133);
}

// Runs the shared rule first, then two rules of its own that depend on the year. The call must
// name ChkBusiness, because the plain name would call this method again without end.
void ChkT2::CheckKw27062Limits() {
    ChkBusiness::CheckKw27062Limits();
    if (taxYear() == 2006 && programVersion() >= 2000)
        for (const int keyword : {27718, 27719})
            ReportEach(values(keyword).withCode(999), Report::NamedWarning, kObsoleteCode);
    if (taxYear() >= 2018)
        for (const KwDataItem& income : values(kw::NetIncome))
            if (Contains(income.value, "^") && values(kw::Deduction).in(income.occurrence).holds(131))
                AddMessageNode(Report::Warning, income, 777);
}

// A keyword whose dictionary minimum is below zero is passed over, so listing one here has no
// effect until its limits change.
void ChkBusiness::CheckNotNegative(Keywords keywords) {
    for (const int keyword : keywords)
        if (taxReturn().dictionary().limits(taxReturn().address(keyword).kwIndex).minimum >= 0)
            ReportEachIf(values(keyword), IsNegative, Report::Missing, 1051);
}

void ChkT5013::CheckNegativeAmounts() {
    CheckNotNegative({22065, kw::Addition, kw::Deduction, 22345});
}

void ChkT2::CheckNegativeAmounts() {
    CheckNotNegative({22065, kw::Addition, kw::Deduction, 20662, 22345});
    if (taxYear() < 2014)
        return;

    // With the return above and the year test in the loop, these rows are judged for 2014 and 2015
    // only. A 28605 in the occurrence exempts the row.
    for (const KwDataItem& row : values(28364).withCode(1, 2)) {
        const KwDataItem* first = values(27352).in(row.occurrence).first();
        if (taxYear() > 2015 || !first || has(28605, row.occurrence))
            continue;
        // The owner test ties a value to this row: it must hang under a 28365 of the same
        // occurrence. Negative values under other owners are left alone.
        const auto faulty = [&](const KwDataItem& item) {
            return ownerKeyword(item) == 28365 && ownerOccurrence(item) == row.occurrence && IsNegative(item);
        };
        ReportEachIf(values(27352).from(*first), faulty, Report::Warning, 113);
    }

    // The bound itself passes: 4 is reported, 5 is not.
    const auto belowFive = [](const KwDataItem& item) { return item.integer() < 5; };
    for (const KwDataItem& row : values(28340).withCode(3, 4))
        if (const KwDataItem* first = values(28573).in(row.occurrence).first())
            ReportEachIf(values(28573).from(*first), belowFive, Report::Missing, 418);

    for (const KwDataItem& row : values(27096)) {
        for (const int keyword : {27107, 27108, 27121, 27122}) {
            const KwDataItem* item = values(keyword).in(row.occurrence).first();
            // The number checked is in the second text, and six digits are the most it may have:
            // 999999 passes, 1000000 is reported. Only the first value of each keyword in the
            // occurrence is looked at.
            if (item && TextToInt(item->secondText) > 999999)
                AddMessageNode(Report::Missing, *item, 127);
        }
    }
}

// The clash of 20940 with 22130 is tested for every row, whatever its code. After that the code
// decides which companions the occurrence needs, and code 4 has enough rules for a method of its
// own.
void ChkT2::CheckKw20890Rows() {
    for (const KwDataItem& row : values(20890)) {
        const int occurrence = row.occurrence;
        if (has(20940, occurrence) && has(22130, occurrence))
            AddMessageAt(Report::Warning, 22130, occurrence, 1, 963);
        if (row.code() == 3)
            RequireIn(occurrence, 20945, Report::Warning, 852);
        else if (row.code() == 4)
            CheckKw20890Code4(occurrence);
        else if (row.code() == 5)
            RequireIn(occurrence, 22145, Report::Warning, 1024);
    }
}

// Dividends from a payer that received a refund for paying them.
void ChkT2::CheckKw20890Code4(int occurrence) {
    RequireIn(occurrence, 22160, Report::Error, 854);
    const double paid = values(22160).in(occurrence).sum();
    const Values dividends = values(22140).in(occurrence);
    // From 2021 the sum is taken with 10 excepted; for earlier years all the dividends count.
    const double received =
        taxYear() >= 2021 ? SumKwLineAmountsExcept(dividends, std::array{10}) : dividends.sum();
    if (AmountExceeds(received, paid))
        AddMessageAt(Report::Warning, 22140, occurrence, 1, 889);

    const Values refund = values(22150).in(occurrence);
    const double refundRate = taxYear() >= 2017 ? 0.383333333334 : 0.333333333334;
    // The extra 0.1 on the amount paid absorbs rounding. With 1000 paid in 2018 the limit is
    // 1000.1 * 0.383333333334, about 383.372, so a refund of 383.37 passes and 383.38 is reported.
    // In 2016 the limit is about 333.367.
    if (refund && refund.sum() > (paid + 0.1) * refundRate)
        AddMessageAt(Report::Warning, 22150, occurrence, 1, taxYear() >= 2017 ? 780 : 890);
    RequireIn(occurrence, 22150, Report::NamedWarning, 853);
    RequireIn(occurrence, 22145, Report::Warning, 1024);
    if (taxYear() >= 2021)
        RequireIn(occurrence, 22566, Report::NamedWarning, 853);
}

// A reserve may not pass the gain, whether that was entered or follows from the proceeds.
void ChkT2::CheckKw22330NotAboveBase() {
    // The members hold keyword numbers, not amounts, so that one check serves both sets of
    // keywords below.
    struct Sale {
        int reserve, gain, proceeds, cost, outlays;
    };
    const auto check = [this](int occurrence, Sale sale) {
        const auto sum = [&](int keyword) { return values(keyword).in(occurrence).sum(); };
        double gain = sum(sale.gain);
        // An entered gain is used as it stands, even if it is zero. Without one it is worked out:
        // proceeds of 1000, cost of 600 and outlays of 50 give 350, and a reserve of 400 is then
        // reported.
        if (!has(sale.gain, occurrence)) {
            RequireIn(occurrence, sale.proceeds, Report::Error, 840);
            gain = sum(sale.proceeds) - sum(sale.cost) - sum(sale.outlays);
        }
        if (AmountExceeds(sum(sale.reserve), gain))
            AddMessageAt(Report::Warning, sale.reserve, occurrence, 1, 844);
    };
    // Returns up to 2007 are checked against this older set of keywords as well as the one below.
    if (taxYear() <= 2007)
        for (const KwDataItem& item : values(26764))
            check(item.occurrence,
                  {.reserve = 26764, .gain = 26771, .proceeds = 26761, .cost = 26762, .outlays = 26763});
    for (const KwDataItem& item : values(22330)) {
        // The cost is read from 24175 if the occurrence has it, and from 24160 otherwise. The two
        // are never added together.
        const int cost = has(24175, item.occurrence) ? 24175 : 24160;
        check(item.occurrence,
              {.reserve = 22330, .gain = 24200, .proceeds = 24170, .cost = cost, .outlays = 24180});
    }
}

void ChkT2::CheckKw21390Totals() {
    constexpr double kRounding = 0.5;
    for (const KwDataItem& row : values(21390)) {
        const int occurrence = row.occurrence;
        const auto sum = [&](int keyword) { return values(keyword).in(occurrence).sum(); };
        RequireIn(occurrence, 21420, Report::Error, 882);
        // The same total bounds 21450 and 21430 separately, and then the two of them together.
        const double available = sum(21440) + sum(27083) + sum(21420) + sum(21421);
        if (AmountExceeds(sum(21450), available + kRounding))
            AddMessageAt(Report::Error, 21450, occurrence, 1, 883);
        if (AmountExceeds(sum(21430), available + kRounding))
            AddMessageAt(Report::Error, 21430, occurrence, 1, 884);
        // Whatever 21430 leaves of the available amount should equal 21450, in either direction.
        // With 1000 available and 300 in 21430, 700 is expected, so 710 is reported. Both must be
        // present, or a missing entry would show up as a difference.
        if (has(21430, occurrence) && has(21450, occurrence) &&
            AmountExceeds(std::abs(sum(21450) - (available - sum(21430))), kRounding))
            AddMessageAt(Report::Warning, 21450, occurrence, 1, 885);
    }
}

void ChkT2::CheckKw24150Companions() {
    for (const KwDataItem& row : values(24150)) {
        const int occurrence = row.occurrence;
        if (const Values proceeds = values(24170).in(occurrence)) {
            // Code 2 on the proceeds asks for 24175, and any other code for 24160.
            RequireIn(occurrence, proceeds.code() == 2 ? 24175 : 24160, Report::Warning, 746);
            RequireIn(occurrence, 22250, Report::Warning, 1026);
        }
        if (has(24200, occurrence))
            RequireIn(occurrence, 22250, Report::Warning, 1026);
    }
}

// Rows with codes outside 1 to 10 are exempt. For the rest, proceeds with code 2 need a 24175 in
// the same occurrence.
void ChkT5013::CheckKw24150Code2() {
    for (const KwDataItem& row : values(24150))
        if (row.code() >= 1 && row.code() <= 10 && !has(24175, row.occurrence) &&
            values(24170).in(row.occurrence).code() == 2)
            AddMessageAt(Report::Warning, 24175, row.occurrence, 0, 1192);
}

void ChkT2::CheckKw25270PercentTotal() {
    // Both keywords are added over the whole return, not by occurrence: 60 in one and 45 in the
    // other make 105 and are reported. The small excess over 100 allows for fractions that don't
    // add up exactly. The finding goes to 25270 if occurrence 1 has it, otherwise to 23152.
    if (taxYear() < 2022 && AmountExceeds(values(25270).sum() + values(23152).sum(), 100.001))
        AddMessageKw(Report::Error, has(25270, 1) ? 25270 : 23152, 941);
}

void ChkT2::CheckKw22430NotAboveKw22410() {
    // Signs are dropped after summing, so -500 in 22430 is too large beside 300 in 22410. The
    // answer depends on the occurrence alone, so all 22430 values in a faulty occurrence are
    // reported.
    const auto tooLarge = [this](const KwDataItem& item) {
        return AmountExceeds(std::abs(values(22430).in(item.occurrence).sum()),
                             std::abs(values(22410).in(item.occurrence).sum()));
    };
    ReportEachIf(values(22430), tooLarge, Report::Error, 834);
}

void ChkT2::CheckKw27424Totals() {
    const KwDataItem* charity = values(kw::ShortFormFiler).withCode(2).first();
    if (taxYear() < 2016 || !charity)
        return;
    // Compares a sum with the 27477 total of the given code. When there are no amounts there is no
    // value to carry the finding, so it falls back to the item passed in.
    const auto compare = [this](const Values& amounts, int totalCode, const KwDataItem& fallback,
                                int message) {
        if (!AmountsEqual(amounts.sum(), values(27477).withCode(totalCode).sum()))
            AddMessageNode(Report::Warning, amounts ? *amounts.first() : fallback, message);
    };
    compare(values(27455).withCode(19), 1, *charity, 1045);
    compare(values(27455).withCode(21), 5, *charity, 1046);
    // The third comparison is made only if the answer beside the filer entry has code 1. That
    // answer also serves as the fallback.
    if (const Values answer = values(27439).in(charity->occurrence); answer.code() == 1)
        compare(values(28088).withCode(2), 6, *answer.first(), 1047);
}

void ChkT2::CheckKw28629Pairs() {
    if (taxYear() < 2015)
        return;
    for (const KwDataItem& row : values(27778)) {
        // An amount of -1 stands for "not known".
        const auto lastKnown = [&](int code) {
            const KwDataItem* last = nullptr;
            // The last row with the code decides. An amount of 100 followed by -1 leaves null,
            // while -1 followed by 100 leaves the 100.
            for (const KwDataItem& item : rows(28629, row).withCode(code))
                last = AmountsEqual(item.amount(), -1) ? nullptr : &item;
            return last;
        };
        const KwDataItem* first = lastKnown(1);
        const KwDataItem* second = lastKnown(2);
        // A pair is compared only if both sides are known. A first amount of 300 over a second of
        // 200 is reported on the second.
        if (first && second && AmountExceeds(first->amount(), second->amount()))
            AddMessageNode(Report::Problem, *second, 434);
    }
}

}  // namespace korvan
