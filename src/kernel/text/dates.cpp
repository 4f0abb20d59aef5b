/*
 * Converts dates between typed text, three numbers and a running day number, and checks typed
 * dates and times. Two leap-year rules live side by side: dayNumber and DayNumberToDate are
 * inverses that must change together, while typed dates and shifts by years go through DaysInMonth
 * and IsLeapYear. Typed text is first rewritten into a common shape, in a fixed order, and then
 * read as three numbers.
 */
#include "kernel/text/dates.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <numeric>

#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/utility.h"

namespace korvan {
namespace {

constexpr int kFirstYear = 1852;
constexpr int kLastTypedYear = 2099;
constexpr int kFebruary = 2;
constexpr std::array kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsMonth(int month) {
    return month >= 1 && month <= 12;
}

bool CanShift(Date date) {
    return date.day >= 1 && date.day <= 31 && IsMonth(date.month) && date.year > 0;
}

// From the number after the one that the text begins with.
std::string_view NextNumber(std::string_view text) {
    return Substring(text, text.find_first_of(kDigits, LeadingDigits(text).size()));
}

// A digit alone in the two columns of the day or the month gets its leading zero.
void FillColumn(std::string& text, std::size_t column) {
    // Turns "1d-mm-yyyy" into "01-mm-yyyy". A digit two places on means that the text does not
    // follow the prompt's columns, as in "1/2/24", and it is left alone.
    if (text.size() > column + 1 && IsDigit(text[column]) && !IsDigit(text[column + 1]) &&
        !IsDigit(CharAt(text, column + 2))) {
        text[column + 1] = text[column];
        text[column] = '0';
    }
}

// Deals with what is left of the field's "dd-mm-yyyy" or "jj-mm-aaaa" prompt.
void ResolveYearPlaceholder(std::string& text, int taxYear) {
    if (text.size() != 10)
        return;
    const std::string year = text.substr(6);
    if (EqualsIgnoringCase(year, "yyyy") || EqualsIgnoringCase(year, "aaaa")) {
        if (IsAllDigits(text.substr(0, 2) + text.substr(3, 2)) && taxYear > 1998)
            text.replace(6, 4, std::to_string(taxYear));
    } else if ((year.ends_with("yy") || year.ends_with("aa")) && IsAllDigits(year.substr(0, 2))) {
        // "01-02-24yy" becomes "01-02-24", and FullYear later finds the century.
        text.resize(8);
    }
}

void SeparateBareDigits(std::string& text) {
    if (!IsAllDigits(text))
        return;
    // "2024" becomes "00 00 2024", which passes later if the caller allows ZeroParts::DayAndMonth.
    // In the other branch "150320" becomes "15 03 20"; inserting at 4 first leaves position 2
    // where it was.
    if (text.size() == 4 && TextToInt(text) >= 1932 && TextToInt(text) <= 2049)
        text.insert(0, "00 00 ");
    else if (text.size() == 6 || text.size() == 8)
        text.insert(4, " ").insert(2, " ");
}

struct TypedNumber {
    std::size_t start;
    std::string_view digits;

    std::size_t afterSeparator() const { return start + digits.size() + 1; }
};

TypedNumber NumberFrom(std::string_view text, std::size_t position) {
    // The position may lie past the end of the text; the minimum then gives its size, so substr
    // cannot throw and the digits are empty.
    const std::size_t start = std::min(text.find_first_not_of(' ', position), text.size());
    return {start, LeadingDigits(text.substr(start))};
}

std::optional<int> FullYear(std::string_view digits, int taxYear) {
    int year = TextToInt(digits);
    if ((digits.size() != 2 && digits.size() != 4) || (year == 0 && taxYear < 1999))
        return std::nullopt;
    // For tax year 2024 the limit is 24 + 5, so "29" gives 2029 and "30" gives 1930. Four digits
    // below 100, as "0024", get a century too.
    if (year < 100)
        year += taxYear < 2000 || year > taxYear % 100 + 5 ? 1900 : 2000;
    if (year < kFirstYear || year > kLastTypedYear)
        return std::nullopt;
    return year;
}

}  // namespace

int Date::dayNumber() const {
    if (year < kFirstYear || !IsMonth(month))
        return 0;
    std::int64_t days = std::accumulate(kMonthLengths.begin(), kMonthLengths.begin() + (month - 1),
                                        std::int64_t{day == 0 ? 1 : day});
    // Each block of four years opens with its leap year; count that block's leap day once it has passed.
    if (year % 4 != 0 || (days >= 60 && month != kFebruary))
        ++days;
    // The completed blocks add their leap days through years / 4. 29 February 1852 is 31 + 29 =
    // 60; 1 March is 31 + 28 + 1 = 60, which the step above lifts to 61. The sum is made in 64
    // bits and clamped, so a huge year cannot overflow the int.
    const std::int64_t years = year - kFirstYear;
    return static_cast<int>(
        std::clamp<std::int64_t>(years * 365 + years / 4 + days, 0, std::numeric_limits<int>::max()));
}

Date SplitDateText(std::string_view text) {
    const std::string_view day = TrimLeadingBlanks(text);
    const std::string_view month = NextNumber(day);
    return {TextToInt(day), TextToInt(month), TextToInt(NextNumber(month).substr(0, 4))};
}

std::string FormatDate(Date date) {
    return fmt::format("{:02}-{:02}-{}", date.day, date.month, date.year);
}

int DateToDayNumber(int day, int month, int year) {
    return Date{day, month, year}.dayNumber();
}

int DateTextToDayNumber(std::string_view text) {
    return SplitDateText(text).dayNumber();
}

Date DayNumberToDate(int dayNumber) {
    constexpr int kDaysInFourYears = 4 * 365 + 1;
    if (dayNumber < 1)
        return {};
    // Starts from the day's place in its four-year block, as if January had that many days, and
    // then takes off month lengths until the day fits. Day number 367 begins as day 367 of January
    // 1852 and ends as 1 January 1853.
    Date date{.day = (dayNumber - 1) % kDaysInFourYears + 1,
              .month = 1,
              .year = kFirstYear + (dayNumber - 1) / kDaysInFourYears * 4};
    for (;;) {
        // This has to follow dayNumber's rule and not IsLeapYear, with which the day number of 1
        // March 1900 would come back as 2 March.
        const int length = date.month == kFebruary && date.year % 4 == 0 ? 29 : kMonthLengths[date.month - 1];
        if (date.day <= length)
            return date;
        date = {date.day - length, date.month % 12 + 1, date.year + date.month / 12};
    }
}

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int month, int year) {
    if (!IsMonth(month))
        return 31;
    return month == kFebruary && IsLeapYear(year) ? 29 : kMonthLengths[month - 1];
}

std::optional<Date> AddYearsKeepMonthEnd(Date date, int years) {
    if (!CanShift(date))
        return std::nullopt;
    // 29 February 2024 plus one year gives 28 February 2025, and 28 February 2023 plus one year
    // gives 29 February 2024.
    const bool atMonthEnd = date.day == DaysInMonth(date.month, date.year);
    date.year += years;
    if (atMonthEnd)
        date.day = DaysInMonth(date.month, date.year);
    return date;
}

std::optional<Date> PeriodStartFromEnd(Date end) {
    if (!CanShift(end))
        return std::nullopt;
    const int year = end.year - 1;
    // For an end on 28 February 2025 the period starts on 29 February 2024, a day that exists. An
    // end on 31 December 2024 moves on to month 1, and 12 / 12 brings the year back to 2024.
    if (end.day < DaysInMonth(end.month, year))
        return Date{end.day + 1, end.month, year};
    return Date{1, end.month % 12 + 1, year + end.month / 12};
}

Date LocalDate(std::time_t time) {
    std::tm local{};
    if (time < 0 || !localtime_r(&time, &local))
        return {};
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

Date DateOf(const LocalTime& time) {
    return {time.day, time.month, time.year};
}

int TodayDayNumber(std::time_t now) {
    return LocalDate(now).dayNumber();
}

std::string FormatTimeAsDate(std::time_t time) {
    const Date date = LocalDate(time);
    return date == Date{} ? std::string(10, '*') : FormatDate(date);
}

std::string WithoutDatePrompt(std::string_view text) {
    constexpr std::string_view kPrompts[] = {"dd-mm-yyyy", "jj-mm-aaaa"};
    std::string typed(text);
    for (std::size_t at = 0; at < std::min(typed.size(), kPrompts[0].size()); ++at)
        if (IsLetter(typed[at]) && std::ranges::any_of(kPrompts, [&](std::string_view prompt) {
                return ToLower(typed[at]) == prompt[at];
            }))
            typed[at] = ' ';
    return typed;
}

DateInput NormaliseDateInput(std::string_view typed, int taxYear, ZeroParts allowed) {
    std::string text(TrimTrailingBlanks(typed));
    if (text.empty())
        return {};
    // The order matters: both columns need two digits before the year placeholder is filled in,
    // and a letter still left after that counts as a fault.
    FillColumn(text, 0);
    FillColumn(text, 3);
    ResolveYearPlaceholder(text, taxYear);
    SeparateBareDigits(text);
    if (const std::size_t stray = text.find_first_not_of("0123456789/- "); stray != std::string::npos)
        return {text, static_cast<int>(stray) + 1};

    const TypedNumber day = NumberFrom(text, 0);
    const TypedNumber month = NumberFrom(text, day.afterSeparator());
    const TypedNumber year = NumberFrom(text, month.afterSeparator());
    const std::optional<int> fullYear = FullYear(year.digits, taxYear);
    if (!fullYear)
        return {text, static_cast<int>(year.start) + 1};

    const Date date{TextToInt(day.digits), TextToInt(month.digits), *fullYear};
    if (date.month > 12 || (date.month == 0 && allowed != ZeroParts::DayAndMonth))
        return {text, DateInput::kBadMonth};
    // The day is tested last because its limit depends on the month and the year; month 0 allows
    // up to 31.
    if (date.day > DaysInMonth(date.month, date.year) || (date.day == 0 && allowed == ZeroParts::None))
        return {text, DateInput::kBadDay};
    return {FormatDate(date)};
}

bool CheckTimeText(std::string_view text) {
    text = TrimTrailingBlanks(text);
    if (text.empty())
        return true;
    const auto isField = [](std::string_view field, int limit) {
        return field.size() == 2 && IsAllDigits(field) && TextToInt(field) < limit;
    };
    const std::vector<std::string_view> fields = Split(text, ':');
    // The count is tested before fields[2] is read. "9:30" fails, since a field needs two digits.
    return (fields.size() == 2 || (fields.size() == 3 && isField(fields[2], 60))) && isField(fields[0], 24) &&
           isField(fields[1], 60);
}

}  // namespace korvan
