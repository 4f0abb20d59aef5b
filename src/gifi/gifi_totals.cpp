/*
 * Works out the totals of a set of statements from their components and writes them back into the
 * table. A total that was entered keeps its amount and is only compared with the sum. Control runs
 * from the income statements to the summary over them and then to the balance sheets, because each
 * stage reads what the one before has written. Within a statement the code lists set the order for
 * the same reason.
 */
#include "gifi/gifi_totals.h"

#include <algorithm>
#include <cstdlib>

#include "gifi/gifi_codes.h"
#include "kernel/store/values.h"

namespace korvan {
namespace {

// In the order of evaluation: a total may use those before it.
constexpr int kCorporationBalanceSheet[] = {1599, 2008, 2009, 2178, 2179, 2589, 2599, 3139,
                                            3450, 3499, 3680, 3849, 3600, 3620, 3640};
constexpr int kPartnershipBalanceSheetBefore2015[] = {1599, 2008, 2009, 2178, 2179, 2589, 2599, 3139,
                                                      3450, 3499, 3680, 3849, 3600, 3630, 3650};
// From 2015 the income enters at 3545 instead of 3680, and 3600 is no longer a total.
constexpr int kPartnershipBalanceSheet[] = {1599, 2008, 2009, 2178, 2179, 2589, 2599, 3139,
                                            3450, 3499, 3545, 3550, 3560, 3571, 3575, 3585};
constexpr int kIncomeStatement[] = {8089, 8299, 8518, 8519, 9367, 9368, 9369,
                                    9659, 9898, 9899, 9970, 9998, 9999};
// What the summary adds up over the income statements.
constexpr int kCombinedCodes[] = {9970, 9975, 9976, 9980, 9985, 9990, 9995, 9998, 9999};

constexpr int kIncomeInRetainedEarnings = 3680;
constexpr int kIncomeInPartnersCapital = 3545;
constexpr int kIncomeBeforeTaxes = 9970;
constexpr int kNetIncome = 9999;

// An opening balance sheet has no income of its own to bring in.
constexpr GifiKey kOpeningIncome{schedule::OpeningBalanceSheet, kIncomeInRetainedEarnings};

}  // namespace

// A partnership's opening sheet does not count as one, and ComputeGifiTotals leaves it alone.
bool GifiTotals::isBalanceSheet(int schedule) const {
    return schedule == schedule::BalanceSheet ||
           (schedule == schedule::OpeningBalanceSheet && !isPartnership());
}

std::span<const int> GifiTotals::balanceSheetTotals() const {
    if (!isPartnership())
        return kCorporationBalanceSheet;
    if (taxYear_ < 2015)
        return kPartnershipBalanceSheetBefore2015;
    return kPartnershipBalanceSheet;
}

bool GifiTotals::IsGifiTotalCode(int code, int schedule) const {
    if (isBalanceSheet(schedule))
        return IsInIntList(code, balanceSheetTotals()) && GifiKey{schedule, code} != kOpeningIncome;
    // 9975 is a total in the summary but a plain item in an income statement. kAnySchedule accepts
    // the codes of both statement lists, without those that only the summary adds up.
    return IsInIntList(code, kIncomeStatement) ||
           (schedule == kAnySchedule && IsInIntList(code, balanceSheetTotals())) ||
           (schedule == schedule::Summary && IsInIntList(code, kCombinedCodes));
}

// A mandatory total is kept even when it is zero.
bool GifiTotals::IsMandatory(const GifiTable& table, GifiKey total) const {
    // A component counts once it is in the table, even with a zero amount. A negative code marks a
    // component to subtract, hence the std::abs.
    const auto hasComponentOf = [&](std::initializer_list<int> totals) {
        for (const int code : totals)
            for (const int component : GetGifiTotalComponents(type_, code))
                if (table.Find({total.schedule, std::abs(component)}))
                    return true;
        return false;
    };
    if (IsOneOf(total.code, 9659, 9898))
        return hasComponentOf({9659, 9898});
    // This pair is also kept when neither pair has a component, so that no income statement ends
    // up without one of them.
    if (IsOneOf(total.code, 8299, 9368))
        return hasComponentOf({8299, 9368, 8518, 8089, 9367}) || !hasComponentOf({9659, 9898});
    return IsOneOf(total.code, 2599, 3499, 3849, 3620, 3630, 3575) || (total.code == 3600 && isPartnership());
}

Cents GifiTotals::SumComponents(const GifiTable& table, GifiKey total) const {
    const bool fromIncome = IsOneOf(total.code, kIncomeInRetainedEarnings, kIncomeInPartnersCapital);
    Cents sum = 0;
    for (const int component : GetGifiTotalComponents(type_, total.code)) {
        GifiKey key{fromIncome ? schedule::Summary : total.schedule, std::abs(component)};
        // Without a summary figure the first income statement supplies it; if that has none
        // either, the amount is 0.
        if (fromIncome && !table.Find(key))
            key.schedule = schedule::FirstIncome;
        // Rounding comes before adding, so that a total agrees with its components as shown: in
        // whole units 10.50 and 20.50 give 11 + 21 = 32, not 31.
        const Cents amount = Round(table.amount(key));
        // A contra amount may come with or without its minus: when it is to be subtracted, both
        // 500 and -500 add -500. For any other code -500 then adds 500.
        const bool signedAlready = amount < 0 && IsGifiContraCode(type_, key.code);
        sum += component < 0 && !signedAlready ? -amount : amount;
    }
    return sum;
}

std::vector<GifiKey> GifiTotals::VerifyGifiTotals(GifiTable& table, int schedule) const {
    std::vector<GifiKey> differences;
    // A statement without items gets no totals, or the mandatory ones would bring it into being.
    if (!table.HasSchedule(schedule))
        return differences;

    // Rounding every component can put an honest whole-unit total off by one.
    const Cents tolerance = keepsCents() ? 0 : kCentsInUnit;
    for (const int code : isBalanceSheet(schedule) ? balanceSheetTotals() : kIncomeStatement) {
        const GifiKey total{schedule, code};
        if (total == kOpeningIncome)
            continue;
        const Cents sum = SumComponents(table, total);
        // Later totals build on the entered amount, even when it is reported here. In whole units
        // 101 against a sum of 100 passes, and 102 does not.
        if (table.isEntered(total)) {
            if (std::abs(Round(table.amount(total)) - sum) > tolerance)
                differences.push_back(total);
        } else if (sum != 0 || table.Find(total) || IsMandatory(table, total)) {
            // A zero sum also has to replace a total that is already there, or the old amount
            // would stay.
            table.SetAmount(total, sum);
        }
    }
    return differences;
}

void GifiTotals::ComputeSummary(GifiTable& table) const {
    // Entered summary amounts are kept but not compared here, so they yield no differences.
    const auto setUnlessEntered = [&](int code, Cents amount) {
        if (!table.isEntered({schedule::Summary, code}))
            table.SetAmount({schedule::Summary, code}, amount);
    };
    const bool severalStatements = std::ranges::any_of(table.items(), [](const GifiItem& item) {
        return item.key.schedule >= schedule::SecondIncome && item.key.schedule <= schedule::LastIncome;
    });
    if (severalStatements) {
        for (const int code : kCombinedCodes) {
            Cents sum = 0;
            for (int income = schedule::FirstIncome; income <= schedule::LastIncome; ++income)
                sum += Round(table.amount({income, code}));
            setUnlessEntered(code, sum);
        }
    } else if (table.HasSchedule(schedule::Summary)) {
        // Without further income statements, an existing summary gets its 9999 from its own items.
        // A missing one is not created; SumComponents then reads the first income statement.
        setUnlessEntered(kNetIncome, SumComponents(table, {schedule::Summary, kNetIncome}));
        setUnlessEntered(kIncomeBeforeTaxes, 0);
    }
}

std::vector<GifiKey> GifiTotals::ComputeGifiTotals(GifiTable& table) const {
    std::vector<GifiKey> differences;
    const auto verify = [&](int schedule) {
        std::ranges::copy(VerifyGifiTotals(table, schedule), std::back_inserter(differences));
    };
    for (int income = schedule::FirstIncome; income <= schedule::LastIncome; ++income)
        verify(income);
    ComputeSummary(table);
    // The balance sheets come last, since they take in the net income.
    verify(schedule::BalanceSheet);
    if (!isPartnership())
        verify(schedule::OpeningBalanceSheet);
    return differences;
}

void GifiTotals::RemoveGifiTotalItems(GifiTable& table) const {
    // A total with a note stays too, or the note would lose its place.
    table.DeleteItems([this](const GifiItem& item) {
        // The item's own statement decides: on a corporation's balance sheet 3680 is a total, on
        // the opening one it is a plain item and stays.
        return !item.userEntered && item.noteNumber == 0 && IsGifiTotalCode(item.key.code, item.key.schedule);
    });
}

}  // namespace korvan
