// Dates are stored as "dd-mm-yyyy" and compared as day numbers, where 1 January 1852 is day 1 and 0 means
// "no date". Day numbers take every fourth year for a leap year, 1900 included; typed dates are Gregorian.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace korvan {

struct LocalTime;

// The three numbers as they were found; a day or month of 0 stands for "not given".
struct Date {
    int day = 0;
    int month = 0;
    int year = 0;

    // 0 before 1852 or for a month outside 1-12. Day 0 counts as day 1.
    int dayNumber() const;
    bool operator==(const Date&) const = default;
};

// The first three numbers of a text that begins with its day, whatever separates them; 0 where missing.
Date SplitDateText(std::string_view text);
std::string FormatDate(Date date);

int DateToDayNumber(int day, int month, int year);
int DateTextToDayNumber(std::string_view text);
// All zeros for a day number below 1.
Date DayNumberToDate(int dayNumber);

bool IsLeapYear(int year);
// 31 for a month outside 1-12.
int DaysInMonth(int month, int year);

// These two give nothing for a day outside 1-31, a month outside 1-12 or a year below 1.
std::optional<Date> AddYearsKeepMonthEnd(Date date, int years);
// The first day of the twelve months that end on the date.
std::optional<Date> PeriodStartFromEnd(Date end);

// The local date of a moment read from the platform's clock; all zeros when it has none.
Date LocalDate(std::time_t time);
Date DateOf(const LocalTime& time);
int TodayDayNumber(std::time_t now);
// Ten asterisks for a time that has no date.
std::string FormatTimeAsDate(std::time_t time);

// Which parts of a typed date may be left at zero.
enum class ZeroParts { None, Day, DayAndMonth };

struct DateInput {
    static constexpr int kBadDay = 1;
    static constexpr int kBadMonth = 4;

    std::string text;       // "dd-mm-yyyy" or empty when accepted
    int errorPosition = 0;  // 1-based position of the fault in `text`; 0 when accepted

    explicit operator bool() const { return errorPosition == 0; }
};

// Reads a date as a preparer types it: "150320", "1/2/24", "01-02-yyyy". The tax year fills the year
// placeholder and decides the century of a two-digit year.
[[nodiscard]] DateInput NormaliseDateInput(std::string_view typed, int taxYear,
                                           ZeroParts allowed = ZeroParts::None);

// The text without what is left of the "dd-mm-yyyy" or "jj-mm-aaaa" prompt at its start: what was typed.
[[nodiscard]] std::string WithoutDatePrompt(std::string_view text);

// True for "hh:mm", "hh:mm:ss" and a blank text.
[[nodiscard]] bool CheckTimeText(std::string_view text);

}  // namespace korvan
