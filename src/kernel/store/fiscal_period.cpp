/*
 * Turns a return's year-end value into its fiscal period and stores that, as day numbers, in
 * taxReturn.period. The year end must be in the store before one of these functions runs, and a
 * later change to it needs another call.
 */
#include "kernel/store/fiscal_period.h"

#include "kernel/store/tax_return.h"
#include "kernel/text/dates.h"

namespace korvan {
namespace {

constexpr int kLongestCorporationYear = 53 * 7;

FiscalPeriod TwelveMonthsUpTo(const Values& yearEnd, int taxYear) {
    const Date end = yearEnd.integer() != 0 ? SplitDateText(yearEnd.text()) : Date{31, 12, taxYear};
    // When PeriodStartFromEnd gives nothing, the period shrinks to its last day.
    return {.start = PeriodStartFromEnd(end).value_or(end).dayNumber(), .end = end.dayNumber()};
}

}  // namespace

void ComputeT2PeriodDates(TaxReturn& taxReturn) {
    const int end = taxReturn.values(kw::YearEnd).dayNumber();
    taxReturn.period = {.start = end - kLongestCorporationYear, .end = end};
}

void ComputeT3PeriodDates(TaxReturn& taxReturn) {
    FiscalPeriod period = TwelveMonthsUpTo(taxReturn.values(kw::TrustYearEnd), taxReturn.taxYear());
    // Each hit raises the start, so the latest date strictly inside the period wins, in whatever
    // order the dates come.
    for (const int keyword : {30040, 30512})
        for (const KwDataItem& date : taxReturn.values(keyword))
            if (date.dayNumber() > period.start && date.dayNumber() < period.end)
                period.start = date.dayNumber();
    taxReturn.period = period;
}

void ComputeT5013PeriodDates(TaxReturn& taxReturn) {
    taxReturn.period = TwelveMonthsUpTo(taxReturn.values(kw::YearEnd), taxReturn.taxYear());
}

}  // namespace korvan
