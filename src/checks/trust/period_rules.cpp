// Dates against the trust's taxation year.
#include "checks/trust/chk_t3.h"
#include "kernel/store/fiscal_period.h"
#include "kernel/text/dates.h"

namespace korvan {
namespace {

constexpr int kAfterYearEnd = 861;
constexpr int kGraduatedRateEstate = 35;  // a type that lasts three years from the death

}  // namespace

void ChkT3::CheckT3Dates() {
    // Only the last two digits are compared, so a year held as 24 agrees with 2024.
    if (values(kw::TrustYearEnd).hasValue() && values(kw::TrustYearEnd).year() % 100 != taxYear() % 100)
        WarnOn(kw::TrustYearEnd, 831);
    // The period must be worked out before the checks below read period().
    ComputeT3PeriodDates(writableReturn());

    for (const KwDataItem& created : values(kw::TrustCreationDate).filled()) {
        if (created.dayNumber() > period().end)
            Warn(created, kAfterYearEnd);
        // An estate created on 10 May 2020 reaches its limit on 10 May 2023: a period ending on 31
        // December 2023 is reported, one ending on 30 April 2023 is not. A date that yields no
        // expiry skips the rule.
        const std::optional<Date> expiry = AddYearsKeepMonthEnd(SplitDateText(created.value), 3);
        if (taxYear() >= 2016 &&
            values(kw::TrustType).in(created.occurrence).code() == kGraduatedRateEstate && expiry &&
            expiry->dayNumber() < period().end)
            AddMessageNode(Report::NamedError, created, 1183);
    }
    CheckDatesInPeriod();
    CheckYearEnd();
    CheckIncompleteDates(204);
}

void ChkT3::CheckDatesInPeriod() {
    // Runs one test over every item of a keyword and reports each item that fails; items without a
    // date are skipped, so a blank is never taken for an early day.
    const auto report = [&](int keyword, const auto& isWrong, Report type, int message) {
        for (const KwDataItem& item : values(keyword))
            if (const std::string_view date = dateText(item);
                !date.empty() && isWrong(DateTextToDayNumber(date)))
                AddMessageNode(type, item, message);
    };
    // Both limits are exclusive: a day equal to the limit is not reported.
    const auto before = [](int limit) { return [limit](int day) { return day < limit; }; };
    const auto after = [](int limit) { return [limit](int day) { return day > limit; }; };
    const FiscalPeriod year = period();
    int lastCreated = 0;
    for (const KwDataItem& created : values(kw::TrustCreationDate))
        lastCreated = created.dayNumber();

    for (const int keyword : {30009, 30142, 30121, 30343, 30146, 30561, 30342})
        report(
            keyword, [&](int day) { return day < year.start || day > year.end; }, Report::Warning, 1202);
    report(30120, after(year.end), Report::Warning, kAfterYearEnd);
    report(30512, after(year.end), Report::Error, kAfterYearEnd);
    report(30070, after(year.end), Report::Error, kAfterYearEnd);
    // The limit is one day lower here, so a date on the year end itself is already too late: with
    // an end of 1000, day 1000 exceeds 999.
    report(30244, after(year.end - 1), Report::Warning, kAfterYearEnd);
    report(30244, before(lastCreated), Report::Warning, 1203);
    report(30512, before(year.start), Report::Warning, 1154);
    report(30063, before(year.end), Report::Warning, 1134);
    if (taxYear() >= 2015) {
        report(30005, after(year.end - 1), Report::Error, kAfterYearEnd);
        report(30005, before(values(kw::TrustCreationDate).dayNumber()), Report::Error, 119);
    }
}

void ChkT3::CheckYearEnd() {
    const Values events = values(30069);
    if (taxYear() >= 2015)
        for (const KwDataItem& event : events.withCode(2))
            if (const Values date = values(30009).in(event.occurrence);
                date && date.dayNumber() != period().end)
                WarnOfFirst(date, 120);

    // The first test matters because without events both counts are 0 and would agree. With codes
    // 2 and 3 the counts are 1 and 2, so the trust does not pass as ended.
    const bool endedByEvent = events && events.withCode(2, 6).count() == events.count();
    // From 2016 a year end other than 31 December is accepted only for a trust ended by such
    // events or of type 35 or 6.
    if (taxYear() >= 2016 && !endedByEvent && !values(kw::TrustType).holds(kGraduatedRateEstate, 6) &&
        period().end != DateToDayNumber(31, 12, taxYear()))
        WarnOn(kw::TrustYearEnd, 1184);
}

}  // namespace korvan
