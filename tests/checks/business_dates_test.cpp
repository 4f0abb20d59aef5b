// Dates and coded entries.
#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "support/checks/findings.h"

namespace korvan::test {
namespace {

// Handed to a case as .given. The date itself is still covered: 20010=30-06-2025 passes and
// 01-07-2025 gets problem 1084.
void CoverUntilJune(TestReturn& subject) {
    subject.kernel.globals().setupDate = "30-06-2025";
}

// clang-format off
TEST(ChkT2, DatesJudgesDatesAgainstThePeriod) {
    // Most cases sit on either side of a limit measured from 20010. With 31-12-2025 there, 21130
    // may fall on that day but not on the next, and 22250 may go back to 25-12-2024, a week before
    // the year starts, but not to the 24th. For 20670, code 2 accepts 31-12-2024 and code 3
    // accepts 31-12-2023, one and two years back, while code 11 accepts even 31-12-2000.
    // Impossible dates such as 31-13-2024 or 00-01-2020 must give a finding, not be skipped.
    ExpectFindings(ReturnType::T2, &ChkT2::CheckDates, {
        {.year = 2024, .values = "20010=30-06-2023", .findings = "warning 831 on 20010"},
        {.values = "20010=01-07-2025", .findings = "problem 1084 on 20010", .given = CoverUntilJune},
        {.values = "20010=30-06-2025", .findings = "", .given = CoverUntilJune},
        {.year = 2018, .values = "20010=30-11-2018 20500=11 25100=4", .findings = "problem 239 on 20010"},
        {.values = "20010=31-12-2025 20290= 21130=31-12-2025 22250=25-12-2024 20630=31-12-2025 20500=11 "
                   "25100=4",
         .findings = ""},
        {.values = "20010=31-12-2025 21130=01-01-2026 20340=2 20354=01-01-2026 22250=24-12-2024 "
                   "20630=30-12-2025",
         .findings = "error 832 on 21130, warning 832 on 20354, warning 833 on 22250, warning 1134 on 20630"},
        {.values = "20010=31-12-2025 26113=1:5 26101=1{26114=1:3} 23420=1:11",
         .findings = "error 847 on 26113, error 848 on 26114, error 888 on 23420"},
        {.values = "20010=31-12-2025 21805=3 20670=31-12-2023", .findings = ""},
        {.values = "20010=31-12-2025 21805=2 20670=31-12-2024 21805=3 20670=30-11-2023",
         .findings = "error 860 on 20670[2]"},
        {.values = "20010=31-12-2025 21805=2 20670=31-13-2024", .findings = "error 860 on 20670"},
        {.values = "20010=31-12-2025 21805=11 20670=31-12-2000", .findings = ""},
        {.values = "20010=31-12-2025 20290=01-06-2025:1 21805=2 20670=31-12-2024 20370=31-12-2025 "
                   "27008=01-01-2025",
         .findings = "error 894 on 20670, error 861 on 20370, error 1085 on 27008"},
        {.values = "20010=31-12-2025 21461=00-01-2020 21461[2]=01-00-2020",
         .findings = "error 204 on 21461, error 204 on 21461[2]"},
        {.values = "20010=31-12-2025 27442=02-01-2025 27449=01-01-2025 28490=01-01-2024 28491=01-02-2025",
         .findings = "warning 1048 on 27449, problem 1137 on 28491"},
        {.values = "20010=31-12-2025 26462=31-12-1972 27371=01-01-1998 27372=31-12-1997",
         .findings = "warning 324 on 26462 '31/12/1972', warning 324 on 27372 '31/12/1997'"},
    });
}

// 27306 is reported a day after 20010 and passes within the year. One 20670 can draw two findings
// here, 993 and 912, neither of which the T2 cases expect.
TEST(ChkT5013, DatesHaveTheirOwnMessages) {
    ExpectFindings(ReturnType::T5013, &ChkT5013::CheckDates, {
        {.values = "20010=31-12-2025 27306=01-01-2026", .findings = "error 832 on 27306"},
        {.values = "20010=31-12-2025 27306=01-01-2025 21805=2 20670=30-06-2024 20370=01-01-2026",
         .findings = "error 993 on 20670, error 912 on 20670"},
    });
}

// Both rows of the first case hold the same date, so only the code in 21460 can make the second
// one reported.
TEST(ChkT2, Kw21461DatesTestsOnlyCode2) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw21461Dates, {
        {.values = "21460=1 21461=01-04-2014 21460=2 21461=01-04-2014",
         .findings = "warning 1182 on 21461[2]"},
        {.year = 2015, .values = "21460=2 21461=30-03-2004", .findings = "warning 1131 on 21461"},
    });
}

// Each code has its own first day. 13-06-2003 is reported under code 4 but passes under code 20,
// which reports 12-06-2003. Likewise 05-12-2006 in 22883 is reported under 27335=1 and passes
// under 27335=2. Some codes call for another keyword instead: 3 for 28640 and 38 for 28641, each
// reported at the index of its row.
TEST(ChkT2, Kw22780RowsFollowsTheRowsCode) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw22780Rows, {
        {.values = "20010=31-12-2025 26150=1", .findings = "warning 1004 on 26105"},
        {.values = "20010=31-12-2025 22780=4 22900=13-06-2003 22780=20 22900=13-06-2003 22780=20 "
                   "22900=12-06-2003",
         .findings = "warning 1118 on 22900, warning 1118 on 22900[3]"},
        {.values = "20010=31-12-2025 22780=7 22780=21 22930=5:1 22930=6:3 22780=23",
         .findings = "error 903 on 22930, error 904 on 22930[2], error 1115 on 22780[3]"},
        {.values = "20010=31-12-2025 22780=2 22900=02-12-2014 22780=3 22780=38 28640=1 26362=A",
         .findings = "named warning 851 on 28640[2], named warning 851 on 28641[3]"},
        {.values = "20010=31-12-2025 27335=3 27334=3 26109=1:15 26101=3{26112=1:99}",
         .findings = "error 1113 on 27335, named error 1114 on 27334, named error 1114 on 26109, named "
                     "error 1114 on 26112"},
        {.values = "20010=31-12-2025 27335=1{22883=05-12-2006} 27335=2{22883=05-12-2006} "
                   "27334=2{27345=04-12-2006}",
         .findings = "warning 1116 on 22883, warning 1117 on 27345"},
        {.values = "20010=31-12-2025 26101=1{26115=1 28114=1:2} 26101=2{26114=1:1}",
         .findings = "named problem 850 on 28114[1.2]"},
    });
}

// The nested 26101=2{26114=1:1} passes in the T2 check and is reported here, on a 28114 that was
// not entered. In turn 26150=1, which T2 warns about, passes.
TEST(ChkT5013, Kw22780RowsKeepsCode2AndRenumbersTheMessage) {
    ExpectFindings(ReturnType::T5013, &ChkT5013::CheckKw22780Rows, {
        {.values = "26150=1 22780=3 26101=2{26114=1:1}", .findings = "named problem 1049 on 28114"},
    });
}

// 20140=1:10 is entered twice, but one finding is expected for it, on the first.
TEST(ChkT2, Kw22816Code10ReportsTheFirstOfEach) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw22816Code10, {
        {.values = "20120=2 22816=1:10 20140=1:10 20120=9 20140=1:10",
         .findings = "named warning 988 on 22816, named warning 988 on 20140"},
    });
}

// The refusal depends on the year as well as the code: 22781=23 passes in 2021.
TEST(ChkT2, Kw27320CodesRefusesObsoleteCodes) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw27320Codes, {
        {.values = "27320=10 27691=1:13 22781=23",
         .findings = "named error 1114 on 27320, named error 1114 on 27691, named error 1114 on 22781"},
        {.year = 2021, .values = "22781=23", .findings = ""},
    });
}

// The problem is placed on 27544, yet a nested 27545 alone also satisfies the link.
TEST(ChkT2, Kw27540LinksNeedsOneOfTwoRows) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw27540Links, {
        {.year = 2005,
         .values = "27325=2 27540=23",
         .findings = "warning 1147 on 27325, named problem 79 on 27544"},
        {.values = "27325=2 27540=23{27545=1}", .findings = ""},
    });
}

// An entry without a code is refused just like code 24; the third entry, with code 2, shows that
// other codes pass.
TEST(ChkT2, Kw27889CodesRefusesCode24AndNone) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw27889Codes, {
        {.values = "27889=1:24 27889=1 27889=1:2",
         .findings = "named warning 1114 on 27889, named warning 1114 on 27889[2]"},
    });
}

// The 12502 entry with code 60 ends the reminder. The class is given explicitly because the type
// of a member pointer names the class that declares the member, which need not be the one it was
// taken through.
TEST(ChkT2, Kw28903CodesRemindsUntilFiled) {
    ExpectFindings<ChkT2>(ReturnType::T2, &ChkT2::CheckKw28903Codes, {
        {.values = "28903=1", .findings = "warning 577 on 28903"},
        {.values = "28903=1 12502=01-01-2025:60", .findings = ""},
    });
}

// Code 1, which brings the reminder in a T2 return, is silent here, so the two checks must not
// share one code.
TEST(ChkT5013, Kw28903CodesUsesCode22) {
    ExpectFindings<ChkT5013>(ReturnType::T5013, &ChkT5013::CheckKw28903Codes, {
        {.values = "28903=1", .findings = ""},
        {.values = "28903=22", .findings = "warning 577 on 28903"},
    });
}

// The finding follows the code 1 entry, not the position: when its date is a day later than that
// of code 2 it is reported, whether it stands second, as [1.2], or first. Equal dates pass. A
// 28717 needs both codes, so code 1 alone also brings a problem on the absent part.
TEST(ChkT2, Kw28717AndKw27486PairsTheDates) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw28717AndKw27486, {
        {.values = "28717=12345678 27486=01-01-2025:1",
         .findings = "named problem 655 on 28717, named problem 850 on 27486"},
        {.values = "27486=01-01-2025:2 27486=02-01-2025:1", .findings = "error 193 on 27486[1.2]"},
        {.values = "27486=02-01-2025:1 27486=01-01-2025:2", .findings = "error 193 on 27486"},
        {.values = "27486=01-01-2025:1 27486=01-01-2025:2", .findings = ""},
    });
}

// The first row, with 1 and 2, passes, so it takes a 1 in both keywords of the same row to bring
// the warning.
TEST(ChkT2, Kw29078CodesRefusesBoth) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw29078Codes, {
        {.values = "29078=1 29080=2 29078=1 29080=1", .findings = "warning 332 on 29078[2]"},
    });
}
// clang-format on

}  // namespace
}  // namespace korvan::test
