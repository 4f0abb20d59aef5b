/*
 * Checks day numbers, date shifts and the reading of typed dates and times. Day numbers are the
 * common ground: a date becomes a count from 1 January 1852 and can be turned back, with 0 kept
 * for text that is no date. Typed input follows a stricter path, which returns normalised text or
 * the position of the fault.
 */
#include "kernel/text/dates.h"

#include <gtest/gtest.h>

namespace korvan {
namespace {

// 1852 has 366 days, so 1853 begins at 367. The count also gives 1900 a 29 February, which is why
// 28 February and 1 March are two days apart there.
TEST(Dates, DayNumbersCountEveryFourthYearAsLeap) {
    EXPECT_EQ(DateToDayNumber(1, 1, 1852), 1);
    EXPECT_EQ(DateToDayNumber(1, 1, 1853), 367);
    EXPECT_EQ(DateToDayNumber(1, 3, 1900) - DateToDayNumber(28, 2, 1900), 2);
    // A zero day counts as the first of the month, and reading stops after four digits of the
    // year, so the 9 and the text are ignored.
    EXPECT_EQ(DateTextToDayNumber("00-03-2024"), DateTextToDayNumber("1/ 3/20249 text"));
    // Starts at 1 because 0 stands for no date. Each day up to the end of 2099 must survive the
    // way there and back.
    for (int day = 1; day <= DateToDayNumber(31, 12, 2099); ++day)
        ASSERT_EQ(DayNumberToDate(day).dayNumber(), day);
}

TEST(Dates, WhatIsNoDateHasDayNumberZero) {
    for (const char* text : {"", "   ", "31-12-1851", "01-13-2024", "00-00-2024", "15-03", "text"})
        EXPECT_EQ(DateTextToDayNumber(text), 0) << text;
}

// The last day of February stays the last day, 29 to 28 and back, but 28-02-2024 is not a month
// end and stays 28 in 2028. A period starts on the day after its end date one year earlier: an end
// on 28-02-2025 gives 29-02-2024.
TEST(Dates, Shift) {
    EXPECT_EQ(AddYearsKeepMonthEnd({29, 2, 2024}, 1), (Date{28, 2, 2025}));
    EXPECT_EQ(AddYearsKeepMonthEnd({28, 2, 2025}, -1), (Date{29, 2, 2024}));
    EXPECT_EQ(AddYearsKeepMonthEnd({28, 2, 2024}, 4), (Date{28, 2, 2028}));
    EXPECT_EQ(AddYearsKeepMonthEnd({0, 2, 2024}, 1), std::nullopt);
    EXPECT_EQ(PeriodStartFromEnd({31, 12, 2023}), (Date{1, 1, 2023}));
    EXPECT_EQ(PeriodStartFromEnd({30, 6, 2023}), (Date{1, 7, 2022}));
    EXPECT_EQ(PeriodStartFromEnd({29, 2, 2024}), (Date{1, 3, 2023}));
    EXPECT_EQ(PeriodStartFromEnd({28, 2, 2025}), (Date{29, 2, 2024}));
    EXPECT_EQ(PeriodStartFromEnd({1, 13, 2025}), std::nullopt);
}

// Two-digit years turn over after 30: 30 becomes 2030 and 31 becomes 1931. Letters left over from
// the input mask are replaced by the given year, but "19yy" is read as the year 19, hence 2019.
TEST(Dates, TypedDatesAreNormalised) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"  ", ""},
        {"150330", "15-03-2030"},
        {"150331", "15-03-1931"},
        {"29022000", "29-02-2000"},
        {"1/2/24", "01-02-2024"},
        {"1 -2 -2024", "01-02-2024"},
        {"01-02-yyyy", "01-02-2025"},
        {"01-02-AAAA", "01-02-2025"},
        {"01-02-19yy", "01-02-2019"},
    };
    for (const auto& [typed, stored] : cases) {
        const DateInput input = NormaliseDateInput(typed, 2025);
        EXPECT_TRUE(input) << typed;
        EXPECT_EQ(input.text, stored);
    }
    EXPECT_EQ(NormaliseDateInput("2019", 2025, ZeroParts::DayAndMonth).text, "00-00-2019");
    EXPECT_TRUE(NormaliseDateInput("00-03-2019", 2025, ZeroParts::Day));
    EXPECT_FALSE(NormaliseDateInput("2019", 2025, ZeroParts::Day));
    EXPECT_FALSE(NormaliseDateInput("01-02-00", 1998));
}

// Positions count from 1 in dd-mm-yyyy: 1 is the day, 4 the month and 7 the year, and 3 is the
// first separator. 29-02-1900 is refused here although the day numbers have room for it.
TEST(Dates, TypedFaultsAreLocated) {
    const std::pair<std::string_view, int> cases[] = {
        {"31-04-2024", 1}, {"29-02-1900", 1}, {"00-03-2024", 1}, {"12-13-2024", 4}, {"2019", 4},
        {"12-12-2100", 7}, {"12-12-202", 7},  {"12-12-", 7},     {"12.12.2024", 3},
    };
    for (const auto& [typed, position] : cases)
        EXPECT_EQ(NormaliseDateInput(typed, 2025).errorPosition, position) << typed;
}

TEST(Dates, Times) {
    for (const char* text : {"", "23:59", "00:00:00 "})
        EXPECT_TRUE(CheckTimeText(text)) << text;
    for (const char* text : {"24:00", "9:30", "12:60", "12:00:60", "12", "12:00:"})
        EXPECT_FALSE(CheckTimeText(text)) << text;

    // tm counts months from 0 and years from 1900, so 3 and 125 mean April 2025. One minute before
    // midnight, a conversion that ignored local time could land on another day.
    std::tm lateEvening{
        .tm_min = 59, .tm_hour = 23, .tm_mday = 5, .tm_mon = 3, .tm_year = 125, .tm_isdst = -1};
    EXPECT_EQ(FormatTimeAsDate(std::mktime(&lateEvening)), "05-04-2025");
    EXPECT_EQ(FormatTimeAsDate(-1), "**********");
}

}  // namespace
}  // namespace korvan
