// The rows of depreciable property.
#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "support/checks/findings.h"

namespace korvan::test {
namespace {

// clang-format off
TEST(ChkT2, Kw21050RowsNeedsEntriesAndCompleteDisposals) {
    // The first case puts two rows side by side so that the index shows which one is at fault:
    // code 2 may stay empty, code 3 may not, hence 21050[2]. A 28888 entry fills a row in the
    // default year but not in 2021. The four-row case pins a tolerance of one cent: 0.01 passes,
    // 0.02 asks for 21063 under code 51, and code 53 asks for 21060 instead. In the last pair a
    // second 21115 entry is enough to silence 1146.
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw21050Rows, {
        {.values = "21050=2 21050=3", .findings = "warning 898 on 21050[2]"},
        {.values = "21050=3 28876=1{28877=5} 21050=3 28888=A{27870=5}", .findings = ""},
        {.year = 2021, .values = "21050=3 28888=A{27870=5}", .findings = "warning 898 on 21050"},
        {.values = "21050=3 21080=1 21090=5 26760=A{26762=6}",
         .findings = "warning 843 on 21090, warning 747 on 26760, warning 876 on 26760, warning 1025 on "
                     "26760"},
        {.values = "20010=31-12-2025 21050=42 21080=1 21270=2 26116=1 26760=A",
         .findings = "warning 855 on 26116"},
        {.values = "20010=31-12-2025 21050=35 21110=1 21240=1 21270=1",
         .findings = "warning 862 on 21110, warning 863 on 21080, warning 875 on 21240"},
        {.values = "21050=51 21080=0.01 21050=51 21080=0.02 21050=53 21080=1 21050=52 21080=1 21063=1:0",
         .findings = "warning 877 on 21063[2], warning 877 on 21060[3], warning 1009 on 21063[4]"},
        {.values = "20120=2 21050=43 21080=1 21130=31-03-2000", .findings = "warning 1029 on 23312"},
        {.values = "20120=2 21050=43 21080=1 21130=31-03-2000 23312=1 23440=1:2",
         .findings = "warning 1029 on 23440"},
        {.values = "21050=3 21080=1 21115=1:5 21121=1:2", .findings = "warning 1146 on 21121"},
        {.values = "21050=3 21080=1 21115=1:5 21115=1:6 21121=1:2", .findings = ""},
    });
}

// The amounts must agree to the cent: 1100.10 and 2200.20 match 3300.30 in 28875, while 28875=1
// with no 28870 beside it gets 573.
TEST(ChkT2, Kw21050RowsChecksTheElection) {
    // Code 40 is written with 572 before 798 and code 71 the other way round, and the same code 71
    // row is silent for 2017. In the last case 575 falls on the second 28876 row, which has code 1
    // and holds no 28877; the code 2 row and the filled code 1 row pass.
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw21050Rows, {
        {.values = "21050=1 26760=A 21200=5^:7 28881=1 28817=1 28875=1",
         .findings = "named warning 851 on 21070, warning 777 on 21200, warning 571 on 28817, warning 573 "
                     "on 28875, named warning 851 on 28870"},
        {.values = "21050=1 28881=1 28870=1100.10 28870=2200.20 28875=3300.30", .findings = ""},
        {.values = "21050=40 28881=1 21110=1 28875=1",
         .findings = "warning 572 on 21050, warning 798 on 21050, warning 573 on 28875"},
        {.values = "21050=71 28881=1 21110=1 28875=1",
         .findings = "warning 798 on 21050, warning 572 on 21050, warning 573 on 28875"},
        {.year = 2017, .values = "21050=71 28881=1 21110=1 28875=1", .findings = ""},
        {.values = "21050=52 28881=1 21120=1 28876=2{28877=1} 28876=1 28876=1{28877=1}",
         .findings = "warning 574 on 21120, warning 575 on 28877[2]"},
    });
}

TEST(ChkT2, Kw21050RowsChecksSingleProperties) {
    // Quoted text after an address is the finding's extra wording, and it changes with the year:
    // K28513 in one case, K21125 or K28872 for 2021. The ceiling on 21080 moves with the year too:
    // 43700.02 gets 330 for 2024, where 43700.01 still passes, yet 44850.01 passes in the default
    // year. An address such as 26760[1.2] means the second 26760 within the first 21050 row.
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw21050Rows, {
        {.values = "21050=14 21125=1 28513=1 21080=1",
         .findings = "named error 851 on 21130, named error 957 on 21050, named error 1141 on 28513, "
                     "warning 878 on 21280, warning 331 on 21080"},
        {.values = "21050=14 21080=1 21280=1 22091=1 26760=A{26761=1:1 26762=1 26767=1 26766=01-01-2025}",
         .findings = "warning 799 on 21050 'K28513', named warning 851 on 26666"},
        {.year = 2021,
         .values = "21050=14 21080=1 21280=1",
         .findings = "warning 799 on 21050 'K21125 or K28872'"},
        {.year = 2024,
         .values = "21050=14 21080=43700.01 21050=14 21080=43700.02",
         .findings = "warning 330 on 21080[2]"},
        {.values = "21050=14 21080=44850.01", .findings = ""},
        {.values = "21050=41 28888=A{28889=1 27870=1:01-01-2025} 28892=A 26760=A 26760=B",
         .findings = "named error 1141 on 28889, named error 957 on 28888, warning 800 on 26760[1.2]"},
    });
}

TEST(ChkT2, Kw21050RowsSharesAndCountsAdditions) {
    // An amount of 5 in 21108 without shares gets 106, an amount of 0 gets nothing. Shares must
    // total 100, so 33.3, 33.3 and 33.4 pass and 99.5 gets 107. Repeats are counted across rows:
    // the 28873 under code 5 is reported because the row of code 60 already has one.
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw21050Rows, {
        {.values = "21050=61 21108=5", .findings = "problem 106 on 21050"},
        {.values = "21050=61 21108=0", .findings = ""},
        {.values = "21050=68 28870=5 28606=A{28608=33.3} 28606=B{28608=33.3} 28606=C{28608=33.4}",
         .findings = ""},
        {.values = "21050=61 21108=5 28606=A{28608=99.5}", .findings = "problem 107 on 21050"},
        {.year = 2024,
         .values = "20010=31-12-2024 21050=60 28870=1 28873=1 21050=5 28870=1 28873=1",
         .findings = "warning 326 on 28873[2]"},
        {.values = "20010=31-12-2025 21050=1 28870=1 28870=1", .findings = ""},
        {.values = "20010=31-01-2026 21050=41 28870=1 28870=1 28888=A{28889=1:01-01-2025} "
                   "28888=B{28889=1:01-01-2025}",
         .findings = "warning 326 on 28870[1.2], warning 326 on 28889[2]"},
    });
}

TEST(ChkT5013, Kw21050RowsUsesThePartnershipsKeywords) {
    // The partnership has keywords of its own for the same findings: 29332 and 29459 get the 957
    // and 1141 that 28888 and 28889 get for a corporation. Shares come from 22930 inside 29331,
    // where a lone 60 falls short of 100.
    ExpectFindings(ReturnType::T5013, &ChkT5013::CheckKw21050Rows, {
        {.values = "21050=3 29291=1 26760=A 21050=3 28870=1",
         .findings = "warning 747 on 26760, warning 746 on 26760, warning 898 on 21050[2]"},
        {.values = "21050=14 21125=1 29317=1", .findings = "error 957 on 21050, warning 878 on 21280"},
        {.year = 2019,
         .values = "21050=73 21080=1 29332=A{29330=1:01-01-2019 29459=1}",
         .findings = "named error 1141 on 29459, named error 957 on 29332"},
        {.values = "21050=61 21110=5 29331=A{22930=60:1}", .findings = "problem 107 on 21050"},
        {.year = 2024,
         .values = "20010=31-12-2024 21050=79 29291=1 29314=1",
         .findings = "warning 326 on 29314"},
    });
}

TEST(ChkT2, Kw21050CompanionsFollowsTheCorporationsType) {
    // An address can point at something absent: without 20080, 21100 draws two errors although it
    // has no entry, while with 20080=2 the errors fall on 21170 and 21100 as entered. The last
    // case has no 21050 at all and still gets a finding, through 21603.
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw21050Companions, {
        {.values = "20080=2 21050=3 21170=1 21100=10",
         .findings = "error 835 on 21170, error 836 on 21100, problem 1050 on 21108 'or K28511'"},
        {.year = 2021,
         .values = "21050=41 26113=1:1 21108=1",
         .findings = "error 838 on 21100, error 918 on 21100, problem 1057 on 21130"},
        {.values = "21050=3 26760=A{26761=1:2}", .findings = "warning 839 on 26761"},
        {.values = "21603=3 29647=1:2", .findings = "named error 851 on 29442"},
    });
}
// clang-format on

}  // namespace
}  // namespace korvan::test
