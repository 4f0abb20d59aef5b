// Identification numbers, formats and repeated numbers of corporations and partnerships.
#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "support/checks/findings.h"

namespace korvan::test {
namespace {

// clang-format off
TEST(ChkT2, IdentificationNumbersChecksEachJurisdictionsOwnNumber) {
    // Each 20020 is judged by the 20120 code of its row: 123456782 suits code 12, while code 2
    // takes ten digits with IC 0001. Doubling every second digit of 123456782 and adding up the
    // digits gives 40, a multiple of ten; 123456783 gives 41 and draws problem 1030. A 20030
    // entered empty is reported like NR, but one left out is not.
    ExpectFindings(ReturnType::T2, &ChkT2::CheckIdentificationNumbers, {
        {.values = "20120=1 20030=123456782RC0001 20120=2 20020='1234567892 IC 0001' 20120=12 "
                   "20020=123456782",
         .findings = ""},
        {.values = "20120=1", .findings = ""},
        {.values = "20120=1 20030=", .findings = "problem 1032 on 20030"},
        {.values = "20120=1 20030=NR", .findings = "problem 1032 on 20030"},
        {.year = 2005, .values = "20120=1 20030=NR", .findings = ""},
        {.values = "20120=2 20020=1144444444", .findings = "error 1119 on 20020, error 997 on 20020"},
        {.year = 2002, .values = "20120=2 20020=1-ABC-1234-5", .findings = ""},
        {.year = 2002, .values = "20120=2 20020=1ABC12345", .findings = "warning 1030 on 20020"},
        {.values = "20120=9 27007=123456 20020=12A 27365=1234567890",
         .findings = "warning 1111 on 27007, named problem 78 on 20020, warning 1135 on 27365"},
        {.values = "20120=12 20020=123456783", .findings = "problem 1030 on 20020"},
    });
}

// The same 23030 is judged by the party it stands under: a number ending in IC 0001 passes below
// 28764 with 28402=2 and draws warning 1121 below 28181.
TEST(ChkT2, IdentificationNumbersChecksOtherPartiesNumbers) {
    // A 20031 of the wrong length is an error (1143 for 123), while 1110000008, with its ten
    // digits, draws only warning 996.
    ExpectFindings(ReturnType::T2, &ChkT2::CheckIdentificationNumbers, {
        {.values = "20600=PE 21700=1 28749=1 23116=1",
         .findings = "error 1036 on 21700, error 1043 on 28749, error 1044 on 23116"},
        {.year = 2021, .values = "23116=1 23114=1 23115=1", .findings = ""},
        {.year = 2001, .values = "20600=1", .findings = "problem 1033 on 20600"},
        {.values = "22800=123456782RC0001 22800[2]=1", .findings = "named error 1002 on 22800"},
        {.values = "26293=1 27049=1 26598=1 28635=T1",
         .findings = "error 1109 on 26293, error 1109 on 27049, warning 99 on 26598, named warning 489 on "
                     "28635"},
        {.values = "28635=na 27341='1234567892 SP 0001' 28338=1234567892 28520=123456789", .findings = ""},
        {.values = "27341='1234567892 IC 0001' 28310=1 27339=1",
         .findings = "error 1163 on 28310, named warning 1119 on 27339, named warning 1121 on 27341"},
        {.values = "28402=1 28408=A{23030=12}", .findings = "named warning 1172 on 23030"},
        {.values = "28402=1 28408=A{23030=1234567890}", .findings = "named warning 1120 on 23030"},
        {.values = "28181=1{23030='1234567892 IC 0001'}", .findings = "named warning 1121 on 23030"},
        {.values = "28402=2 28764=A{23030='1234567892 IC 0001'}", .findings = ""},
        {.values = "20031=123 21903=1144444441",
         .findings = "named error 1143 on 20031, named error 1144 on 21903"},
        {.values = "20031=1110000008 21903=5510000008",
         .findings = "named warning 996 on 20031, named warning 1145 on 21903"},
        {.values = "28338=1234567890", .findings = "named warning 1120 on 28338"},
        {.values = "28338='abc 1234567'", .findings = "named warning 1188 on 28338"},
        {.year = 2015, .values = "28338='abc 1234567'", .findings = ""},
        {.values = "28520=12 28522=1{28999=1}",
         .findings = "named error 97 on 28520, named error 646 on 28999"},
    });
}

// The accepted program letters differ from T2: 20030 takes RZ and refuses RC with 1002, and 20020
// takes SP and warns on IC with 1121.
TEST(ChkT5013, IdentificationNumbersHaveTheirOwnProgramsAndPatterns) {
    ExpectFindings(ReturnType::T5013, &ChkT5013::CheckIdentificationNumbers, {
        {.values = "20120=1 20030=123456782RZ0001 20120=2 20020='1234567892 SP 0001' "
                   "27334=123456782RR0001 27305=QAF-99-12345 15342=123456782CR0001 12478=123456782RZ0001"
                   " 27320=A123456",
         .findings = ""},
        {.values = "20120=1 20030=123456782RC0001 20120=2 20020='1234567892 IC 0001'",
         .findings = "problem 1002 on 20030, warning 1121 on 20020[2]"},
        {.values = "27303=NR 29286=NR 27334=NR",
         .findings = "named warning 1003 on 29286, named warning 1000 on 27334"},
        {.values = "21700=1 28069=A{28070=1} 27444=1",
         .findings = "error 1036 on 21700, error 1041 on 28070, named warning 1121 on 27444"},
        {.year = 2015, .values = "28338=1234567892", .findings = "named warning 100 on 28338"},
        {.values = "27305=1 15342=1 12478=123456783RZ0001 27320=B123456",
         .findings = "named warning 114 on 27305, named warning 115 on 15342, warning 1179 on 12478, "
                     "warning 1180 on 27320"},
        {.values = "15342=123456783RC0001", .findings = "named warning 474 on 15342"},
        {.year = 2013, .values = "15342=123456782RC0001", .findings = "warning 1178 on 15342"},
    });
}

// Small letters pass in the certificates, as rp0001 and nrx123456 show. The digit sum of
// 046-454-286 is 50, a multiple of ten like the 40 of 123-456-782, so problem 722 is not about the
// check digit.
TEST(ChkT2, ValueFormatsJudgesTypedValuesAndCertificates) {
    // For 28559 below 26925=7 the year matters: 9012345678 passes by default but draws 235 for
    // 2017. The code in 21609 matters as well: 28627=5:1 draws 1169 under 5 and nothing under 4.
    ExpectFindings(ReturnType::T2, &ChkT2::CheckValueFormats, {
        {.values = "20590=123-456-782 20220='H2X 1Y4' 28706=NA 29074=123456782rp0001 26079=nrx123456",
         .findings = ""},
        {.values = "20590=046-454-286 20220=12345", .findings = "error 208 on 20220, problem 722 on 20590"},
        {.values = "28408=A{28159=1} 28706=1",
         .findings = "problem 489 on 28159, named warning 489 on 28706"},
        {.values = "21609=3 27357=5:1234567A 27408=5:1234567AB",
         .findings = "problem 1130 on 27357, problem 1140 on 27408"},
        {.values = "21609=4 27408=5:1 27778=1{28627=5:1}", .findings = ""},
        {.values = "21609=5 27778=1{28627=5:1}", .findings = "problem 1169 on 28627"},
        {.values = "26925=40{28559=A1}", .findings = "named warning 234 on 28559"},
        {.values = "26925=7{28559=9012345678}", .findings = ""},
        {.values = "26925=7{28559=9112345678}", .findings = "named warning 238 on 28559"},
        {.year = 2017, .values = "26925=7{28559=9012345678}", .findings = "named warning 235 on 28559"},
        {.values = "28383=1 21608=1:5 20760=13 27130=7",
         .findings = "named error 1114 on 20760, named error 1114 on 27130, named problem 81 on 28383, "
                     "named problem 1114 on 21608"},
        {.values = "28911=1:123456789012345678901 22921=12345678901 28407=1:7",
         .findings = "named error 1114 on 28407, problem 265 on 28911, warning 266 on 22921"},
        {.values = "26585=1234567890AB1234",
         .findings = "warning 18 on 26585 '1234567890 or 1234567890TQ1234'"},
        {.values = "29074=123456782RC0001 26079=ABC123456",
         .findings = "error 18 on 29074 '123456789RP1234', error 18 on 26079 'NRA123456'"},
        {.values = "25282=1", .findings = "named error 851 on 26079 ' or K29074'"},
    });
}

// Only the row with 41 is reported; 40 passes here although T2 warns on it. Warning 235 comes
// without a year being set, where T2 gives it for 2017 and not by default.
TEST(ChkT5013, ValueFormatsHaveTheirOwnKeywordsAndCodes) {
    ExpectFindings(ReturnType::T5013, &ChkT5013::CheckValueFormats, {
        {.values = "28709=1 28706=1", .findings = "named warning 489 on 28709"},
        {.values = "26925=41{28559=A1} 26925=40{28559=A1}", .findings = "named warning 234 on 28559"},
        {.values = "26925=7{28559=9012345678}", .findings = "named warning 235 on 28559"},
    });
}

// The index [1.3] means row 1, entry 3. A repeated code is reported from its second entry on, so
// three 7s give two errors and the first stays quiet.
TEST(ChkT2, CodeListRowsRefusesCodesSignsAndRepeats) {
    ExpectFindings<ChkT2>(ReturnType::T2, &ChkT2::CheckCodeListRows, {
        {.values = "23200=2 23210=108:-5 23210=103:5 23210=104:-5",
         .findings = "error 1058 on 23210, error 1059 on 23210[1.3]"},
        {.values = "23200=1 23210=108:5 23210=410:-5", .findings = "error 1059 on 23210[1.2]"},
        {.values = "23200=3 23210=7:1 23210=7:2 23210=7:3",
         .findings = "error 750 on 23210[1.2], error 750 on 23210[1.3]"},
    });
}

// 27326 decides how 26745 is judged: 12345678 passes for type 13 and is problem 1082 for type 4,
// and for type 9 a bad number is only a warning.
TEST(ChkT2, IdNumbersByTypeFollowsTheTypeAndTheYear) {
    // The year can change the outcome for the same entry: ab1234567 in 21463 passes for 2016 and
    // draws problem 1106 by default.
    ExpectFindings(ReturnType::T2, &ChkT2::CheckIdNumbersByType, {
        {.values = "27326=1 26742=1 26745=123456789 26746=B123456", .findings = ""},
        {.values = "27326=1 26745=C123456 26746=123456789",
         .findings = "named problem 851 on 26742[1.0], named problem 121 on 26746[1.0], named problem 80 "
                     "on 26745[1.0], problem 1082 on 26745"},
        {.year = 2015,
         .values = "27326=1 26742=1 26746=123456789 26747=C123456",
         .findings = "named problem 80 on 26747[1.0]"},
        {.values = "27326=6 26742=1 26747=1234567", .findings = "named problem 127 on 26747[1.0]"},
        {.values = "27326=18 26750=1:20", .findings = "named error 1114 on 27326, named error 1114 on 26750"},
        {.values = "27326=13 26745=12345678 27326=4 26745=12345678", .findings = "problem 1082 on 26745[2]"},
        {.values = "27326=9 26742=1 26745=1234", .findings = "warning 1082 on 26745"},
        {.year = 2016, .values = "21463=ab1234567", .findings = ""},
        {.values = "21463=ab1234567 28212=1 27858=1234-678",
         .findings = "problem 1106 on 21463, problem 95 on 28212, named problem 1158 on 27858"},
    });
}

// The pattern changes with 21666: 1234567BC fits 9 and A1 fits 16. In each row the second number
// fails, hence the indexes [1.2] and [2.2].
TEST(ChkT2, Kw21667NumbersFollowTheirCode) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw21667Numbers, {
        {.values = "21666=9 21667=1234567BC 21667=12 21666=16 21667=A1 21667=12345678",
         .findings = "problem 1107 on 21667[1.2], named problem 325 on 21667[2.2]"},
    });
}

// The running totals are 50, 52, 53 and 54. The error falls on the third entry, where the total
// reaches 53, and is not repeated for the fourth.
TEST(ChkT2, Kw22781RowsLimitsTotalsAndPairs) {
    // Codes 7 and 19 are compared with each other, so the same 28300 and 28309 in both is reported
    // on both rows; with codes 7 and 20 the same pair passes.
    ExpectFindings(ReturnType::T2, &ChkT2::CheckKw22781Rows, {
        {.values = "22781=1 28301=50 28301=2 28301=1 28301=1", .findings = "named error 1164 on 28301[1.3]"},
        {.values = "22781=1 28301=1{27919=a-b} 22781=17 28301=1{27919=ab1 27926=a-b}",
         .findings = "named warning 128 on 27926[2]"},
        {.values = "22781=7 28300=A 28309=1 22781=19 28300=A 28309=1",
         .findings = "named error 814 on 28300[2], named error 814 on 28300"},
        {.values = "22781=7 28300=A 28309=1 22781=20 28300=A 28309=1", .findings = ""},
    });
}

// The values are 3, 1, 3, 1. The third row repeats the first and is reported; the fourth repeats
// the second, but no further warning follows.
TEST(ChkT2, DistinctKw28798ReportsOnlyTheFirstRepeat) {
    ExpectFindings(ReturnType::T2, &ChkT2::CheckDistinctKw28798, {
        {.values = "26570=1 28163=1{28798=3} 26570=1 28163=1{28798=1} 26570=1 28163=1{28798=3} 26570=1 "
                   "28163=1{28798=1}",
         .findings = "warning 773 on 28798[3]"},
    });
}

// Comparison ignores case, so T1 and t1 match. It stays within one 26370 row: the same T1 below
// 26370=3 and 26370=4 passes. For 2020 the T1 repeat is not reported at all.
TEST(ChkT2, DuplicateNumbersFindsRepeatsAmongParties) {
    // For 30713 the 28522 code is part of the match: with codes 9, 10 and 9, only rows 1 and 3 are
    // reported. A and B with different numbers (1 and 2) draw 255, while the same number with B
    // changed to C draws 268.
    ExpectFindings(ReturnType::T2, &ChkT2::CheckDuplicateNumbers, {
        {.values = "20120=1 20030=123456782RC0001 28522=1{28999=123456782rc0001} "
                   "29009=A{29011=123456782RC0001}",
         .findings = "named error 256 on 28999 ' and BusinessNumber', named error 248 on 29011 ' and "
                     "BusinessNumber'"},
        {.values = "26370=3 28522=1{29000=T1} 28522=2{29000=t1}",
         .findings = "named error 256 on 29000, named error 256 on 29000[2]"},
        {.year = 2020, .values = "26370=3 28522=1{29000=T1} 28522=2{29000=T1}", .findings = ""},
        {.values = "26370=3 28522=1{29000=T1} 26370=4 28522=2{29000=T1}", .findings = ""},
        {.values = "28522=4{28966=2} 28522=5{28966=2}",
         .findings = "named error 256 on 28966, named error 256 on 28966[2]"},
        {.values = "28522=9{30713=A} 28522=10{30713=A} 28522=9{30713=a}",
         .findings = "named error 256 on 30713, named error 256 on 30713[3]"},
        {.values = "28522=3{26390=A} 28522=3{26390=A}",
         .findings = "named error 249 on 26390, named error 249 on 26390[2]"},
        {.values = "29009=A{29014=1 29015=1 29019=1}", .findings = "named error 851 on 29016"},
        {.values = "28522=1{30713=A 28972=B 28971=1} 28522=2{30715=a 28983=b 28984=2}",
         .findings = "named warning 255 on 28971, named warning 255 on 28984[2]"},
        {.values = "28522=1{30713=A 28972=B 28971=1} 28522=1{30713=A 28972=C 28971=1}",
         .findings = "named warning 268 on 28971, named warning 268 on 28971[2]"},
        {.values = "26370=1 26370=5",
         .findings = "warning 851 on 26370 'K28965 for Reporting entity in K28522'"},
    });
}

// 20030 and 29422 are both a bare 1 here, so a match does not depend on the numbers being well
// formed.
TEST(ChkT5013, DuplicateNumbersUsesThePartnershipsKeywords) {
    ExpectFindings(ReturnType::T5013, &ChkT5013::CheckDuplicateNumbers, {
        {.values = "28522=1{29352=T1} 28522=2{29352=T1}",
         .findings = "named error 273 on 29352, named error 273 on 29352[2]"},
        {.values = "20120=1 20030=1 29404=A{29422=1 29377=1 29378=1 29403=1}",
         .findings = "named error 248 on 29422 ' and BusinessNumber', named error 851 on 29381"},
        {.values = "26370=8", .findings = "warning 851 on 26370 'K29428 in K28522'"},
    });
}

// Unlike the other cases, this one runs the whole checker and looks at the stored values rather
// than at the findings.
TEST(ChkT2, TidiesNumbersWhereTheyAreStored) {
    // The space and the hyphen are dropped from 21703. 1234567ab has seven digits and two letters
    // and is stored in capitals; 1234567a is one letter short and stays as typed.
    TestReturn t2({.type = ReturnType::T2},
                  "21703=' 12345678-3' 27357=5:1234567ab 27357=5:1234567a 26585=1234567892tq0001");
    // The checker is given the return held by t2, so the tidied values can be read back through t2
    // after the run.
    ChkT2 checker(*t2, t2.utility());
    checker.Run();
    EXPECT_EQ(t2.Describe({21703, 27357, 26585}),
              "21703=123456783 27357=5:1234567AB 27357[1.2]=5:1234567a 26585=1234567892TQ0001");
}
// clang-format on

}  // namespace
}  // namespace korvan::test
