// The identification part of the return, and the entries that other answers require.
#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "support/checks/findings.h"

namespace korvan::test {
namespace {

// Used by the one case that expects problems 1052 and 1053 on 20226. The cases that leave both
// flags alone draw neither.
void SpoilPreparerData(TestReturn& subject) {
    subject.kernel.globals().setupItemsComplete = false;
    subject.kernel.globals().setupPhoneValid = false;
}

// clang-format off
TEST(ChkT2, Kw20170RowsNeedsCompleteAddresses) {
    // 20340=13 and 20340=18 call for a 20170 that was never entered, so all three problems of the
    // last case name 20170.
    ExpectFindings<ChkT2>(ReturnType::T2, &ChkT2::CheckKw20170Rows, {
        {.values = "20170=1 20186=12 20190=Laval 20200=2 20220='H7A 1A1'", .findings = ""},
        {.values = "20170=8 20240=A",
         .findings = "named problem 1054 on 20180, named problem 1054 on 20190, problem 1055 on 20200, "
                     "problem 1056 on 20220, problem 1086 on 20250, named problem 1110 on 20175, problem "
                     "1064 on 20170"},
        {.values = "20170=1 20186=12 20190=A 20203=B 20204=1 20226=1 20225=1",
         .findings = "problem 1129 on 20180"},
        {.values = "20226=1 20226=2 20225=3",
         .findings = "problem 1065 on 20226, problem 1067 on 20226[1.2], problem 1066 on 20225"},
        {.values = "20226=5",
         .findings = "problem 1052 on 20226, problem 1053 on 20226",
         .given = SpoilPreparerData},
        {.values = "20340=13 20340=18",
         .findings = "problem 1064 on 20170, named problem 1062 on 20170, named problem 1063 on 20170"},
    });
}

// 20240=A without 20250 passes here, while the T2 case with the same gap draws problem 1086.
TEST(ChkT5013, Kw20170RowsNeedsNoTelephone) {
    ExpectFindings<ChkT5013>(ReturnType::T5013, &ChkT5013::CheckKw20170Rows, {
        {.values = "20170=1 20180=A 20190=A 20203=B 20204=1 20240=A", .findings = ""},
    });
}

// Both cases leave out 20080, but it is reported only in the second, which has no 27640. A lone
// 20120=2 draws 887, and a lone 20120=1 draws 905 instead.
TEST(ChkT2, RequiredProfileKeywordsNeedsTheProfileAndAProvince) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckRequiredProfileKeywords, {
        {.values = "27640=1 20120=2",
         .findings = "named error 851 on 102, named error 851 on 20010, named error 851 on 20290, named "
                     "error 851 on 20170, error 887 on 20120"},
        {.values = "102=A 20010=31-12-2025 20290=01-01-2020:1 20170=1 20120=1",
         .findings = "named error 851 on 20080, error 905 on 20120"},
    });
}

// The first case shows what a return with only 20120=1 draws. The later ones start with 20120=8
// 20170=1 20500=1, which keeps those findings out, so that each shows just the entries it is
// about. A new case needs the same start.
TEST(ChkT2, RequiredEntriesNeedsTheBasics) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckRequiredEntries, {
        {.values = "20120=1",
         .findings = "warning 1017 on 20120, named warning 857 on 20170, named warning 859 on 20500, named"
                     " problem 851 on 20507"},
        {.values = "20120=8 20170=1 20500=1 20120=13", .findings = "warning 856 on 20020[2]"},
        {.values = "20120=8 20170=1 20500=1 22007=1 22008=003",
         .findings = "named problem 851 on 22006, named problem 851 on 22009"},
        {.values = "20120=8 20170=1 20500=1 20080=1", .findings = "named problem 851 on 27087"},
        {.year = 2011,
         .values = "20120=8 20170=1 20500=1 20080=7 20290=01-01-2000:17 20340=1",
         .findings = "named problem 851 on 27502, named problem 851 on 20321"},
        {.values = "20120=8 20170=1 20500=1 28703=1 28702=1 27264=A 14581=1",
         .findings = "named error 851 on 27441, named problem 851 on 116, named problem 851 on 28464"},
    });
}

// Where entries belong together, either one asks for the other: 28762 without 26778 is reported
// below 28408, and 26778 without 28762 below 28764. Other needs follow the code above the block:
// 29659 and 29114 call for 29133 under 21603=3.
TEST(ChkT2, RequiredEntriesNeedsWhatRowsCallFor) {
    // A finding can name a keyword that is present: 25100=4 does not meet the joint venture need,
    // so 25100 is still reported.
    ExpectFindings(ReturnType::T2, &ChkT2::CheckRequiredEntries, {
        {.values = "20120=8 20170=1 20500=1 28402=4 28781=A",
         .findings = "named error 851 on 26778, named problem 111 on 28776, named problem 851 on 28772"},
        {.year = 2016,
         .values = "20120=8 20170=1 20500=1 28402=3 28780=A 28402=1 28408=A",
         .findings = "named error 851 on 26778"},
        {.values = "20120=8 20170=1 20500=1 28402=1 28408=A{28762=1}",
         .findings = "named problem 851 on 26778, named problem 879 on 28408"},
        {.values = "20120=8 20170=1 20500=1 28402=2 28764=A{26778=1}",
         .findings = "named problem 851 on 28762, named problem 851 on 28772"},
        {.values = "20120=8 20170=1 20500=1 26880=2 26881=16 26885=1:1 26880=6 26881=12",
         .findings = "problem 995 on 26885, alert 994 on 26884[2]"},
        {.values = "20120=8 20170=1 20500=1 20340=2 20340=5 20354=01-01-2025 20340=7 20354=01-01-2025",
         .findings = "problem 703 on 28161[2], problem 704 on 28162[2], named problem 851 on 28795[2]"},
        {.values = "20120=8 20170=1 20500=1 27999=4 27999=4 27999=4",
         .findings = "named warning 851 on 26900[2]"},
        {.values = "20120=8 20170=1 20500=1 27422=A",
         .findings = "named problem 851 on 27423 ' or K23090 or K27417'"},
        {.values = "20120=8 20170=1 20500=1 27063=1:96 27062=1:6 25100=4",
         .findings = "named warning 851 on 25100 ' (Joint venture - corp is venturer).'"},
        {.values = "20120=8 20170=1 20500=1 27062=1:26",
         .findings = "named warning 851 on 25100 ' (Partnership - corp is partner).'"},
        {.values = "20120=8 20170=1 20500=1 21603=2 29649=A{29102=1 29104=1 29654=1}",
         .findings = "named error 851 on 29105, named error 851 on 29651, named error 851 on 29114"},
        {.values = "20120=8 20170=1 20500=1 21603=1 29649=A{29663=1 29659=1 29114=1}",
         .findings = "named problem 851 on 29662, named problem 851 on 29651, named warning 851 on 29113"},
        {.values = "20120=8 20170=1 20500=1 21603=3 29649=A{29659=1 29114=1}",
         .findings = "named error 851 on 29133"},
        {.values = "20120=8 20170=1 20500=1 21603=3 29099=A{29110=1 29110=1 29110=3 29111=2 29111=1} "
                   "29120=2",
         .findings = "named warning 334 on 29110[1.3], named warning 334 on 29120"},
        {.values = "20120=8 20170=1 20500=1 20120=2 20020=1 27410=1", .findings = "warning 335 on 27062"},
    });
}

// 20120=9 passes without a 20020 and 20120=2 does not, so 856 names row 3. 29706=1 asks for 29704,
// but 29702=1 in its place does not.
TEST(ChkT5013, RequiredEntriesHaveTheirOwnNeeds) {
    ExpectFindings(ReturnType::T5013, &ChkT5013::CheckRequiredEntries, {
        {.values = "20120=8 20170=1 20500=1 20120=9 20120=2 27028=A",
         .findings = "named error 851 on 29343, warning 856 on 20020[3]"},
        {.values = "20120=8 20170=1 20500=1 29646=1 29649=A{29659=1}",
         .findings = "named error 851 on 29115"},
        {.values = "20120=8 20170=1 20500=1 20120=2 20020=1 20890=9 29706=1",
         .findings = "named warning 851 on 29704"},
        {.values = "20120=8 20170=1 20500=1 20120=2 20020=1 20890=9 29702=1", .findings = ""},
    });
}

TEST(ChkT2, Kw20120RowsAllocatesIncomeAmongProvinces) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw20120Rows, {
        {.values = "20120=1 20120=2", .findings = ""},
        {.values = "20120=1 20120=2 20130=5 20120=9", .findings = "error 892 on 20120[3]"},
        {.values = "20500=19 20120=1 20120=2 20120=9", .findings = ""},
        {.values = "20120=1 20120=2 20160=49.5 20120=9 20160=50", .findings = "warning 893 on 20160[3]"},
        {.values = "20120=1 20120=2 20160=49.99 20120=9 20160=50", .findings = ""},
    });
}

// Row 3 has 20160=50 and is reported all the same, whereas T2 accepts percentages on rows without
// amounts.
TEST(ChkT5013, Kw20120RowsTakesNoPercentage) {
    ExpectFindings(ReturnType::T5013, &ChkT5013::CheckKw20120Rows, {
        {.values = "20120=1 20120=2 20135=5 20120=9 20160=50", .findings = "error 892 on 20120[3]"},
    });
}

// Having no 20530 at all is itself a finding, so the empty return draws 1087. When 20530=3 is
// entered twice, the error names the second row and the first is left alone.
TEST(ChkT2, Kw20530RowsChecksSignersAndShareholders) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw20530Rows, {
        {.values = "", .findings = "problem 1087 on 20530"},
        {.values = "20530=3 20530=3", .findings = "error 906 on 20530[2]"},
        {.values = "20120=12 20530=5 27036=1",
         .findings = "named error 851 on 28328, problem 1070 on 20625, warning 1068 on 20531"},
        {.values = "20080=1 20120=2 20530=3 20530=1 20531=50 20530=8 20532=50 20550=1 27661=T1",
         .findings = "named warning 851 on 20550[2], named warning 851 on 20590[2], problem 489 on "
                     "27661[3], named warning 851 on 20530[3] ': K28338 or ShareholderQcId or "
                     "ShareholderNEQ'"},
        {.values = "20080=1 20120=2 20530=3 20530=9 20570=5",
         .findings = "warning 612 on 27036, problem 1195 on 20570[2]"},
    });
}

// The previous year's 20675=1 differs from 20080=2 and draws 964, but 13 is accepted beside
// 20080=1. A previous period that ended in November does not lead up to a December year end and
// draws 965. Month ends are matched as such, so 29 February passes against 28 February of the next
// year.
TEST(ChkT2, Kw20340CodesComparesWithThePreviousYear) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw20340Codes, {
        {.values = "20340=3 20340=5 20340=6", .findings = "warning 842 on 20340, warning 842 on 20340[2]"},
        {.values = "20080=2 20010=31-12-2025 21805=2 20675=1 20670=30-11-2024",
         .findings = "warning 964 on 20675, warning 965 on 20670"},
        {.values = "20080=1 20010=28-02-2025 21805=2 20675=13 20670=29-02-2024", .findings = ""},
        {.values = "20120=1 20030=7 20340=1 20400=7",
         .findings = "problem 1198 on 20340, problem 1197 on 20400"},
    });
}

// 27354 must not repeat the return's own 20030; both are 7 here.
TEST(ChkT5013, Kw20340CodesChecksThePredecessor) {
    ExpectFindings(ReturnType::T5013, &ChkT5013::CheckKw20340Codes, {
        {.values = "20120=1 20030=7 20340=2 27354=7", .findings = "problem 1177 on 27354"},
    });
}

// Without 27640 the restriction is off and 22050 passes. With 27640=1 it draws warning 82, while
// 102, 20120, 20130 and 22060 remain allowed. For 2006, 27640=2 is itself reported with 1114, and
// 22050 is left alone.
TEST(ChkT2, ShortFormAllowsOnlyItsOwnKeywords) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckShortForm, {
        {.values = "22050=5", .findings = ""},
        {.values = "27424=2", .findings = "error 83 on 27640"},
        {.values = "27640=1 102=A 20120=1 20130=5 22050=5 22060=5:1",
         .findings = "named warning 82 on 22050"},
        {.year = 2006, .values = "27640=2 22050=5", .findings = "named warning 1114 on 27640"},
    });
}

// With codes 54 and 56 under 12502, 28800=2 and 28801=3 no longer draw 789 and 791. Code 8 asks
// for a 20340, and 20340=12 answers it.
TEST(ChkT2, Kw28518AndKw12502CodesFollowsWhatWasFiled) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw28518AndKw12502Codes, {
        {.values = "28518=00000000", .findings = "error 1196 on 28518"},
        {.values = "12502=01-01-2025:23 12502=01-01-2025:8 12502=01-01-2025:20",
         .findings = "warning 794 on 20340, warning 793 on 20340, warning 580 on 20340"},
        {.values = "12502=01-01-2025:8 20340=12", .findings = ""},
        {.values = "28800=2 28163=4 28801=3 28155=2",
         .findings = "warning 789 on 28800, warning 790 on 28163, warning 791 on 28801, warning 792 on "
                     "28155"},
        {.values = "28800=2 28801=3 12502=01-01-2025:54 12502=01-01-2025:56", .findings = ""},
    });
}

// Row 1 has 26793 and lacks 26794, so 26794 is named. Row 2 lacks both, yet only 26793 is reported
// for it.
TEST(ChkT2, Kw22219LinksReportsTheFirstGap) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw22219Links, {
        {.values = "20120=9 22219=A{26793=A} 22219=B",
         .findings = "named problem 1054 on 26794, named problem 1054 on 26793[2]"},
    });
}

TEST(ChkT2, Kw20120Code12CompanionsAreForAlbertasLongForm) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw20120Code12Companions, {
        {.values = "20120=12", .findings = "error 942 on 20504, warning 943 on 20663, warning 944 on 20664"},
        {.values = "20120=12 27640=1", .findings = ""},
    });
}

// 26489 is never entered; its [2] comes from the row of the 26488=4 that needs it.
TEST(ChkT2, Kw26488CompanionIsForCode4) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw26488Companion, {
        {.values = "26488=3 26488=4", .findings = "named problem 850 on 26489[2]"},
    });
}

// Rows 1 and 3 share the value 1, and the 2 between them does not break the pair, so the rows need
// not be adjacent.
TEST(ChkT2, Kw21920PairsReportsBothRows) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw21920Pairs, {
        {.values = "21920=1 21920=2 21920=1", .findings = "warning 907 on 21935, warning 907 on 21935[3]"},
    });
}

// Only the message number depends on the year; an amount in 26155 clears the error.
TEST(ChkT2, Kw26151CompanionChangesItsMessageIn2017) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw26151Companion, {
        {.year = 2016, .values = "26151=1", .findings = "error 966 on 26155"},
        {.year = 2017, .values = "26151=1", .findings = "error 781 on 26155"},
        {.year = 2017, .values = "26151=1 26155=5", .findings = ""},
    });
}

// Rows 2 and 3 both lack 22880, but only the first gap is reported.
TEST(ChkT2, Kw25100CompanionNeedsAName) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw25100Companion, {
        {.values = "25100=1 22880=A 25100=1 25100=1", .findings = "warning 1005 on 22880[2]"},
    });
}

TEST(ChkT2, Kw26826CompanionIsAnError) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw26826Companion, {
        {.values = "26826=1", .findings = "error 1069 on 26827"},
    });
}

TEST(ChkT2, Kw21990AppliesIn2000Only) {
    // 5:2 passes and 5:1 is refused, so problem 1103 depends on the code after the colon and not
    // on the amount.
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw21990, {
        {.year = 2000, .values = "20650=5:2 20650=5:1", .findings = "problem 1103 on 20650[2]"},
        {.year = 2000, .values = "21990=5", .findings = "problem 1102 on 21990"},
        {.year = 2001, .values = "21990=5", .findings = ""},
    });
}

// The keyword named depends on what is entered: without 21805 the warning is on 21609, and with
// 21805=2 it moves to 20677, in row 2 because 21805=3 comes first. 21609=1 is satisfied by 20507.
// For 2014, code 2 passes and the code 1 after it is reported.
TEST(ChkT2, Kw21609CompanionsNeedsThePreviousYear) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw21609Companions, {
        {.values = "21609=4 21609=2", .findings = "warning 1021 on 21609[2]"},
        {.values = "21609=2 21805=3 21805=2", .findings = "warning 1021 on 20677[2]"},
        {.values = "21609=2 21805=2 20677=1", .findings = ""},
        {.values = "21609=1 20120=1 20507=1", .findings = ""},
        {.values = "21609=1 20120=1", .findings = "warning 1021 on 21609"},
        {.year = 2014, .values = "21609=2 21609=1", .findings = "warning 1021 on 21609[2]"},
        {.values = "24350=5", .findings = "warning 1083 on 24350"},
    });
}

// The warning names 28768, but 28770=1 is enough to clear it.
TEST(ChkT2, Kw28768CompanionTakesAnyOfThree) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw28768Companion, {
        {.values = "20080=1 20120=2", .findings = "named warning 778 on 28768"},
        {.values = "20080=1 20120=2 28770=1", .findings = ""},
    });
}

// Row 1 has no 28822 and passes; row 2 has one with nothing in it and is reported. An empty entry
// is therefore not the same as a missing one.
TEST(ChkT2, Kw26596CompanionRefusesAnEmptyName) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw26596Companion, {
        {.values = "26596=1 26596=1 28822=", .findings = "named error 851 on 28822[2]"},
    });
}

// Codes 2 and 3 of 29647 stand in the same row, and with 29442=1 present the one entry still asked
// for is 29889.
TEST(ChkT5013, Kw29646RowsFollowsTheCodes) {
    ExpectFindings(ReturnType::T5013, &ChkT5013::CheckKw29646Rows, {
        {.values = "29646=1 29647=1:2 29647=1:3 29442=1", .findings = "named error 851 on 29889"},
    });
}
// clang-format on

}  // namespace
}  // namespace korvan::test
