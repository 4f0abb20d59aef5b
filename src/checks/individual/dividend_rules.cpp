// Dividends on slips: the taxable amounts and credits against the actual amounts.
#include "checks/individual/chk_t1.h"
#include "kernel/text/numbers.h"

namespace korvan {
namespace {

// Of dividends other than eligible ones. A row holds until the next one's year; the first also before its
// own.
struct DividendRates {
    // Both credits are fractions of the taxable amount, not of the amount paid. With the 2018 row,
    // dividends of 100 give 116 taxable, a credit of 11.64 and a Quebec credit of 7.28.
    int year;
    double grossUp;
    double credit;
    double quebecCredit;
};

// Keep the rows in rising order of year, since OtherRates takes the last one that fits.
constexpr DividendRates kDividendRates[] = {
    {2013, 1.25, 0.133333, 0.08},   {2014, 1.18, 0.110169, 0.0705}, {2016, 1.17, 0.105216, 0.0705},
    {2017, 1.17, 0.105217, 0.0705}, {2018, 1.16, 0.100313, 0.0628}, {2019, 1.15, 0.090301, 0.0555},
    {2020, 1.15, 0.090301, 0.0477}, {2021, 1.15, 0.090301, 0.0401}, {2022, 1.15, 0.090301, 0.0342},
};

// 2015 gets the row of 2014, 2005 the first row and 2023 the last. The `year` in the result is the
// row's, which may differ from the year asked for.
DividendRates OtherRates(int year) {
    DividendRates found = kDividendRates[0];
    for (const DividendRates& rates : kDividendRates)
        if (rates.year <= year)
            found = rates;
    return found;
}

// Quebec's credit rates before 2018, which 16409 and 16410 keep.
constexpr double kFormerEligibleCredit = 0.119;
// Equal to the Quebec rate in the table's rows for 2014 to 2017.
constexpr double kFormerOtherCredit = 0.0705;

// Here the `year` in the result is the one asked for. From 2012 on the federal rates stay the
// same: dividends of 100 give 138 taxable and a credit of 20.73. The Quebec rate is chosen apart
// from them because it changes in other years.
DividendRates EligibleRates(int year) {
    const double quebecCredit = year < 2018    ? kFormerEligibleCredit
                                : year == 2018 ? 0.1186
                                : year == 2019 ? 0.1178
                                               : 0.117;
    // All years up to 2009 share one credit rate; the gross-up alone differs between 2009 and
    // those before.
    if (year <= 2009)
        return {year, year == 2009 ? 1.38 : 1.45, 0.189655, quebecCredit};
    if (year == 2010)
        return {year, 1.44, 0.179739, quebecCredit};
    if (year == 2011)
        return {year, 1.41, 0.164354, quebecCredit};
    return {year, 1.38, 0.150198, quebecCredit};
}

}  // namespace

void ChkT1::CheckDividends() {
    // For these years a taxable amount that is too high is reported and one that is too low is
    // not. OtherRates gives 1.25, so dividends of 100 allow 125 plus the margin of 0.10.
    if (taxYear() <= 2005)
        for (const KwDataItem& item : values(kw::OtherDividends).main())
            if (AmountExceeds(
                    total(kw::TaxableOtherDividends, item.occurrence),
                    OtherRates(taxYear()).grossUp * total(kw::OtherDividends, item.occurrence) + 0.1))
                WarnAt(kw::TaxableOtherDividends, item.occurrence, 757);
    // Which amounts are present is examined whatever the year, although the rule has tests for
    // 2006 to 2010 alone. The amounts themselves are compared from 2007 on.
    for (const KwDataItem& slip : values(kw::Slip)) {
        CheckQuebecDividendsEntered(slip);
        if (taxYear() >= 2007)
            CheckDividendAmounts(slip);
    }
}

// For some years the Quebec slip's amounts could not be worked out from the federal ones.
void ChkT1::CheckQuebecDividendsEntered(const KwDataItem& slip) {
    const auto has = [&](auto... keywords) { return anyIn(slip.occurrence, {keywords...}); };
    // Places the error at the keyword that has no amount, on the slip's own occurrence.
    const auto require = [&](int keyword, int message) {
        AddMessageKwNode(Report::Error, keyword, slip, message);
    };
    const bool eligible = has(kw::EligibleDividends, kw::TaxableEligibleDividends);
    const bool other = has(kw::OtherDividends, kw::TaxableOtherDividends);

    // The branches exclude one another, so a slip gets one message at a time: first for the actual
    // dividends, then for the taxable amount, then for the credit. Residence matters in the first
    // branch alone; once a Quebec amount is present, the others are asked for in other provinces
    // too.
    if (IsOneOf(taxYear(), 2006, 2007)) {
        const bool actual = has(kw::QuebecEligibleDividends, kw::QuebecOtherDividends);
        if (!actual && !has(kw::QuebecTaxableDividends, kw::QuebecDividendCredit)) {
            if (livesInQuebec() &&
                (eligible || other || has(kw::EligibleDividendCredit, kw::OtherDividendCredit)))
                require(kw::QuebecOtherDividends, 51);
        } else if (!actual) {
            require(kw::QuebecEligibleDividends, 50);
        } else if (!has(kw::QuebecTaxableDividends)) {
            require(kw::QuebecTaxableDividends, 50);
        } else if (!has(kw::QuebecDividendCredit)) {
            require(kw::QuebecDividendCredit, 50);
        }
    }
    if (IsOneOf(taxYear(), 2008, 2009, 2010) && livesInQuebec()) {
        // Works both ways. A federal amount without its Quebec counterpart asks for the Quebec
        // one, and a Quebec amount without a federal one asks for the federal one.
        if (eligible != has(kw::QuebecEligibleDividends))
            require(eligible ? kw::QuebecEligibleDividends : kw::EligibleDividends, 51);
        if (other != has(kw::QuebecOtherDividends))
            require(other ? kw::QuebecOtherDividends : kw::OtherDividends, 51);
    }
}

void ChkT1::CheckDividendAmounts(const KwDataItem& slip) {
    const auto has = [&](auto... keywords) { return anyIn(slip.occurrence, {keywords...}); };
    const auto amount = [&](int keyword) { return total(keyword, slip.occurrence); };
    // A keyword that is not on the slip is not compared, so missing amounts bring no message here.
    // Room for another warning is tested last, before the text with both amounts is built.
    const auto compare = [&](int keyword, double expected, int message) {
        if (has(keyword) && DiffersByADollar(amount(keyword), expected) && HasRoomFor(Report::Warning))
            AddMessageKwNode(Report::Warning, keyword, slip, message,
                             FormatAmountAndExpected(amount(keyword), expected));
    };
    const auto compareFederal = [&](int actual, int taxable, int credit, const DividendRates& rates,
                                    int taxableMessage, int creditMessage) {
        // The credit is worked out from the taxable amount entered, if there is one, so that a
        // wrong taxable amount is not reported a second time through the credit. For eligible
        // dividends in 2020, an entered 150 gives an expected credit of 22.53 even if the
        // dividends of 100 call for 138. A credit that stands alone is compared with 0.
        const double grossedUp = rates.grossUp * amount(actual);
        if (has(actual))
            compare(taxable, grossedUp, taxableMessage);
        compare(credit, rates.credit * (has(taxable) ? amount(taxable) : grossedUp), creditMessage);
    };

    const DividendRates eligible = EligibleRates(taxYear());
    const DividendRates other = OtherRates(taxYear());
    compareFederal(kw::EligibleDividends, kw::TaxableEligibleDividends, kw::EligibleDividendCredit, eligible,
                   62, 63);
    compareFederal(kw::OtherDividends, kw::TaxableOtherDividends, kw::OtherDividendCredit, other, 64, 65);

    // The federal amounts stand in where the Quebec slip gives none.
    const auto taxableEligible = [&](bool own) {
        // With `own` the Quebec amount is used even if it is 0; the caller decides this from what
        // is present on the slip.
        return eligible.grossUp * amount(own ? kw::QuebecEligibleDividends : kw::EligibleDividends);
    };
    const auto taxableOther = [&](bool own) {
        return other.grossUp * amount(own ? kw::QuebecOtherDividends : kw::OtherDividends);
    };
    // An amount in 16409 or 16410 also shows that the slip gives Quebec figures. The federal
    // amount then does not stand in; otherwise it would be added to the former amounts in the sum
    // below.
    const double currentEligible = taxableEligible(has(kw::QuebecEligibleDividends, 16409));
    const double currentOther = taxableOther(has(kw::QuebecOtherDividends, 16410));
    const double formerEligible = eligible.grossUp * amount(16409);
    const double formerOther = other.grossUp * amount(16410);
    compare(kw::QuebecTaxableDividends, currentEligible + currentOther + formerEligible + formerOther, 66);

    // From 2018 the current and former amounts carry different rates. In 2018, current eligible
    // dividends of 100 and 50 in 16409 give 138 at 0.1186 plus 69 at 0.119, or 24.58.
    const double credit = taxYear() < 2018
                              ? taxableEligible(has(kw::QuebecEligibleDividends)) * eligible.quebecCredit +
                                    taxableOther(has(kw::QuebecOtherDividends)) * other.quebecCredit
                              : currentEligible * eligible.quebecCredit + currentOther * other.quebecCredit +
                                    formerEligible * kFormerEligibleCredit + formerOther * kFormerOtherCredit;
    compare(kw::QuebecDividendCredit, credit, 67);
}

}  // namespace korvan
