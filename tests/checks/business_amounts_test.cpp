// Amounts, related parties and partners.
#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "support/checks/findings.h"

namespace korvan::test {
namespace {

// clang-format off
TEST(ChkT2, Kw27062LimitsComparesPartsWithTheirWhole) {
    // A finding without an index falls on the first entry; 27062[1.2] is the second entry of the
    // first row. An equal part passes, as 50 under code 64 does against 50 under code 45, while
    // 50.01 under code 79 is too much. Code 64 with no code 45 beside it gets a warning of its
    // own, 1133.
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw27062Limits, {
        {.values = "27062=50:45 27062=50:64", .findings = ""},
        {.values = "27062=50:45 27062=50.01:79", .findings = "warning 1157 on 27062[1.2]"},
        {.values = "27062=5:64", .findings = "warning 1133 on 27062"},
        {.year = 2006, .values = "27718=5:999", .findings = "named warning 1114 on 27718"},
        {.values = "22050=5^ 27063=1:131", .findings = "warning 777 on 22050"},
    });
}

// The cases with 28364=1 pin down when 27352=-1 is reported: in 2015 it is, but an added 28605=1
// or the year 2016 silences it. In the pairs of 28340 and 28573, a 5 passes beside 3 while a 4 is
// reported beside 1, so the limit depends on the code in 28340.
TEST(ChkT2, NegativeAmountsRespectsYearsAndOwners) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckNegativeAmounts, {
        {.values = "22065=-1:1 20662=-1 22050=-1",
         .findings = "named problem 1051 on 22065, named problem 1051 on 20662"},
        {.year = 2015, .values = "28364=1 28365=A{27352=-1}", .findings = "warning 113 on 27352"},
        {.year = 2015, .values = "28364=1 28605=1 28365=A{27352=-1}", .findings = ""},
        {.year = 2016, .values = "28364=1 28365=A{27352=-1}", .findings = ""},
        {.values = "28340=1 28573=1 28340=3 28573=5 28340=1 28573=4",
         .findings = "named problem 418 on 28573[3]"},
        {.values = "27096=1 27107=1:999999 27122=1:1000000", .findings = "named problem 127 on 27122"},
    });
}

// The outcome follows the year: 34 on 100 passes in 2017 and is warned about in 2016, and
// 22140=101:10 is reported in 2020 but not in 2021. A finding may name a keyword that was not
// entered, such as 20945 or 22145[2] in the first case.
TEST(ChkT2, Kw20890RowsChecksDividendsAgainstThePayers) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw20890Rows, {
        {.values = "20890=3 20940=1 22130=1 20890=5",
         .findings = "warning 963 on 22130, warning 852 on 20945, warning 1024 on 22145[2]"},
        {.values = "20890=4",
         .findings = "error 854 on 22160, named warning 853 on 22150, warning 1024 on 22145, named warning"
                     " 853 on 22566"},
        {.year = 2017, .values = "20890=4 22145=A 22160=100 22150=34", .findings = ""},
        {.year = 2016, .values = "20890=4 22145=A 22160=100 22150=34", .findings = "warning 890 on 22150"},
        {.year = 2020,
         .values = "20890=4 22145=A 22160=100 22150=39 22140=101:10",
         .findings = "warning 889 on 22140, warning 780 on 22150"},
        {.year = 2021, .values = "20890=4 22145=A 22160=100 22150=1 22566=1 22140=101:10", .findings = ""},
    });
}

// In binary floating point 0.30 less 0.10 falls just below 0.20, so the first case fails if the
// check compares without a tolerance. In the second, 100 less 10 less 90 leaves nothing to cover
// 20. A row with neither 24200 nor 24170 gets error 840 and is still tested, which gives it two
// findings.
TEST(ChkT2, Kw22330NotAboveBaseUsesTheGainOrComputesIt) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw22330NotAboveBase, {
        {.values = "24150=1 24170=0.30:1 24160=0.10 22330=0.20", .findings = ""},
        {.values = "24150=1 24170=100:1 24160=10 24175=90 22330=20", .findings = "warning 844 on 22330"},
        {.values = "24150=1 24200=20 22330=20 24150=1 22330=1",
         .findings = "error 840 on 24170[2], warning 844 on 22330[2]"},
        {.year = 2007, .values = "26760=A{26761=10:1 26762=5 26764=6}", .findings = "warning 844 on 26764"},
    });
}

// 100 less 40 is 60, so 60.50 is off by exactly the half dollar and passes, while 61 is off by a
// whole one.
TEST(ChkT2, Kw21390TotalsAllowsHalfADollar) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw21390Totals, {
        {.values = "21390=1 21420=100 21430=40 21450=60.50", .findings = ""},
        {.values = "21390=1 21420=100 21430=40 21450=61", .findings = "warning 885 on 21450"},
        {.values = "21390=1 21430=1 21390=1 21420=1 21450=2",
         .findings = "error 882 on 21420, error 884 on 21430, error 883 on 21450[2]"},
    });
}

// Both findings land on keywords that the row lacks, 24175 and 22250, rather than on the amounts
// that call for them.
TEST(ChkT2, Kw24150CompanionsNeedsCostAndDate) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw24150Companions, {
        {.values = "24150=1 24170=5:2 24160=1 24200=1",
         .findings = "warning 746 on 24175, warning 1026 on 22250"},
    });
}

// The two rows differ only in their code, so 10 is the last one covered and 11 is left alone. The
// 0 in [1.0] goes with a 24175 that the first row does not have.
TEST(ChkT5013, Kw24150Code2CoversCodesUpToTen) {
    ExpectFindings(ReturnType::T5013, &ChkT5013::CheckKw24150Code2, {
        {.values = "24150=10 24170=5:2 24150=11 24170=5:2", .findings = "warning 1192 on 24175[1.0]"},
    });
}

// 60 and 41 make 101, which is an error in 2021 and passes unchanged in 2022.
TEST(ChkT2, Kw25270PercentTotalEndsWith2021) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw25270PercentTotal, {
        {.year = 2021, .values = "25270=60 23152=41", .findings = "error 941 on 25270"},
        {.year = 2022, .values = "25270=60 23152=41", .findings = ""},
    });
}

// Sizes are compared: 5 against -5 is equal and passes, and -6 against 5 is reported because 6 is
// more than 5. A signed comparison would turn both results round.
TEST(ChkT2, Kw22430NotAboveKw22410IgnoresSigns) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw22430NotAboveKw22410, {
        {.values = "22410=-5 22430=5 22410=5 22430=-6", .findings = "error 834 on 22430[2]"},
    });
}

// Added as doubles, 1100.10 and 2200.20 come out one step below 3300.30, so an exact comparison
// would break the first case. The second is a real cent off and must still be reported.
TEST(ChkT2, Kw27424TotalsIgnoresBinaryNoiseButNotACent) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw27424Totals, {
        {.values = "27424=2 27455=1100.10:19 27455=2200.20:19 27477=3300.30:1", .findings = ""},
        {.values = "27424=2 27455=1100.10:19 27455=2200.20:19 27477=3300.31:1",
         .findings = "warning 1045 on 27455"},
        {.values = "27424=2 27439=1 27477=1:5 27477=1:6",
         .findings = "warning 1046 on 27424, warning 1047 on 27439"},
    });
}

// Code 1 is entered twice, as 1 and then as 5, ahead of the 4 under code 2. The finding falls on
// the code 2 entry, the third in its row, hence [1.3].
TEST(ChkT2, Kw28629PairsTakesTheLastOfEachCode) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw28629Pairs, {
        {.values = "27778=1{28629=1:1 28629=5:1 28629=4:2}", .findings = "problem 434 on 28629[1.3]"},
        {.values = "27778=1{28629=5:1 28629=-1:2}", .findings = ""},
    });
}

// In the 21700 case both 7s equal 20030 and get 1167, the second also repeats the first and gets
// 1168, and the repeated NR is let through. 27290[3] counts entries across rows: it is the first
// of the second 25100 row, where 1000001 is too much although 2000000 passes under code 2. For
// 21720, 500000 passes alone, 500001 gets 1160, and 500000 with a further 1 in another row gets
// 1161 for the sum.
TEST(ChkT2, Kw25100RowsChecksRelatedParties) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw25100Rows, {
        {.year = 2012, .values = "25100=1", .findings = "named problem 851 on 22113"},
        {.year = 2003, .values = "20120=9 22113=1 25100=2", .findings = "named warning 851 on 22810"},
        {.values = "20120=1 20030=7 25100=1 21700=7 25100=2 21700=7 25100=2 21700=NR 25100=2 21700=NR",
         .findings = "named problem 1167 on 21700, named problem 1167 on 21700[2], named problem 1168 on "
                     "21700[2]"},
        {.values = "25100=2 27735=1 27997=1{27290=2000000} 27997=2{27290=2000000} 25100=3 27735=1 "
                   "27997=1{27290=1000001}",
         .findings = "warning 772 on 27290[3]"},
        {.values = "20120=2 25100=4 25100=7",
         .findings = "named warning 851 on 21903 ' or RelatedQcPartnerId', named warning 851 on 21903[2]"},
        {.values = "24020=A", .findings = "warning 1099 on 24020"},
        {.values = "25100=4 22880=A 24020=A 24020=B", .findings = "warning 1100 on 24020[2]"},
        {.values = "25100=1 22683=01-01-2025 22810=31-12-2024 25100=1 22683=01-01-2024 22810=07-01-2025",
         .findings = "named problem 1136 on 22810, problem 1137 on 22810[2]"},
        {.values = "25100=2 21720=500001", .findings = "problem 1160 on 21720"},
        {.values = "25100=2 21720=500000 25100=2 21720=1", .findings = "problem 1161 on 21720"},
        {.year = 2004,
         .values = "25100=4 21720=250001 22803=50000001",
         .findings = "problem 1138 on 21720, problem 1127 on 22803"},
        {.year = 2007,
         .values = "20010=20-02-2007 25100=4 26858=400001",
         .findings = "warning 1155 on 26858"},
    });
}

// Code 1 alone does not satisfy the check when 23312=1, but code 3 with 29173=3 does. The last
// case shows 27313=7 calling for a 29333 in the same row.
TEST(ChkT5013, Kw25100CodesNeedsACorporateMemberInQuebec) {
    ExpectFindings(ReturnType::T5013, &ChkT5013::CheckKw25100Codes, {
        {.values = "20120=2 23312=1 25100=1", .findings = "error 1191 on 25100"},
        {.values = "20120=2 23312=1 25100=3 29173=3", .findings = ""},
        {.values = "20120=2 25100=2 27313=7", .findings = "named error 851 on 29333"},
    });
}

// The finding names 20530 although it is not entered. Changing 25100 from 2 to 1 is enough to
// remove it.
TEST(ChkT5013, Kw20530Code1NeedsSomebodyToSign) {
    ExpectFindings(ReturnType::T5013, &ChkT5013::CheckKw20530Code1, {
        {.values = "25100=2 27350=1", .findings = "problem 1187 on 20530"},
        {.values = "25100=1 27350=1", .findings = ""},
        {.values = "20530=1", .findings = ""},
    });
}
// clang-format on

}  // namespace
}  // namespace korvan::test
