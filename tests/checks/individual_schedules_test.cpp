/*
 * Feeds short keyword=value returns to individual ChkT1 checks and compares the findings they
 * raise with an expected text. Each table goes to ExpectFindings with the return type and a
 * pointer to the check method; a row holds the input, the expected findings and, where the rule
 * needs it, a year or a setup hook. Empty findings mean the check must stay quiet, so many tables
 * pair a reported row with a close variant that passes. An index such as [2] or [1.2] points at a
 * later record or a later value within one, and a bare number at the first. A finding may name a
 * keyword that the input never enters, which is how a missing entry is reported.
 */
#include "checks/individual/chk_t1.h"
#include "support/checks/findings.h"

namespace korvan::test {
namespace {

// A repeated 12002 opens a new statement, and an index like 12475[2] counts statements. The 1999
// row shows this: its second 12475 belongs to the second 12002, while 12474 is reported without
// being entered.
TEST(IndividualSchedules, Statements) {
    // Business names are compared without regard to case, so Shop and SHOP count as the same name.
    // Using the name twice is accepted when the first statement has 12742=5 and the next has
    // 12742=6; a 5 with no 6 after it gets warning 640. In the last row the two 12521 shares of 60
    // add up to 120.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckSlips,
        {
            {.values = "12002=1 13635=Shop 12302=20:Al{17344=x} 12302=20",
             .findings = "warning 985 on 12302[1.2], warning 282 on 12302[1.2]"},
            {.year = 1999,
             .values = "703=1 12002=1 12742=4 12475=5:11 12002=1 12475=5:9",
             .findings = "error 289 on 12475[2], warning 483 on 12475, warning 281 on 12474"},
            {.values = "12002=1 13635=Shop 12002=1 13635=SHOP 12742=6",
             .findings = "error 273 on 13635, error 272 on 13635[2], warning 274 on 13635[2]"},
            {.values = "12002=1 13635=Shop 12742=5 12002=1 13635=Shop 12742=6", .findings = ""},
            {.values = "12002=1 13635=Shop 12742=5", .findings = "warning 640 on 13635"},
            {.values = "12002=1 13648=311 13649=476 12521=60:1 12521=60:6 16896=101",
             .findings = "named error 414 on 16896, warning 484 on 13648, warning 485 on 13649, warning 414 "
                         "on 12521"},
        });
}

// The first row holds the accepted form of each number, and the second breaks the same fields by
// length or letter case.
TEST(IndividualSchedules, StatementNumbers) {
    // 13628 passes with nine digits and is reported with eight; 13701 is the reverse, passing with
    // eight and failing with nine. 13616 and 15966 differ from their accepted forms only by
    // lower-case letters, so changing the case of these inputs would remove what the row tests.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckSlips,
        {
            {.values = "12002=1 13635=Shop{13628=123456782 13616=123456782RT0001} 13701=00000000 "
                       "15966=12345-ABCDE-12345",
             .findings = ""},
            {.values = "12002=1 13635=Shop{13628=12345678 13616=123456782rt0001} 13701=123456789 "
                       "15410=1234567890 15966=12345-abcde-12345",
             .findings = "named warning 97 on 13628, named warning 98 on 13616, named warning 99 on 13701, "
                         "named warning 1120 on 15410, named warning 116 on 15966"},
            {.values = "12002=1 14734=123 14554=4400000000",
             .findings = "named error 486 on 14734, named warning 1145 on 14554"},
        });
}

// Duplicates are sought inside one statement: the pair A and x may come back under the next 12002
// without a finding.
TEST(IndividualSchedules, StatementDuplicates) {
    // Both parts of the pair must match, ignoring case, so A{x} and a{X} collide and both copies
    // are reported, while A{x} and B{x} do not. In the last row shop finds its statement despite
    // the capital, but Flat exists only under 12002=7 and is reported.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckSlipDuplicates,
        {
            {.values = "12002=1 14946=A{14945=x} 14946=a{14945=X}",
             .findings = "error 264 on 14945, error 264 on 14945[2]"},
            {.values = "12002=1 14946=A{14945=x} 14946=B{14945=x} 12002=1 14946=A{14945=x}", .findings = ""},
            {.values = "16232=shop 16233=Flat 12002=1 13635=Shop 12002=7 13635=Flat",
             .findings = "named warning 643 on 16233"},
        });
}

// A share of 100 for someone else draws the warning. The quiet row splits it as 99.99 + 0.01 =
// 100, so even a hundredth entered in 13626 is enough.
TEST(IndividualSchedules, OwnShare) {
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckKw12302Totals,
        {
            {.values = "12002=1 13635=Shop 12302=100:Al", .findings = "warning 671 on 12302"},
            {.values = "12002=1 13635=Shop{13626=0.01} 12302=99.99:Al", .findings = ""},
        });
}

// 12005 has to agree with its parts: 5 in 12004 plus 5 in 12724 gives the 10 entered. Without
// 12724 the parts reach only 5 and 12005 is reported.
TEST(IndividualSchedules, Kw12005) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw12005,
                          {
                              {.values = "12002=1 12004=5:1 12724=5:1 12005=10", .findings = ""},
                              {.values = "12002=1 12004=5:1 12005=10", .findings = "warning 453 on 12005"},
                          });
}

// Number 927 occurs here both as an error on 13428 and as a warning on 12548, so an expectation
// needs severity and keyword as well as the number.
TEST(IndividualSchedules, Kw13428) {
    // For 12543 the edge lies between 31, which passes, and 32, which gets 924. With 12547=0 the
    // amounts in 12548 and 12549 are both reported; with 12547=200 the same amounts pass, and
    // leaving out 12549 brings 925 on the absent keyword.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckKw13428,
        {
            {.values = "12002=1 13428=6:1 13428=5:2", .findings = "error 927 on 13428"},
            {.values = "12540=1 12542=01-12-2025 12543=31 12547=200 12548=50 12549=25", .findings = ""},
            {.values = "12540=1 12542=01-12-2025 12543=32 12547=0 12548=50 12549=25",
             .findings = "warning 924 on 12543, warning 927 on 12548, warning 926 on 12549"},
            {.values = "12540=1 12547=200", .findings = "warning 925 on 12549"},
        });
}

// 12609=1 asks for 12948, and its absence is warning 928. When it is entered, 50 is still reported
// and 51 passes, so the limit is strict. Separately, 12604=11 exceeds 12605=10 and gets 930, while
// 5 does not.
TEST(IndividualSchedules, Kw12609) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw12609,
                          {
                              {.values = "12609=1 12605=10", .findings = "warning 928 on 12948"},
                              {.values = "12609=1 12605=10 12604=11 12948=50",
                               .findings = "warning 930 on 12604, warning 929 on 12948"},
                              {.values = "12609=1 12605=10 12604=5 12948=51", .findings = ""},
                          });
}

// The braces attach entries to one property row, and the check looks at how those entries fit
// together and with the row's code.
TEST(IndividualSchedules, PropertyRows) {
    // 13759 and 13579 ask for each other, whichever is missing being the one reported, but code 49
    // on 13579 lifts the request. A second 13576 within one row is an error at [1.2]. Code 57 with
    // 16561 is reported in the first 57 row but passes for 2018. In the last row the value dated
    // on the last day of 1971 passes and the one dated a day later is reported, so moving either
    // date loses the boundary.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckLinkedRows13572,
        {
            {.values = "13572=8{13759=5}", .findings = "warning 747 on 13579"},
            {.values = "13572=8{13579=5:1}", .findings = "warning 746 on 13759"},
            {.values = "13572=8{13579=5:49}", .findings = ""},
            {.values = "13572=45{13576=5 16555=5:x 13575=1}",
             .findings = "error 957 on 16555, error 745 on 13575, error 796 on 13575"},
            {.values = "12002=1 13607=45{13576=5 13576=6}", .findings = "error 957 on 13576[1.2]"},
            {.year = 2004,
             .values = "13572=13{13575=5 13587=1 13588=1}",
             .findings = "warning 877 on 13584, warning 958 on 13588"},
            {.values = "13572=57{16561=1} 13572=14{16559=5 13577=5}",
             .findings = "warning 576 on 13572, warning 572 on 13572[2]"},
            {.year = 2018, .values = "13572=57{16561=1}", .findings = ""},
            {.values = "13572=78{13932=5 13583=5:x}", .findings = "named error 1141 on 13932"},
            {.values = "13572=1 13768=1{13427=31-12-1971} 13768=2{13427=01-01-1972}",
             .findings = "warning 399 on 13768[1.2]"},
        });
}

// Several kinds of disposal record are covered by the one method, and the year decides which rules
// apply, so a row's year must stay with its values.
TEST(IndividualSchedules, Dispositions) {
    // For 1995 the amounts 12, 10 and 20 give three warnings under 17007=4 and none under
    // 17007=13, which isolates the code. A 12633 without 12224 is an error on the missing amount.
    // In the 2014 row the second record holds both 12224 and 12027, yet only 12027[2] is expected,
    // and the record with 12633=12 draws nothing.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckKw17007,
        {
            {.values = "17007=1 13789=5 13786=9 12404=1",
             .findings = "warning 680 on 12690, warning 46 on 12404, warning 650 on 17007"},
            {.year = 2004,
             .values = "17007=8 12690=01-01-2004 13789=5 12404=6",
             .findings = "warning 45 on 12404, warning 652 on 17007"},
            {.year = 1995,
             .values = "17007=4 12467=12 12468=10 13786=20",
             .findings = "warning 961 on 12467, warning 921 on 12467, warning 651 on 17007"},
            {.year = 1995, .values = "17007=13 12467=12 12468=10 13786=20", .findings = ""},
            {.year = 1990,
             .values = "12154=1 12096=5 12097=4 13677=1",
             .findings = "warning 659 on 13677, warning 661 on 12154"},
            {.year = 2011, .values = "17010=5", .findings = "warning 754 on 17010"},
            {.values = "12633=1", .findings = "error 665 on 12224"},
            {.values = "12633=1 12224=10 12027=11 12226=4",
             .findings = "warning 662 on 12027, warning 662 on 12226"},
            {.year = 2014,
             .values = "12633=1 12224=10 12633=1 12224=10 12027=10 12633=12 12224=10",
             .findings = "error 666 on 12224, error 666 on 12027[2]"},
        });
}

// Each 17010 is expected to carry its own 12009. The one entered belongs to the first record, so
// the finding names 12009[2], which has no entry in the input.
TEST(IndividualSchedules, Kw17010) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw17010,
                          {
                              {.values = "17010=3 12009=1 17010=3", .findings = "warning 922 on 12009[2]"},
                          });
}

// In the 1994 row a 12016 of -1 is reported under 12022=3 but not under 12022=2. The 1995 row
// expects silence for code 3.
TEST(IndividualSchedules, Kw12021) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw12021,
                          {
                              {.year = 1994,
                               .values = "12021=1 12022=3 12016=-1 12017=1 12021=1 12022=2 12016=-1",
                               .findings = "warning 677 on 12016"},
                              {.year = 1995, .values = "12021=1 12022=3 12016=-1", .findings = ""},
                          });
}

// The 12595 entry follows the second 12033 and satisfies that one only, which leaves the first
// record to be reported.
TEST(IndividualSchedules, Kw12033) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw12033,
                          {
                              {.values = "12033=3 12033=3 12595=1", .findings = "warning 676 on 12033"},
                          });
}

// The index follows the 12058 record, not the count of 12060 entries: three are entered, but the
// last is 12060[4] because the first record has none.
TEST(IndividualSchedules, Kw12058) {
    // The two-digit 97 is reported as [2]. Under 12058=3, 1995 passes and 1994 is reported, which
    // puts the edge for this 2005 return ten years back.
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw12058,
                          {
                              {.year = 2005,
                               .values = "12058=1 12058=1 12060=97 12058=3 12060=1995 12058=3 12060=1994",
                               .findings = "warning 674 on 12060[2], warning 675 on 12060[4]"},
                          });
}

// The last two rows work out a balance: 9 under 14396=5 less 2 under 14396=2 leaves 7. A 14592 of
// 7 therefore passes, and 5 gets warning 43.
TEST(IndividualSchedules, Kw14590) {
    // With no 14396 records to compare, the same 14592=5 gets warning 44 instead. Its index is [2]
    // because it hangs on the second 14590, though it is the first 14592 entered.
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw14590,
                          {
                              {.year = 2004,
                               .values = "14590=1 14591=5^:2001 14590=6 14592=5:2001",
                               .findings = "warning 874 on 14591, warning 44 on 14592[2]"},
                              {.year = 2004,
                               .values = "14590=6 14592=5:2001 14396=5 14453=9:2001 14396=2 14453=2:2001",
                               .findings = "warning 43 on 14592"},
                              {.year = 2004,
                               .values = "14590=6 14592=7:2001 14396=5 14453=9:2001 14396=2 14453=2:2001",
                               .findings = ""},
                          });
}

// Dates are judged against the return's year, against each other and for being complete, so a row
// without its own year depends on the default that ExpectFindings supplies.
TEST(IndividualSchedules, Dates) {
    // The same date passes in 12826 and is reported in 12164, since the permitted range depends on
    // the keyword. A zero day is an error in 1023, a zero month for 2017 only a warning, and a
    // zero day and month pass in 12114. An end date one day before its start gives error 951. In
    // the last row exactly ten years between 16024 and 16025 pass and one more day is reported.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckT1Dates,
        {
            {.values = "12164=01-01-2026 12899=01-01-2024 12216=31-12-2024 12826=01-01-2026",
             .findings = "warning 935 on 12164, warning 933 on 12899, warning 934 on 12216"},
            {.values = "12100=6 12101=01-01-2024 12100=4 12101=01-01-2025 14551=5",
             .findings = "warning 933 on 12101, warning 101 on 12101[2]"},
            {.values = "12002=1 12742=1 13635=Shop", .findings = "warning 952 on 12742"},
            {.values = "12002=1 12742=1 13635=Shop{13622=01-06-2025 13621=31-05-2025 13623=5:01-01-2025}",
             .findings = "error 951 on 13621, warning 187 on 13622"},
            {.values = "12002=1 13635=Shop{13622=01-01-2024 13621=31-05-2025}",
             .findings = "warning 188 on 13621"},
            {.values = "1023=00-05-2025 12114=00-00-2025 108=01-01-2026",
             .findings = "error 962 on 1023, warning 935 on 108"},
            {.year = 2017, .values = "1023=01-00-2017", .findings = "warning 962 on 1023"},
            {.year = 2016,
             .values = "12633=5 15942=17-03-2007 12633=10 15942=01-01-2013",
             .findings = "warning 117 on 15942, warning 118 on 15942[2]"},
            {.values = "12633=10 15942=01-01-2025 12633=14 15942=01-01-2020 12633=6 15942=01-01-2016",
             .findings = "warning 122 on 15942, warning 998 on 15942, warning 999 on 15942[2]"},
            {.values = "16024=01-01-2010 16025=01-01-2020 16024=01-01-2010 16025=02-01-2020",
             .findings = "warning 123 on 16025[2]"},
        });
}

// The rule applies only with customEdition2 switched on: the first and last rows have the same
// input, and only the one whose hook sets the flag expects an error.
TEST(IndividualSchedules, Minor) {
    // The two flagged rows differ by a single day in 108, the later date being reported and the
    // earlier one passing, so they pin the cut-off exactly.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckMinorCode,
        {
            {.year = 2013,
             .values = "12503=1 108=16-03-1996",
             .findings = "error 992 on 12503",
             .given = [](TestReturn& subject) { subject.kernel.globals().customEdition2 = true; }},
            {.year = 2013,
             .values = "12503=1 108=15-03-1996",
             .findings = "",
             .given = [](TestReturn& subject) { subject.kernel.globals().customEdition2 = true; }},
            {.year = 2013, .values = "12503=1 108=16-03-1996", .findings = ""},
        });
}

// The first row expects 442 on 13945 because that keyword is missing; the quiet row enters it and
// also drops 1024, the other date.
TEST(IndividualSchedules, Residency) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw12174,
                          {
                              {.values = "12174=1 1024=01-01-2020 1023=01-05-2025",
                               .findings = "warning 932 on 12174, warning 442 on 13945"},
                              {.values = "12174=1 1023=01-05-2024 13945=1", .findings = ""},
                          });
}

// Some expectations point at a value inside the second group, others at a keyword that stands
// alone, so the order of the groups in the input matters.
TEST(IndividualSchedules, LinkedDates) {
    // With 15084=2 the last day of 2007 passes and the day after is reported. 17127 is entered
    // once but expected as 17127[2], because it belongs to the second 17126.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckLinkedDates,
        {
            {.values = "14367=3 17417=a{15084=2 15338=01-01-2008} 17417=b{15084=2 15338=31-12-2007}",
             .findings = "warning 439 on 15338"},
            {.values = "14367=1 17417=a{16153=5 15772=5 15773=5 16154=5} 17417=b{15772=1}",
             .findings = "warning 786 on 15772[2], warning 787 on 15773, warning 788 on 16154"},
            {.values = "16924=a 16927=2 16924=b 16927=1 17126=c 17126=d 17127=2 17029=1",
             .findings = "warning 337 on 16924, warning 336 on 16927, warning 63001 on 17126, warning 63001 "
                         "on 17126[2], warning 63002 on 17127[2], warning 329 on 17029"},
        });
}

// Missing partners share number 676, so only the keyword tells the pairs apart: 12070 wants 12071,
// 12221 wants 12648 and 12330 wants 12331.
TEST(IndividualSchedules, CompanionPairs) {
    // The pair 12058 and 12060 depends on the program version. The first row has 12058 without its
    // partner and expects nothing for it, while the row that sets 1100 reports 12060.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckCompanionPairs,
        {
            {.year = 2019,
             .values = "12070=1 12058=1 12221=1 12330=1",
             .findings = "warning 676 on 12071, warning 676 on 12648, warning 676 on 12331"},
            {.year = 2019, .programVersion = 1100, .values = "12058=1", .findings = "warning 676 on 12060"},
        });
}

// The two lists are compared both ways. With 1 and 2 against 2 and 3, the 2 matches, the 1 is left
// over in 13250 and the 3 in 13241, each with its own number. A side with no entries gets 938.
TEST(IndividualSchedules, MatchingNumbers) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckMatchingNumbers,
                          {
                              {.year = 2019, .values = "13233=a", .findings = "warning 938 on 13241"},
                              {.year = 2019,
                               .values = "13250=1 13250=2 13241=2 13241=3",
                               .findings = "warning 939 on 13250, warning 940 on 13241[2]"},
                          });
}

// Under 12847=1 the values 5, 6, 5 repeat the first, so the third is the error at [1.3]. Under
// 12847=3 the same repetition is accepted.
TEST(IndividualSchedules, Kw12847) {
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckKw12847,
        {
            {.values = "12847=1 12849=5 12849=6 12849=5 12847=3 12849=5 12849=5 14228=1 14227='t1a*x'",
             .findings = "error 750 on 12849[1.3], warning 991 on 14227"},
        });
}

// Only the year in 12063 changes between the rows: the same two entries are reported for 2024 and
// accepted for 1987.
TEST(IndividualSchedules, Kw12063) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw12063,
                          {
                              {.values = "12063=2024 12064=1 13300=1",
                               .findings = "warning 681 on 12064, warning 186 on 13300"},
                              {.values = "12063=1987 12064=1 13300=1", .findings = ""},
                          });
}

// 12158 calls for 13718 when 703 is 1 and not when it is 6, so the pair of rows isolates the
// province code.
TEST(IndividualSchedules, Kw13718) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw13718,
                          {
                              {.values = "703=1 12158=1", .findings = "warning 663 on 13718"},
                              {.values = "703=6 12158=1", .findings = ""},
                          });
}

// What 17038 requires depends on 703, and for the 2009 row the missing 14262 is reported.
TEST(IndividualSchedules, Kw17038) {
    // Codes 3 and 4 draw different numbers under 703=10, 633 and 636, so both are entered to cover
    // each branch. The -1 in 14403 brings no finding.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckKw17038,
        {
            {.year = 2009, .values = "703=6 108=01-01-1992 17038=3", .findings = "warning 984 on 14262"},
            {.values = "703=10 17038=3 17038=4 13187=1 14284=8 14403=-1",
             .findings =
                 "warning 633 on 17038, warning 636 on 17038[2], warning 634 on 13187, warning 969 on 14284"},
        });
}

// The reported row has two 13706 records, and 11019[2] is the entry missing from the second. With
// 108 a year later and 14080 entered, nothing is expected.
TEST(IndividualSchedules, Kw13706) {
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckKw13706,
        {
            {.values = "703=1 108=01-01-2008 13706=5 13706=5 14589=5",
             .findings = "warning 950 on 13706, warning 42 on 14589, warning 41 on 11019[2]"},
            {.values = "703=1 108=01-01-2009 13706=5 14589=5 14080=x", .findings = ""},
        });
}

// The part after the colon is a code and the part before it an amount, and the check wants certain
// codes to appear together in one record.
TEST(IndividualSchedules, CodedAmountPairs) {
    // Indices are written into the input here to place several coded values in the same record.
    // Code 10 alone in 14220 and code 8 alone in 14221 are errors; adding codes 4 and 7 to the
    // first and 6 to the second clears both and leaves only 989.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckCodedAmountPairs,
        {
            {.year = 1998,
             .values = "12561[1.1]=5:1 12561[1.2]=5:6",
             .findings = "warning 407 on 12561, warning 408 on 12561[1.2]"},
            {.values = "14220=5:10 14221=5:8", .findings = "error 637 on 14220, error 968 on 14221"},
            {.values = "14220[1.1]=5:10 14220[1.2]=2:4 14220[1.3]=2:7 14221[1.1]=5:8 14221[1.2]=5:6",
             .findings = "warning 989 on 14220"},
        });
}

// Code 2 is reported for 2000 and accepted from the very next year, so the two rows sit on either
// side of the change.
TEST(IndividualSchedules, Kw12419) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw12419,
                          {
                              {.year = 2000, .values = "12419=2", .findings = "warning 639 on 12419"},
                              {.year = 2001, .values = "12419=2", .findings = ""},
                          });
}

// A difference of 0.01 between 5 and 4.99 is accepted, and 5 against 4 is reported. The third pair
// repeats the second, yet one finding is expected.
TEST(IndividualSchedules, Kw12314) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw12314,
                          {
                              {.values = "12313=5 12314=4.99 12313=5 12314=4 12313=5 12314=4",
                               .findings = "warning 417 on 12314[2]"},
                          });
}

// 14299 without 14298 is reported on the keyword that is missing.
TEST(IndividualSchedules, Kw12574) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw12574,
                          {
                              {.values = "12574=1 14299=1", .findings = "warning 866 on 14298"},
                          });
}

// Code 1 passes and code 10 is reported, with [2] showing that the two entries are checked
// separately.
TEST(IndividualSchedules, Kw7004) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw7004,
                          {
                              {.values = "7004=1 7004=10", .findings = "warning 987 on 7004[2]"},
                          });
}

// Amounts are compared by the code after the colon. 2:1 exceeds the single 1:1 in 16001 and is
// reported at [1.2], while 2:3 passes and 3:3 in 16301 does not.
TEST(IndividualSchedules, Kw16300) {
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckKw16300,
        {
            {.year = 2017,
             .values = "13552=1 16001=1:3 16001=1:5 16001=1:1 16300=2:3 16300=2:1 16301=3:3",
             .findings = "warning 776 on 16300[1.2], warning 775 on 16301"},
        });
}

// The explicit [1.1.6] adds a further amount to the first 13103, which then passes; the second
// 13103 lacks it and gets 437. With 703=8 the entry is reported under another number.
TEST(IndividualSchedules, Kw13103) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw13103,
                          {
                              {.year = 2017,
                               .values = "703=6 13103=5 13103[1.1.6]=4 13103=5",
                               .findings = "warning 437 on 13103[2]"},
                              {.year = 2017, .values = "703=8 13103=5", .findings = "warning 438 on 13103"},
                          });
}

// The 12502 entry with amount code 60 is what silences the warning for 16596=2.
TEST(IndividualSchedules, Kw16596) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw16596,
                          {
                              {.values = "16596=2", .findings = "warning 577 on 16596"},
                              {.values = "16596=2 12502=01-03-2026:60", .findings = ""},
                          });
}

// The check also reads the office setup, so the same return can give different findings in
// different offices.
TEST(IndividualSchedules, Kw13552) {
    // 7004=3 is quiet by default and reported once the hook writes '1' at setup position 5943. In
    // the last row 6 exceeds 5 in both pairs under 13552=1, but the same 15829=6 under 13552=3 is
    // not reported.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckKw13552,
        {
            {.values = "13552=6 16419=1 16457=1 7004=1",
             .findings = "warning 139 on 13552, warning 578 on 16457, warning 579 on 7004"},
            {.values = "13552=6 7004=1 14759=2 12502=01-03-2026:40", .findings = ""},
            {.values = "7004=3", .findings = ""},
            {.values = "7004=3",
             .findings = "warning 579 on 7004",
             .given = [](TestReturn& subject) { subject.office.setup.WriteChar(5943, '1'); }},
            {.values = "13552=1 14090=5 15829=6 15908=5 15909=6 13552=3 15829=6",
             .findings = "warning 610 on 15829, warning 611 on 15909"},
        });
}

// 16048=4 is reported unless 16061=49 accompanies it.
TEST(IndividualSchedules, Kw16048) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw16048,
                          {
                              {.values = "16048=4", .findings = "warning 263 on 16048"},
                              {.values = "16048=4 16061=49", .findings = ""},
                          });
}

}  // namespace
}  // namespace korvan::test
