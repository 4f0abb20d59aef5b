// Dates against the tax year, against each other and against the member's age.
#include "checks/individual/chk_t1.h"
#include "kernel/text/dates.h"
#include "kernel/text/numbers.h"
#include "platform/utility.h"

namespace korvan {
namespace {

// Also given for a birth date when the age comes out negative.
constexpr int kAfterTaxYear = 935;
constexpr int kNotInTaxYear = 933;
constexpr int kBeforeTaxYear = 934;

constexpr int kLongestFiscalPeriod = 371;  // 53 weeks

// The day number of the date moved on by `years`: 2010-06-15 and 10 give the day number of
// 2020-06-15. If the date cannot be moved, the result is the day number of a default Date, so
// callers get a number in either case.
int DayNumberAfterYears(std::string_view date, int years) {
    return AddYearsKeepMonthEnd(SplitDateText(date), years).value_or(Date{}).dayNumber();
}

}  // namespace

void ChkT1::CheckDateYears(std::initializer_list<int> keywords, bool (*isWrong)(int year, int taxYear),
                           int message) {
    // Compares years alone, not days or months. An item whose date text is empty is passed over,
    // so a missing date gets no message here.
    for (const int keyword : keywords)
        for (const KwDataItem& item : values(keyword).filled())
            if (const std::string_view date = dateText(item);
                !date.empty() && isWrong(SplitDateText(date).year, taxYear()))
                Warn(item, message);
}

void ChkT1::CheckT1Dates() {
    // For tax year 2020, a date in 2021 is reported and one in 2020 or earlier passes.
    CheckDateYears(
        {13622, 12270, 12542, 12164, 12211, 12825}, [](int year, int tax) { return year > tax; },
        kAfterTaxYear);
    CheckDateYears(
        {12690, 13621, 12520, 12899}, [](int year, int tax) { return year != tax; }, kNotInTaxYear);
    CheckDateYears(
        {12216, 12826}, [](int year, int tax) { return year < tax; }, kBeforeTaxYear);
    for (const KwDataItem& date : values(kw::MaritalChangeDate).filled()) {
        // Code 5 of 14551 in the same occurrence moves the expected year on by one. For tax year
        // 2020 the change must then be dated 2021, or message 101 follows; without the code it
        // must be dated 2020.
        const bool nextYear = values(14551).in(date.occurrence).holds(5);
        if (date.year() != taxYear() + (nextYear ? 1 : 0))
            Warn(date, nextYear ? 101 : kNotInTaxYear);
    }
    CheckFiscalPeriods();

    constexpr int kMayBeIncomplete[] = {11022, 12114, 12690};
    CheckIncompleteDates(962, kMayBeIncomplete);
    // Age is the only sign used here: the birth date itself is not compared again.
    if (age_ < 0)
        WarnOn(kw::BirthDate, kAfterTaxYear);
    CheckKw15942();
    // The date in 16025 may fall at most ten years after the start in 16024 of the same
    // occurrence: a start of 2010-06-15 allows up to and including 2020-06-15. A missing start is
    // reported as well, and is tested first so that no limit is worked out from an absent date.
    if (taxYear() > 2014)
        for (const KwDataItem& date : values(16025))
            if (const Values start = values(16024).in(date.occurrence);
                !start || date.dayNumber() > DayNumberAfterYears(start.text(), 10))
                Warn(date, 123);
}

void ChkT1::CheckFiscalPeriods() {
    // Code 1 of 12742 calls for a 13622 beside the business name. An occurrence without a name is
    // left alone.
    for (const KwDataItem& item : values(12742).withCode(1))
        if (const KwDataItem* name = values(kw::BusinessName).in(item.occurrence).first();
            name && !rows(*name, 13622))
            Warn(item, 952);

    // The program version, not the tax year, decides which pair of keywords holds the period's
    // start and end: 12743 and 12520 below 912, otherwise 13622 and 13621.
    const bool early = programVersion() < 912;
    for (const KwDataItem& start : values(early ? 12743 : 13622)) {
        if (const KwDataItem* end = values(early ? 12520 : 13621).in(start.occurrence).first()) {
            // An end on the start date gives 0 and passes. A difference of 371 days still passes
            // and 372 is reported. A negative difference is an error and cannot also count as too
            // long.
            const int days = end->dayNumber() - start.dayNumber();
            if (days < 0)
                AddMessageNode(Report::Error, *end, 951);
            if (days > kLongestFiscalPeriod)
                Warn(*end, 188);
        }
        // Stands outside the test for an end date, so it also runs for a period that has a start
        // alone. The second text of 13623 must not be earlier than the start; an empty one is
        // skipped before it is converted.
        const KwDataItem* other = values(13623).in(start.occurrence).first();
        if (other && !other->secondText.empty() && DateTextToDayNumber(other->secondText) < start.dayNumber())
            Warn(start, 187);
    }
}

void ChkT1::CheckKw15942() {
    const int thisYear = taxYear();
    for (const KwDataItem& date : values(15942)) {
        // The code of 12633 in the same occurrence decides which range of dates is allowed.
        const Values kind = values(12633).in(date.occurrence);
        const int year = date.year();
        // For these codes the date must lie from 18 March 2007 to the end of 2013. DateToDayNumber
        // takes day, month and year in that order.
        if (thisYear <= 2016 && kind.holds(5, 6, 8)) {
            if (year > 2013 || date.dayNumber() < DateToDayNumber(18, 3, 2007))
                Warn(date, 117);
        } else if (kind.holds(10, 11)) {
            // At most one of these two messages is given. Up to tax year 2016 a date of 2013 or
            // earlier gets 118; otherwise a date in or after the tax year gets 122.
            if (thisYear <= 2016 && year <= 2013)
                Warn(date, 118);
            else if (year >= thisYear)
                Warn(date, 122);
        }

        // The tax year itself does not count: for 2020 and 9 years, the years 2011 to 2019 pass.
        const auto isWithinLast = [&](int years) { return year >= thisYear - years && year < thisYear; };
        // Not joined to the tests above, so a date can get two messages. Code 10 with a date in
        // 2020 on a 2020 return gets 122 and then 998.
        if ((kind.holds(9, 10, 11) || (thisYear > 2016 && kind.holds(6))) && !isWithinLast(9))
            Warn(date, 998);
        else if (thisYear > 2016 && kind.holds(14) && !isWithinLast(4))
            Warn(date, 999);
    }
}

void ChkT1::CheckMinorCode() {
    const KernelGlobals& globals = taxReturn().globals();
    if (taxYear() >= 2014 || !(globals.customEdition2 || globals.customEdition6))
        return;
    const KwDataItem* choice = values(12503).withCode(1, 2).first();
    // Age is measured on the day the check runs, not at the end of the tax year. The error
    // therefore goes away once the member has turned 18.
    const LocalTime now = utility().clock().localNow();
    if (choice &&
        DateToDayNumber(now.day, now.month, now.year) < DayNumberAfterYears(values(kw::BirthDate).text(), 18))
        AddMessageNode(Report::Error, *choice, 992);
}

void ChkT1::CheckKw12174() {
    // The year in 1024 is used if it is the tax year. Otherwise 1023 replaces it, provided that
    // 1023 has a value.
    int yearOfMove = values(1024).year();
    if (yearOfMove != taxYear() && values(1023).hasValue())
        yearOfMove = values(1023).year();
    const int residency = values(12174).integer();
    if (residency == 1 && yearOfMove == taxYear())
        WarnOn(12174, 932);
    if (IsOneOf(residency, 1, 5) && values(13945).isBlank())
        WarnOn(13945, 442);
}

void ChkT1::CheckLinkedDates() {
    // Whoever is born on this day turns 18 on the last day of the tax year. For 2020 it is 31
    // December 2002, so a birth on 1 January 2003 is the first to be reported.
    const int lastAdultBirthDay = DateToDayNumber(31, 12, taxYear() - 18);
    for (const KwDataItem& date : values(15338))
        if (values(14367).in(ownerOccurrence(date)).holds(3) && values(15084).under(date.linkId).holds(2) &&
            date.dayNumber() > lastAdultBirthDay)
            Warn(date, 439);

    // Compares an amount with its limit under the same link, and reports it if the limit is
    // missing. With `mayEqual` the comparison must reach 1, so equal amounts pass; without it, 0
    // is enough and equal amounts are reported.
    const auto limitInRow = [&](int keyword, int limit, bool mayEqual, int message) {
        for (const KwDataItem& item : values(keyword).main()) {
            const Values most = values(limit).under(item.linkId);
            if (!most || CompareAmounts(item.amount(), most.amount()) >= (mayEqual ? 1 : 0))
                Warn(item, message);
        }
    };
    // Together these ask that 15773 be below 15772, that 15772 be no more than 16153, and that
    // 16154 be below 16153.
    limitInRow(15772, 16153, true, 786);
    limitInRow(15773, 15772, false, 787);
    limitInRow(16154, 16153, false, 788);

    // A missing answer brings `message` on the item. Code 2 brings that message and also
    // `answerMessage` on the answer itself. Other codes pass.
    const auto needAnswer = [&](int keyword, int answerKeyword, int message, int answerMessage) {
        for (const KwDataItem& item : values(keyword)) {
            const Values answer = values(answerKeyword).in(item.occurrence);
            if (!answer || answer.code() == 2)
                Warn(item, message);
            if (answer.code() == 2)
                WarnOfFirst(answer, answerMessage);
        }
    };
    needAnswer(16924, 16927, 337, 336);
    needAnswer(17126, 17127, 63001, 63002);
    ReportEach(Report::Warning, values(17029), 329);
}

}  // namespace korvan
