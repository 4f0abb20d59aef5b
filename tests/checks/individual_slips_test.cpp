/*
 * Checks the slip side of ChkT1: payroll deductions, dividends, benefits, credits and retirement
 * income. Rows enter slip amounts, and where a check works out an amount itself, the expected text
 * also quotes it, with the calculated figure first and the entered one in parentheses. Those
 * figures depend on rates for the row's year, so a changed rate or default year changes the
 * expected text as well. Repeating a slip's opening keyword starts a new slip, and later entries
 * belong to it until the next one.
 */
#include "checks/individual/chk_t1.h"
#include "support/checks/findings.h"

namespace korvan::test {
namespace {

// These are macros because adjacent string literals are joined at compile time, which a named
// constant could not do. The trailing space keeps the next keyword from running into 703=6.
#define IN_ONTARIO "108=15-06-1983 703=6 "
// The same date as the Ontario prefix, so rows that use the two differ only in province.
#define IN_QUEBEC "108=15-06-1983 703=1 "

// The 2023 figures can be recomputed: (50,000 - 3,500) x 5.95% = 2,766.75 for 13908 and 50,000 x
// 1.63% = 815 for 13099. An entry of 2,766 passes although it is 0.75 short, while 814 is a full
// dollar off and is reported.
TEST(IndividualSlips, Payroll) {
    // An asterisk after an amount silences its warning. Codes 2 and 3 in 14317 remove the request
    // for 13908 and 13099, and entering those amounts anyway is then reported. In the row with 108
    // in May 2005, eighteen is reached during 2023 and seven months count: (10,000 - 3,500 x 7/12)
    // x 5.95% = 473.52. A year younger, the calculated amount is zero.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckPayrollContributions,
        {
            {.year = 2023,
             .values = IN_ONTARIO "15079=50000 13908=2000 13099=815",
             .findings = "warning 58 on 13908 ' $2,766.75  ($2,000.00)'"},
            {.year = 2023, .values = IN_ONTARIO "15079=50000 13908=2000* 13099=815", .findings = ""},
            {.year = 2023,
             .values = IN_ONTARIO "15079=50000 13908=2766 13099=814",
             .findings = "warning 60 on 13099 ' $815.00  ($814.00)'"},
            {.year = 2006, .values = IN_ONTARIO "15079=50000", .findings = ""},
            {.values = IN_ONTARIO "15079=50000", .findings = "warning 68 on 13908, warning 70 on 13099"},
            {.values = IN_ONTARIO "15079=50000 14317=2 14317=3", .findings = ""},
            {.values = IN_ONTARIO "15079=50000 13147=50000", .findings = ""},
            {.values = IN_ONTARIO "15079=50000 14317=2 14317=3 13908=2766.75 13099=820",
             .findings = "warning 54 on 13908, warning 56 on 13099"},
            {.values = IN_ONTARIO "15079=50000 13908=2766.75 13099=820 13096=1 17034=1 13141=11",
             .findings =
                 "warning 74 on 13141, named warning 851 on 13134, warning 73 on 13096, warning 73 on 17034"},
            {.values = IN_ONTARIO "15079=50000 12512=1:1 13908=2766.75 13099=820",
             .findings = "named error 851 on 13909, named error 851 on 13097"},
            {.values = IN_ONTARIO "15079=50 12512=1:1 13908=0.5 13909=0 13099=0.5 13097=0",
             .findings = "warning 103 on 13909, warning 105 on 13097"},
            {.values = IN_ONTARIO "15079='?' 13134='?'",
             .findings = "named error 462 on 15079, named error 462 on 13134"},
            {.year = 2023, .values = "108=10-05-2005 703=6 15079=10000 14317=3 13908=473.52", .findings = ""},
            {.year = 2023,
             .values = "108=10-05-2006 703=6 15079=10000 14317=3 13908=100",
             .findings = "warning 58 on 13908 ' $0.00  ($100.00)'"},
            // A French return writes the dollar sign after the amount, as its sentences do.
            {.year = 2023,
             .values = IN_ONTARIO "15079=50000 13908=2000 13099=815",
             .findings = "warning 58 on 13908 ' 2 766,75 $  (2 000,00 $)'",
             .given =
                 [](TestReturn& subject) {
                     subject.kernel.globals().language = Language::French;
                     // The expected 2 766,75 needs this comma and the space set below; with
                     // English settings the same amount reads 2,766.75. Only this row's subject is
                     // changed.
                     subject.kernel.settings().decimalSeparator = ',';
                     subject.kernel.settings().thousandsSeparator = ' ';
                 }},
        });
}

// The second contribution covers earnings between two ceilings: (81,200 - 71,300) x 4% = 396.
// Earnings of 90,000 lie above both, so only that band counts. The first contribution stops at the
// lower ceiling: (71,300 - 3,500) x 5.95% = 4,034.10.
TEST(IndividualSlips, SecondContribution) {
    // With 17033 not entered, the finding falls on 15079 and quotes $0.00 as the entered amount;
    // otherwise it falls on 17033 itself. The Quebec row uses 17034 and gets number 388 for the
    // same situation.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckPayrollContributions,
        {
            {.values = IN_ONTARIO "15079=90000 14317=3 13908=4034.10 17033=396", .findings = ""},
            {.year = 2026,
             .values = IN_ONTARIO "15079=90000 14317=3 13908=4034.10",
             .findings = "warning 387 on 15079 ' $396.00  ($0.00)'"},
            // Earnings below the first ceiling owe nothing, not a negative amount.
            {.values = IN_ONTARIO "15079=50000 14317=3 13908=2766.75 17033=50",
             .findings = "warning 387 on 17033 ' $0.00  ($50.00)'"},
            {.values = IN_QUEBEC "15079=50000 14317=3 14317=5 13096=2976 17034=50",
             .findings = "warning 388 on 17034 ' $0.00  ($50.00)'"},
        });
}

// In Quebec the amounts for 50,000 are 46,500 x 6.4% = 2,976, 50,000 x 1.31% = 655 and 50,000 x
// 0.494% = 247.
TEST(IndividualSlips, QuebecPayroll) {
    // The Ontario row with 14232=51000 shows which base each amount uses: 13096 becomes (51,000 -
    // 3,500) x 6.4% = 3,040, while 655 and 247 are still worked out on 50,000. In the row with
    // 14834=1000 that keyword replaces the earnings, giving 1,000 x 0.494% = 4.94. Entering 13908
    // or 17033 in Quebec is itself reported.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckPayrollContributions,
        {
            {.values = IN_QUEBEC "15079=50000 13096=2976 13099=655 14833=247", .findings = ""},
            {.values = IN_ONTARIO "15079=50000 12469=1 14232=51000 13096=3040 13099=655 14833=247",
             .findings = ""},
            {.values = IN_QUEBEC "15079=50000 13908=1 17033=1 12885=5",
             .findings = "warning 72 on 13908, warning 72 on 17033, warning 69 on 13096, warning 70 on "
                         "13099, warning 71 on 14833, warning 94 on 14232"},
            {.values = IN_QUEBEC "15079=50000 14317=2 14317=3 14317=5 13096=1 14833=1 14834=1000",
             .findings = "warning 55 on 13096, warning 59 on 13096 ' $2,976.00  ($1.00)', warning 57 on "
                         "14833, warning 61 on 14833 ' $4.94  ($1.00)'"},
            {.values = IN_QUEBEC "15079=50 12512=1:1 14317=3 14317=5 13096=0.5 13514=0",
             .findings = "warning 104 on 13514"},
        });
}

// Earnings bases may equal the employment income but not exceed it: 100 against 100 passes and 101
// is reported for both keywords.
TEST(IndividualSlips, EmploymentTotals) {
    // A higher 14232 raises the limit for 13514, which is why 110 passes over income of 100. In
    // the last row the extra value at [1.1.1] is 90, and 13514=100 is reported against it.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckEmploymentTotals,
        {
            {.values = "703=6 15079=100 13097=100 13909=100", .findings = ""},
            {.values = "703=6 15079=100 13097=101 13909=101",
             .findings = "warning 195 on 13097, warning 196 on 13909"},
            {.values = "703=1 15079=100 14232=110 13514=110", .findings = ""},
            {.values = "703=1 15079=100 15079[1.1.1]=90 13514=100", .findings = "warning 751 on 13514"},
        });
}

// In 13958 the code after the date separates the start, 1, from the end, 2.
TEST(IndividualSlips, EmploymentPeriod) {
    // A start in the previous December passes when the end falls in the following February. A
    // start later than the end gets 478, an end on the last day of the previous year 479, and an
    // end without a start 480. 12512 with code 32 changes from 481 to 762 when 13952 is entered
    // and the program version is 1010.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckKw12512,
        {
            {.values = "15079=1 12512=5:32", .findings = "warning 481 on 12512"},
            {.programVersion = 1010,
             .values = "15079=1 12512=5:32 13952=1",
             .findings = "warning 762 on 12512"},
            {.values = "15079=1 13958=01-12-2024:1 13958=01-02-2025:2", .findings = ""},
            {.values = "15079=1 13958=01-03-2025:1 13958=01-02-2025:2", .findings = "warning 478 on 13958"},
            {.values = "15079=1 13958=01-03-2024:1 13958=31-12-2024:2", .findings = "warning 479 on 13958"},
            {.values = "15079=1 13958=01-03-2025:2", .findings = "warning 480 on 13958"},
        });
}

// 12850 is entered once but expected as [2], since it belongs to the second 15079. 12851 needs
// 12850 beside it and passes once both are there.
TEST(IndividualSlips, Kw12850) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw12850,
                          {
                              {.values = "15079=1 15079=2 12850=5", .findings = "warning 748 on 12850[2]"},
                              {.values = "15079=1 12851=5:1", .findings = "warning 749 on 12851"},
                              {.values = "15079=1 12850=5 12851=5:1", .findings = ""},
                          });
}

// Both rows have the same input; the missing 15918 is an error only when the hook turns on
// customEdition6.
TEST(IndividualSlips, Kw15918) {
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckKw15918,
        {
            {.values = "15079=1 12512=5:115", .findings = ""},
            {.values = "15079=1 12512=5:115",
             .findings = "error 795 on 15918",
             .given = [](TestReturn& subject) { subject.kernel.globals().customEdition6 = true; }},
        });
}

// The first row is consistent throughout: 1,000 x 1.38 = 1,380 in 14904, 1,000 x 1.15 = 1,150 in
// 12429, and their sum 2,530 in 14873.
TEST(IndividualSlips, Dividends) {
    // The credit is worked out from the taxable amount as entered, not from the corrected one. In
    // the second row 14904 should be 1,380 but holds 1,000, and the expected credit is 150.20,
    // about 15.02% of 1,000. Rates follow the year: the same 1,000 in 12428 becomes 1,180 for
    // 2015, and the 2018 row adds 1,380 and 116 to reach 1,496. The earlier years test which
    // amounts may be left out.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckDividends,
        {
            {.values = "12461=2 14903=1000 14904=1380 14905=207.27 12428=1000 12429=1150 12430=103.85 "
                       "14873=2530 14874=200.79",
             .findings = ""},
            {.values = "12461=2 14903=1000 14904=1000 14905=100",
             .findings = "warning 62 on 14904 ' $1,380.00  ($1,000.00)', warning 63 on 14905 ' $150.20  "
                         "($100.00)'"},
            {.year = 2015,
             .values = "12461=2 12428=1000 12429=1000 12430=100",
             .findings = "warning 64 on 12429 ' $1,180.00  ($1,000.00)', warning 65 on 12430 ' $110.17  "
                         "($100.00)'"},
            {.year = 2018,
             .values = "12461=2 14903=5 14907=1000 16410=100 14873=1 14874=1",
             .findings =
                 "warning 66 on 14873 ' $1,496.00  ($1.00)', warning 67 on 14874 ' $171.85  ($1.00)'"},
            {.year = 2009, .values = "12461=2 14903=1000 14904=1380 14905=261.72", .findings = ""},
            {.year = 2005, .values = "12461=2 12428=100 12429=126", .findings = "warning 757 on 12429"},
            {.year = 2006, .values = "703=1 12461=2 12430=5", .findings = "error 51 on 14906"},
            {.year = 2006, .values = "12461=2 14906=5 14874=1", .findings = "error 50 on 14873"},
            {.year = 2008,
             .values = "703=1 12461=2 14907=5 12428=5",
             .findings = "error 51 on 14903, error 51 on 14906"},
        });
}

// One method serves many slip types, and the 12461 code at the start of a row decides which limits
// are applied to the entries after it.
TEST(IndividualSlips, Limits) {
    // In the first row 12446=9 exceeds 4 + 4 = 8. For 13210, 3 + 3 = 6 is too much against 5 and
    // passes against 6. Slip codes of 900000 and -3 must pass without a finding. In the 2017 row
    // one value, 12526[1.3], draws two warnings, so a value is not dropped after its first
    // finding.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckSlipAmounts,
        {
            {.values = "12461=2 12446=9 12431=4 12432=4:1", .findings = "warning 760 on 12446"},
            {.values = "12461=1 12465=9 12460=9 12436=8:1 13905=1:2 13907=1:1",
             .findings = "warning 761 on 12465, warning 758 on 12460, warning 768 on 13905"},
            {.values = "12461=4", .findings = "warning 956 on 12487, warning 278 on 12483"},
            {.values = "12461=900000", .findings = ""},
            {.values = "12461=-3", .findings = ""},
            {.values = "12461=4 12483=1 12487=2 14923=1 14928=1", .findings = "warning 49 on 14923"},
            {.year = 2017,
             .values = "12461=1 12526=5:1 12526=6:8 12526=6:10 12526=13:9",
             .findings = "warning 276 on 12526[1.2], warning 276 on 12526[1.3], warning 277 on 12526[1.4], "
                         "warning 275 on 12526[1.3]"},
            {.values = "12461=1 12516=5 13184=1",
             .findings = "warning 635 on 12517, named warning 851 on 13183"},
            {.year = 2002, .values = "12461=1 12515=1 12517=1 12519=1", .findings = "warning 398 on 12517"},
            {.values = "12461=1 13210=5:3 13210=3:4 13210=3:11", .findings = "warning 637 on 13210[1.2]"},
            {.values = "12461=1 13210=6:3 13210=3:4 13210=3:11", .findings = ""},
            {.values = "12010=1 14028=2 15079=1 13100=1 12512=2:5",
             .findings = "warning 642 on 14028, warning 641 on 12512"},
            {.values = "14995=1", .findings = "warning 497 on 13264"},
            {.year = 2016, .values = "703=1 13264=1", .findings = "warning 493 on 14995"},
            {.values = "12461=7 13202=5:99", .findings = "named error 1114 on 13202"},
        });
}

// These rows use the same method as the limits above but look at how the parts of a benefit slip
// relate to its total.
TEST(IndividualSlips, Benefits) {
    // 60 + 40 = 100 agrees with 16244 and passes in the first row, while the 2019 row reports the
    // very same entries. The quoted text ', 137, 151' is part of the expected message. 14482 is
    // entered once but is [3], because it sits on the third 12461.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckSlipAmounts,
        {
            {.values = "12461=18 16244=100 16245=60 16679=40", .findings = ""},
            {.year = 2019,
             .values = "12461=18 16244=100 16245=60 16679=40",
             .findings = "warning 446 on 16244"},
            {.values = "12461=18 14097=1", .findings = "named error 851 on 16245"},
            {.year = 1997,
             .values = "12461=18 13086=100:1 13086=60:2",
             .findings = "warning 444 on 13503, warning 446 on 13086"},
            {.year = 2016, .values = "12461=18 13086=60:2", .findings = "warning 445 on 13086"},
            {.values = "12461=7 12432=50:59 12432=50:197 12432=40:198",
             .findings = "error 645 on 12432[1.2]"},
            {.values = "15972=1 12461=7 12432=5:201 12461=13 12461=30 14482=2",
             .findings =
                 "warning 647 on 12432, warning 648 on 12461[2] ', 137, 151', warning 779 on 14482[3]"},
            {.year = 2016, .values = "15972=1 12461=30 14482=1", .findings = "warning 911 on 14482"},
        });
}

// An amount on a slip must be matched in the contribution records: 500 in 13211 is satisfied by
// 500 in 13406.
TEST(IndividualSlips, SlipsAgainstContributions) {
    // Without any contribution record the missing 13406 draws two findings, 435 and 499. In the
    // last row it is named as [2], the record with 13404=1, and not the one with 13404=2 before
    // it.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckSlipAmounts,
        {
            {.values = "12461=8 13211=500:5", .findings = "warning 435 on 13406, named warning 499 on 13406"},
            {.values = "12461=8 13211=500:5 13404=2 13404=1 13406=500:2", .findings = ""},
            {.values = "15079=1 15633=5:6 13404=2 13404=1", .findings = "named warning 436 on 13406[2]"},
        });
}

// Credits are compared with a rate applied to their base, and the rate quoted in the message
// changes with the year: 15435 is held to 15% for 2015 and 20% for 2021.
TEST(IndividualSlips, Credits) {
    // The first row contains a cap: 9,000 in 13399 allows a credit of 750, which is 15% of 5,000.
    // The two-slip rows show the effect of totals. Credits of 25 + 25 = 50 are exactly 20% of 100
    // + 150 = 250, although the first slip alone stands at 25%. In the last row the 15 that passes
    // on a base of 100 is reported once the second slip brings the base to 200.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckCreditSlips,
        {
            {.values =
                 "12461=21 13397=1000 15429=150 13399=9000 15430=750 15433=1000 15435=150 15439=100 15440=15",
             .findings = ""},
            {.values = "12461=22 13397=1000 15429=1 13399=1000 15430=1 15431=1000 14330=1",
             .findings = "warning 87 on 15429, warning 88 on 15430, warning 89 on 14330"},
            {.year = 2015, .values = "12461=22 15429=1", .findings = ""},
            {.values = "12461=21 15429=1 15441=1",
             .findings = "named warning 851 on 13397, named warning 851 on 15439"},
            {.year = 2009,
             .values = "12461=21 15432=100 15434=1 15433=100 15435=1 15436=100 15437=1",
             .findings = "warning 90 on 15434, warning 102 on 15435 '15%', warning 92 on 15437"},
            {.year = 2014,
             .values = "12461=21 15433=100 15435=20 15436=100 15438=25",
             .findings = "warning 91 on 15435 '15%'"},
            {.year = 2015,
             .values = "12461=21 15432=100 15434=15 15433=100 15435=25 15436=100 15438=25",
             .findings = "warning 108 on 15434, warning 109 on 15435 '15%', warning 110 on 15438"},
            {.year = 2021,
             .values = "12461=21 15432=100 15434=1 15433=100 15435=15 15436=100 15438=25 15439=9 15441=1",
             .findings = "warning 236 on 15435 '20%', warning 237 on 15438, warning 93 on 15441"},
            // The bases are the return's totals, not each slip's.
            {.values = "12461=21 15436=100 15438=25 12461[2]=21 15436[2]=150 15438[2]=25", .findings = ""},
            {.values = "12461=21 15436=125 15438=25 12461[2]=21 15436[2]=10 15437[2]=1",
             .findings = "warning 237 on 15438"},
            {.values = "12461=21 15439=100 15440=15 12461[2]=22 15439[2]=100 15441[2]=1",
             .findings = "warning 93 on 15440, warning 93 on 15441[2]"},
        });
}

// Seven digits are an error and eight pass, so the rows sit on both sides of the length rule.
TEST(IndividualSlips, Kw15953) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw15953,
                          {
                              {.values = "12461=21 15953=1234567", .findings = "error 124 on 15953"},
                              {.values = "12461=21 15953=12345678", .findings = ""},
                          });
}

// Code 7 in 12488 has to appear in 13185 too. The amounts are equal in both rows, so only the code
// decides.
TEST(IndividualSlips, Kw12488) {
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckKw12488,
        {
            {.values = "12461=1 12488=5:7 13185=5:1", .findings = "named warning 970 on 13185"},
            {.values = "12461=1 12488=5:7 13185=5:7", .findings = ""},
        });
}

// Most rows end with 13404=5 13351=9:1. That record belongs to a different rule of this method,
// which would otherwise add warning 270 and hide what the age rows are testing.
TEST(IndividualSlips, RetirementAges) {
    // With 108 in 1954, code 3 passes and code 4 is reported at [1.2]; with 108 in 1953, 13406 is
    // reported as well. The 2006 rows test the earlier limit, once with a person born in 1936, who
    // is 70 that year, and once by setting the partner's age to 70 directly. Records with 13404=2
    // are judged by the partner's age, and get different numbers. For 17040, entering 12327
    // removes the warning.
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckRetirementIncome,
                          {
                              {.values = "108=01-01-1960 703=6 17040=5", .findings = "warning 658 on 17040"},
                              {.values = "108=01-01-1960 703=6 17040=5 12327=1", .findings = ""},
                              {.values = "108=01-01-1954 13404=1 13405=5:3 13405=5:4 13404=5 13351=9:1",
                               .findings = "warning 52 on 13405[1.2]"},
                              {.values = "108=01-01-1953 13404=1 13406=5:1 13404=5 13351=9:1",
                               .findings = "warning 52 on 13406"},
                              {.year = 2006,
                               .values = "108=01-01-1936 13404=1 13405=5:3 13404=5 13351=9:1",
                               .findings = "warning 948 on 13405"},
                              {.values = "12508=1 12410=01-01-1950 13404=2 13406=5:1 13404=5 13351=9:1",
                               .findings = "warning 53 on 13406"},
                              {.year = 2006,
                               .values = "13404=2 13406=5:1 13404=5 13351=9:1",
                               .findings = "warning 949 on 13406",
                               .given = [](TestReturn& subject) { subject.family.partner.age = 70; }},
                              // A spouse whose date of birth is not known is not thousands of years old.
                              {.values = "12508=1 13404=2 13406=5:1 13404=5 13351=9:1", .findings = ""},
                              {.year = 2003,
                               .values = "108=01-01-1945 703=1 12461=21 13610=5 13397=5",
                               .findings = "warning 638 on 13610"},
                          });
}

// Pension amounts are checked against each other here, with ages left out of the input.
TEST(IndividualSlips, RetirementAmounts) {
    // A 13406 with no 13351 gets 270, on 13406 itself when no 13404=5 record exists and on the
    // missing 13351[2] when one does. 12686 must cover its two parts: 50 + 50 = 100 passes, while
    // 60 + 50 = 110 against 40 gives four findings. Entering 12688 alone makes both companions
    // errors. 14176=5 needs 11034, and 4 there is still too little.
    ExpectFindings<ChkT1>(
        ReturnType::T1, &ChkT1::CheckRetirementIncome,
        {
            {.values = "15079=1 13100=10 12461=1 13208=9", .findings = "warning 667 on 13100"},
            {.values = "13404=1 13406=5:1", .findings = "warning 270 on 13406"},
            {.values = "13404=1 13406=5:2 13406=6:3 13404=5",
             .findings = "warning 270 on 13351[2], warning 283 on 13406"},
            {.values = "12686=100 12688=50 12689=50 13404=1 13406=50:1 13404=5 13351=9:1", .findings = ""},
            {.values = "12686=40 12688=60 12689=50 13404=1 13406=50:1 13404=5 13351=9:1",
             .findings =
                 "warning 291 on 12688, warning 285 on 12688, warning 285 on 12689, warning 286 on 12688"},
            {.values = "12688=5",
             .findings =
                 "error 284 on 12686, error 284 on 12689, warning 290 on 12688, warning 285 on 12688"},
            {.values = "14176=5", .findings = "warning 971 on 14176"},
            {.values = "14176=5 11034=4:1", .findings = "warning 972 on 14176"},
        });
}

// 12686 may be entered once; the second entry is the one reported, even though its amount differs.
TEST(IndividualSlips, Kw12686) {
    ExpectFindings<ChkT1>(ReturnType::T1, &ChkT1::CheckKw12686,
                          {
                              {.values = "12686=1 12686=2", .findings = "warning 752 on 12686[2]"},
                          });
}

}  // namespace
}  // namespace korvan::test
