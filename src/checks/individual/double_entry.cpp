/*
 * Decides whether a member's values need to be keyed twice, and compares the keyed list with the
 * return. CompareWithDoubleEntry settles the cases without a comparison first, then tests
 * identity, date and postal code, and last the totals of the slips. A value that differs adds its
 * control number to the result; nothing is reported or changed here. The helpers bring keyed text
 * into the form in which the return stores it.
 */
#include "checks/individual/double_entry.h"

#include <algorithm>
#include <cmath>

#include "kernel/store/value_queries.h"
#include "kernel/text/folding.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "records/client/double_entry_list.h"

namespace korvan {
namespace {

constexpr double kTolerance = 5;

// The total of a keyword over the slips of one kind.
double SumKwAmountsWhereCodes(const TaxReturn& taxReturn, int keyword, int slipCode) {
    // Amounts are gathered through the slip's occurrence, so the same keyword on a slip of another
    // kind is left out of the total.
    double total = 0;
    for (const KwDataItem& slip : taxReturn.values(kw::Slip).withCode(slipCode))
        total += taxReturn.values(keyword).in(slip.occurrence).sum();
    return total;
}

bool IsSameDate(std::string_view keyed, std::string_view stored) {
    // Eight characters are taken as day, month and year or month, day and year: 01022003 becomes
    // 01-02-2003. The dash at 4 goes in first, because one at 2 would shift the later position.
    std::string date(keyed);
    if (date.size() == 8)
        date.insert(4, "-").insert(2, "-");
    if (date.size() == 10 && stored.size() == 10) {
        // Takes the separators from the stored date, so 01-02-2003 equals 01/02/2003. The digits
        // must still agree in order.
        date[2] = stored[2];
        date[5] = stored[5];
    }
    return date == stored;
}

std::string TidyPostalCode(std::string_view keyed) {
    // Too short for a whole code. The empty result matches a return that has no code of its own
    // and whose partner has none.
    if (keyed.size() <= 5)
        return {};
    const std::size_t blank = keyed.find(' ');
    // A1B2C3 is split after three characters and A1B 2C3 after its blank; both become A1B 2C3.
    const std::size_t secondHalf = blank == std::string_view::npos ? 3 : blank + 1;
    return std::string(keyed.substr(0, 3)).append(" ").append(Substring(keyed, secondHalf, 3));
}

// A spouse without an address lives at the partner's.
bool IsSamePostalCode(const TaxReturn& taxReturn, std::string_view keyed) {
    const std::string code = TidyPostalCode(keyed);
    const std::string_view own = taxReturn.values(kw::PostalCode).text();
    return EqualsIgnoringCase(code, own) ||
           (own.empty() && EqualsIgnoringCase(code, taxReturn.partner().postalCode));
}

}  // namespace

// A member with no role in the family is judged like a dependant, by age or income. A dependant of
// 17 with a T4 amount needs double entry.
bool NeedsDoubleEntry(const TaxReturn& taxReturn) {
    constexpr int kIncomeKeywords[] = {kw::T4, kw::Slip, kw::Business, 12750, 14367};
    return IsOneOf(GetMemberRole(taxReturn), MemberRole::Head, MemberRole::Spouse) ||
           taxReturn.GetClientAge() >= 18 || std::ranges::any_of(kIncomeKeywords, [&](int keyword) {
               return taxReturn.values(keyword).hasValue();
           });
}

DoubleEntryComparison CompareWithDoubleEntry(const TaxReturn& taxReturn, const DoubleEntryList* list) {
    if (!list || !NeedsDoubleEntry(taxReturn))
        return {};
    // Asked before the comparison, so that an untouched form gives one finding and not a list of
    // mismatches.
    if (!list->AnyHasValue("*"))
        return {.nothingKeyed = true};

    DoubleEntryComparison comparison;
    // Control numbers are added in the order of the calls below, which must therefore follow the
    // order of the form.
    const auto expect = [&](int control, bool same) {
        if (!same)
            comparison.mismatches.push_back(control);
    };
    // Adds up what was keyed under the prefix and compares the sums, not the single slips. A keyed
    // 1204 against 1200 passes, and 1206 does not.
    const auto expectTotal = [&](int control, std::string_view prefix, double total) {
        expect(control, !AmountExceeds(std::abs(list->SumByPrefix(prefix) - total), kTolerance));
    };
    const auto text = [&](int keyword) { return taxReturn.values(keyword).text(); };

    expect(2630, TextToInt(list->value("YR")) == taxReturn.taxYear());
    expect(2628, SinTextToNumber(list->value("SN")) == SinTextToNumber(text(kw::Sin)));
    expect(2634, CompareFoldedN(list->value("LN"), text(kw::LastName)) == 0);
    expect(2636, IsSameDate(list->value("BD"), text(kw::BirthDate)));
    expect(2638, IsSamePostalCode(taxReturn, list->value("PC")));
    expectTotal(2640, "T414_", taxReturn.values(kw::T4).sum());
    expectTotal(2642, "T422_", taxReturn.values(kw::TaxDeducted).sum());
    expectTotal(2644, "T444_", taxReturn.values(kw::UnionDues).sum());
    expectTotal(2646, "TA16_", SumKwAmountsWhereCodes(taxReturn, kw::Pension, slip_code::T4A));
    expectTotal(2648, "TA22_", SumKwAmountsWhereCodes(taxReturn, kw::SlipTaxDeducted, slip_code::T4A));
    // The source of this total changes with tax year 2017; before that it is the sum of 13086 with
    // code 1.
    expectTotal(2650, "TE14_",
                taxReturn.taxYear() > 2016 ? taxReturn.values(kw::EiBenefits).sum()
                                           : taxReturn.values(13086).withCode(1).sum());
    expectTotal(2652, "TE22_", SumKwAmountsWhereCodes(taxReturn, kw::SlipTaxDeducted, slip_code::T4E));
    return comparison;
}

}  // namespace korvan
