/*
 * Runs the checks of ChkT3 on small T3 returns written as text and compares what they report. A
 * row gives its entries as keyword=value, with braces around the entries that belong to the one
 * before them, and ExpectFindings holds the outcome against the findings text; an empty text means
 * that nothing may be reported. A number in brackets tells which row of a repeated entry is meant,
 * and no number means the first. Where both occur, errors are listed before warnings, whatever the
 * order of the entries. A row that names no year takes the default of the row type.
 */
#include <gmock/gmock.h>

#include "checks/trust/chk_t3.h"

#include "support/checks/findings.h"

namespace korvan::test {
namespace {

// A macro and not a constant, because the rows join it to their own entries by placing string
// literals side by side. The blank at its end keeps 30039=2 apart from the entry that follows. It
// supplies 30010 and 30039, which CheckT3Parties would otherwise report with error 851.
#define IN_ONTARIO "102='Roy Family Trust' 30010=9 30039=2 "

// Calls Run, so a row must be complete enough that no other check adds a finding of its own. The
// first two rows differ in their year end: 31 December draws nothing, while 30-06-2024 with the
// same 30243=7 draws 1184.
TEST(TrustChecks, WholeRun) {
    ExpectFindings<ChkT3>(
        ReturnType::T3, &ChkT3::Run,
        {
            {.values = IN_ONTARIO "704=1 30003=31-12-2025 30011=T12-3456-78 30243=7 30001='Anne Roy' "
                                  "30062=1{30015=9 30017=Ottawa}",
             .findings = "named warning 99 on 30011"},
            {.year = 2024,
             .values = IN_ONTARIO "704=1 30003=30-06-2024 30243=7",
             .findings = "warning 1184 on 30003"},
            {.values = IN_ONTARIO "704=1 30003=31-12-2025 30243=7 14431=1", .findings = "error 982 on 14431"},
        });
}

// The first row leaves out the Ontario prefix to show what it supplies. The last two rows belong
// together: 31365=3 with 31366=1 draws 327 twice, the second time with the text for Quebec, and
// adding 31368=1 clears both.
TEST(TrustChecks, RequiredEntries) {
    ExpectFindings<ChkT3>(
        ReturnType::T3, &ChkT3::CheckT3Parties,
        {
            {.values = "102=Trust", .findings = "named error 851 on 30010, named error 851 on 30039"},
            {.values = IN_ONTARIO "30001=Al 31395=1 30524=Bo{31401=1} 31364=3 31402=1",
             .findings = "named error 851 on 30486, named error 851 on 30217, named error 851 on 30772"},
            {.values = IN_ONTARIO "30243=1 31365=3 31366=1",
             .findings = "named warning 327 on 31365, named warning 327 on 31365 ' for Quebec'"},
            {.values = IN_ONTARIO "30243=1 31365=3 31366=1 31368=1", .findings = ""},
        });
}

// Most rows change one thing against a neighbour. The address and number missing in the second row
// are reported by default, but not in 2022, nor with 31362=3. An address that has 30015 but no
// 30017 is reported on 30018. With 30138=5 the number in 30141 does not count and 328 is raised;
// the business number in 30143 satisfies the check instead.
TEST(TrustChecks, Parties) {
    ExpectFindings<ChkT3>(
        ReturnType::T3, &ChkT3::CheckT3Parties,
        {
            {.values = IN_ONTARIO "30001=Al 31362=1 30470=046-454-286 30062=1{30015=9 30017=Ottawa}",
             .findings = ""},
            {.values = IN_ONTARIO "30001=Al 31362=1 30062=1",
             .findings = "warning 723 on 30015, warning 328 on 30470"},
            {.year = 2022, .values = IN_ONTARIO "30001=Al 31362=1 30062=1", .findings = ""},
            {.values = IN_ONTARIO "30001=Al 31362=3 30062=1", .findings = ""},
            {.values = IN_ONTARIO "30001=Al 30524=Bo{31363=2 30015=9 30522=046-454-286}",
             .findings = "warning 723 on 30018"},
            {.values = IN_ONTARIO "31364=4 30778=9 31380=5 31407=046-454-286",
             .findings = "warning 723 on 30780, warning 328 on 30773, warning 723 on 31376"},
            {.values = IN_ONTARIO "30138=1 31361=1 30139=Cy{30015=9 30017=Ottawa 30141=046-454-286}",
             .findings = ""},
            {.values = IN_ONTARIO "30138=5 31361=1 30139=Cy{30015=9 30017=Ottawa 30141=046-454-286}",
             .findings = "warning 328 on 30138"},
            {.values = IN_ONTARIO "30138=5 31361=1 30143=123456782RC0001 30139=Cy{30015=9 30017=Ottawa}",
             .findings = ""},
        });
}

// The answer NA depends on the entry and the year: 31070 takes it even in small letters, 31389
// refuses it, and 30011 refuses it in 2020 but takes it in 2014. The same code can differ in
// weight as well, since 494 is an error on 31389 and a warning on 30011 in one and the same row.
TEST(TrustChecks, TrustAccounts) {
    ExpectFindings<ChkT3>(
        ReturnType::T3, &ChkT3::CheckT3Identifiers,
        {
            {.values = "30011=T00-0000-07 31070=na", .findings = ""},
            {.values = "30011=A00-0000-07 30138=6 30887=T12-3456-78 30001=Al 31389=NA",
             .findings = "named error 494 on 31389, named error 99 on 30887, named warning 494 on 30011"},
            {.year = 2020,
             .values = "30011=NA 31070=123 30519=T12-3456-78",
             .findings = "named error 494 on 30011, named warning 489 on 31070"},
            {.year = 2014, .values = "30011=NA 30519=1", .findings = "named warning 489 on 30519"},
        });
}

// The first row holds accepted forms, including one with blanks, which needs the quotes to stay a
// single value. The later rows spoil them one by one: TQ in place of RS, two letters where
// AAA123456 wants three, or no IC part at all. The number 000-000-000 has a Luhn sum of 0, which
// divides by ten, so the check digit alone would not refuse it. In the last row 8012345678 draws
// 238, while 9012345678 in the same place passes.
TEST(TrustChecks, OtherIdentifiers) {
    ExpectFindings<ChkT3>(
        ReturnType::T3, &ChkT3::CheckT3Identifiers,
        {
            {.values = "30881=1234567892RS0001 30903='1234567892 IC 0001' 30012=1234567892 30493=ABC123456 "
                       "30800=A123456 30138=5 30143=123456782RC0001",
             .findings = ""},
            {.values = "30001=Al 30470=000-000-000 30062=1{31603=K1A}",
             .findings = "error 208 on 31603, problem 722 on 30470"},
            {.values = "30881=1234567892TQ0001 30493=AB1234567",
             .findings = "named error 1170 on 30881, error 18 on 30493 'AAA123456'"},
            {.values = "30012=0000000000 30903=1234567892 30800=A123400 30138=5 30143=046454286RC0001",
             .findings = "named error 865 on 30143, named warning 1120 on 30012, named warning 1119 on "
                         "30903, named warning 1171 on 30800"},
            {.year = 2013, .values = "30476=1", .findings = ""},
            {.values = "240=1 30313=3{30376=A1} 30313=7{30376=8012345678} 30313=7{30376=9012345678}",
             .findings = "named warning 234 on 30376, named warning 238 on 30376[2]"},
        });
}

// The refusal of a trust's account shows the form that the check holds the number against.
TEST(TrustChecks, AnAccountIsRefusedWithTheFormItTakes) {
    // Built by hand because this test needs the message text itself, which is looked up through
    // the messenger of this return.
    TestReturn trust({.type = ReturnType::T3, .year = 2025}, "30143=12345");
    ChkT3 checker(*trust, trust.utility());
    // Called before the check, so that the count below covers this one call.
    checker.ResetDiagnostics();
    checker.CheckT3Identifiers();
    // An ASSERT, since front() on an empty list is undefined and the test must stop here if
    // nothing was reported.
    ASSERT_EQ(checker.errors().size(), 1U);
    EXPECT_THAT(trust.kernel.messenger().GetMessageText(checker.errors().front().message),
                testing::HasSubstr("123456782AA0001"));
}

// The finding belongs to 31352=123 and not to the NR beside it.
TEST(TrustChecks, Kw31161) {
    ExpectFindings<ChkT3>(
        ReturnType::T3, &ChkT3::CheckKw31161,
        {
            {.values = "30076=2 30710=1{31161=NR 31352=123}", .findings = "named error 646 on 31352"},
        });
}

// The two rows with 30243=35 sit on either side of a three-year limit. Counted back from
// 30-06-2024 it falls at the end of June 2021, so 01-07-2021 passes and 29-06-2021 draws 1183. A
// year end in June also passes when 30009 repeats the date, but 30009 without 30003 draws 120.
TEST(TrustChecks, YearEnd) {
    ExpectFindings<ChkT3>(
        ReturnType::T3, &ChkT3::CheckT3Dates,
        {
            {.year = 2024, .values = "30003=31-12-2024", .findings = ""},
            {.year = 2024, .values = "30003=30-06-2024 30243=35 30040=01-07-2021", .findings = ""},
            {.year = 2024,
             .values = "30003=30-06-2024 30243=35 30040=29-06-2021",
             .findings = "named error 1183 on 30040"},
            {.year = 2024, .values = "30003=30-06-2024 30069=2 30009=30-06-2024", .findings = ""},
            {.year = 2024, .values = "30003=31-12-2023 30243=6", .findings = "warning 831 on 30003"},
            {.values = "30069=2 30009=30-06-2025", .findings = "warning 120 on 30009"},
        });
}

// The dates lie a day or so beyond their limits. In the first row 30343 equals the start
// 01-03-2025 and passes, while 30142 is one day earlier and draws 1202. In the second row
// 01-01-2026 is one day past 30070. Code 861 is an error on 30512 and 30005 but a warning on
// 30040, 30120 and 30244, so the weight goes with the entry. A date with day 00 draws 204 alone.
TEST(TrustChecks, DatesInPeriod) {
    ExpectFindings<ChkT3>(
        ReturnType::T3, &ChkT3::CheckT3Dates,
        {
            {.values = "30243=1 30040=01-03-2025 30142=28-02-2025 30343=01-03-2025 30005=01-01-2025",
             .findings = "error 119 on 30005, warning 1202 on 30142"},
            {.values = "30243=1 30040=01-01-2026 30512=01-01-2026 30070=31-12-2025",
             .findings = "error 861 on 30512, warning 861 on 30040"},
            {.values = "30243=1 30040=01-03-2020 30113=1 30244=31-12-2025 30113=1 30244=01-01-2020 "
                       "30120=01-01-2026",
             .findings = "warning 861 on 30120[2], warning 861 on 30244, warning 1203 on 30244[2]"},
            {.values = "30512=31-12-2024 30063=5:30-12-2025 30005=31-12-2025",
             .findings = "error 861 on 30005, warning 1154 on 30512, warning 1134 on 30063"},
            {.values = "30070=00-05-2025", .findings = "error 204 on 30070"},
        });
}

// Shop and shop count as the same name, and both slips are reported. In the first row 281 names
// 12474[2], although 12474 is not written at all: the number is that of the second 12002. The rows
// with 30042 need a valid number and the letters RC: 123456782 has the Luhn sum 40 and passes,
// 123456789 gives 47 and draws 474, and RP draws 115.
TEST(TrustChecks, Statements) {
    ExpectFindings<ChkT3>(
        ReturnType::T3, &ChkT3::CheckT3Slips,
        {
            {.values = "12002=1 12302=5 12002=7 12742=4 12475=1:11",
             .findings = "error 271 on 13635, warning 985 on 12302, warning 281 on 12474[2]"},
            {.values = "12002=1 13635=Shop 12521=101:1 12002=1 13635=shop",
             .findings = "error 273 on 13635, error 273 on 13635[2], warning 414 on 12521"},
            {.values = "30243=13 30042=123456782RC0001", .findings = ""},
            {.values = "30243=13 30042=NR 30471=123",
             .findings = "named error 1143 on 30471, named warning 115 on 30042"},
            {.values = "30243=13 30042=123456789RC0001", .findings = "named warning 474 on 30042"},
            {.values = "30243=13 30042=123456782RP0001", .findings = "named warning 115 on 30042"},
            {.values = "30342=01-01-2025:4{30717=1}", .findings = "warning 1194 on 30342"},
        });
}

// The second row writes 13579 with an explicit position and without its 13572, and must be
// reported just like the one inside the braces.
TEST(TrustChecks, PropertyRows) {
    ExpectFindings<ChkT3>(
        ReturnType::T3, &ChkT3::CheckLinkedRows13572,
        {
            {.values = "13572=8{13579=5:1}", .findings = "warning 746 on 13579"},
            {.values = "13579[1.2]=5:1", .findings = "warning 746 on 13579"},
            {.values = "13572=45{13576=5 16555=5:x 13575=1}", .findings = "error 745 on 13575"},
        });
}

TEST(TrustChecks, OwnShare) {
    ExpectFindings<ChkT3>(ReturnType::T3, &ChkT3::CheckKw12302Totals,
                          {
                              {.values = "12002=1 12302=100:Al", .findings = "warning 671 on 12302"},
                          });
}

// Both rows lie in one slip, and the warning is raised once, on the first.
TEST(TrustChecks, Kw13428) {
    ExpectFindings<ChkT3>(ReturnType::T3, &ChkT3::CheckKw13428T3,
                          {
                              {.values = "12002=1 13428=6:1 13428=5:2", .findings = "warning 927 on 13428"},
                          });
}

// The first group adds up, 5 and 5 against 10. The second has no 30229, which leaves 5 against 10,
// so only that one is reported.
TEST(TrustChecks, Kw30113) {
    ExpectFindings<ChkT3>(ReturnType::T3, &ChkT3::CheckKw30113,
                          {
                              {.values = "30113=19 30228=10 30124=5 30229=5 30113=19 30228=10 30124=5",
                               .findings = "warning 1204 on 30113[2]"},
                          });
}

// In the first group 6 and 4 make 10. In the second 6 and 3 make 9 and draw 662, and the third has
// no parts at all, which is an error of its own, 666.
TEST(TrustChecks, Kw30232) {
    ExpectFindings<ChkT3>(
        ReturnType::T3, &ChkT3::CheckKw30232,
        {
            {.values = "30232=1 30233=10 30234=6 30235=4 30232=1 30233=10 30234=6 30235=3 30232=1 30233=10",
             .findings = "error 666 on 30233[3], warning 662 on 30234[2]"},
        });
}

// The figure after the colon selects one of two totals, and 3 counts towards both. In the first
// row each total is 50 + 50 = 100. In the second each is 50 + 51 = 101, so 1200 names the rows of
// the first total, 1 and 2, and 1201 those of the second, 1 and 3.
TEST(TrustChecks, Shares) {
    ExpectFindings<ChkT3>(
        ReturnType::T3, &ChkT3::CheckKw30226,
        {
            {.values = "30138=1{30226=50:3} 30138=1{30226=50:1 30226=50:2}", .findings = ""},
            {.values = "30138=1{30226=50:3} 30138=1{30226=51:1} 30138=1{30226=51:2}",
             .findings = "warning 1200 on 30226, warning 1200 on 30226[2], warning 1201 on 30226, warning "
                         "1201 on 30226[3]"},
        });
}

TEST(TrustChecks, Kw30771) {
    ExpectFindings<ChkT3>(ReturnType::T3, &ChkT3::CheckKw30771,
                          {
                              {.values = "12461=1 30706=1", .findings = "warning 851 on 30771 'K30771'"},
                          });
}

TEST(TrustChecks, Kw30800) {
    ExpectFindings<ChkT3>(
        ReturnType::T3, &ChkT3::CheckKw30800,
        {
            {.year = 2013, .values = "30800=A1 30800=A2{14521=x}", .findings = "warning 1186 on 30398"},
        });
}

// 30718 may equal 30717 but not exceed it: 5 against 5 passes and 6 against 5 does not. Where
// 30717 is absent, even 1 is too much.
TEST(TrustChecks, Kw30718) {
    ExpectFindings<ChkT3>(ReturnType::T3, &ChkT3::CheckKw30718,
                          {
                              {.values = "30342=01-01-2025:1{30717=5 30718=5} 30342=01-01-2025:1{30717=5 "
                                         "30718=6} 30342=01-01-2025:1{30718=1}",
                               .findings = "warning 1199 on 30718[2], warning 1199 on 30718[3]"},
                          });
}

TEST(TrustChecks, Kw30809) {
    ExpectFindings<ChkT3>(ReturnType::T3, &ChkT3::CheckKw30809,
                          {
                              {.values = "30809=1", .findings = "named warning 851 on 30818"},
                          });
}

TEST(TrustChecks, Kw28903) {
    ExpectFindings<ChkT3>(ReturnType::T3, &ChkT3::CheckKw28903,
                          {
                              {.values = "28903=1", .findings = "warning 577 on 28903"},
                          });
}

// In the row with 28532, 6 against 5 is reported for both pairs, as 610 and 611. In the last row
// 143 falls on the second 30062, the one without an address entry.
TEST(TrustChecks, Kw30068) {
    ExpectFindings<ChkT3>(
        ReturnType::T3, &ChkT3::CheckKw30068,
        {
            {.values = "30068=1 30929=36", .findings = "warning 142 on 30927"},
            {.values = "30243=36 30927=1", .findings = "named warning 141 on 30910, warning 191 on 30927"},
            {.values = "30243=36 30010=18 30138=1{30910=1 30140=1}",
             .findings = "named warning 851 on 30141, warning 143 on 30010, warning 142 on 30927"},
            {.values = "30243=36 30138=2 30139=Al{30017=Hull} 30138=1{30910=1} 30139=Bo{30141=046-454-286}",
             .findings = ""},
            {.values = "30800=A1{14522=x} 30110=1 30265=5",
             .findings = "named error 851 on 14521, named error 851 on 30264"},
            {.values = "30076=1 28532=5 28533=6 28595=5 28596=6 30243=1 30044=34",
             .findings = "warning 610 on 28533, warning 611 on 28596, warning 851 on 31455 'K31455'"},
            {.values = "30243=18 30001=Al 30062=1{30015=9} 30001=Bo 30062=2",
             .findings = "warning 143 on 30062[2]"},
        });
}

// Texts are compared without regard to case, so T00-0000-07 meets t00-0000-07 and a meets A. The
// number in brackets counts the rows and not the uses of the keyword: 31198 is written once, in
// the third row, and is reported as 31198[3]. The last two rows show that 30076=5 needs its
// details by default but not in 2020.
TEST(TrustChecks, Duplicates) {
    ExpectFindings<ChkT3>(
        ReturnType::T3, &ChkT3::CheckT3Duplicates,
        {
            {.values = "30011=T00-0000-07 30076=2 31199=a{31353=t00-0000-07}",
             .findings = "named error 248 on 31353 ' and AccountNumber'"},
            {.values = "30076=2 30710=1{31161=1} 31199=a{31161=1} 30076=3 30710=1{31161=1}",
             .findings = "named error 248 on 31161, named error 256 on 31161[2]"},
            {.values = "30076=2 30710=4{31194=2} 30710=9{30713=a 31194=2} 30710=9{30713=A} 30710=10{30713=a}",
             .findings = "named error 256 on 31194, named error 256 on 31194[2], named error 256 on "
                         "30713[2], named error 256 on 30713[3]"},
            {.values = "30076=2 30710=1{26390=a} 30710=1{26390=a} 31199=a{31200=1 31202=x}",
             .findings = "named error 249 on 26390, named error 249 on 26390[2], named error 851 on "
                         "31201[3], named error 851 on 31205[3]"},
            {.values = "30076=2 30710=1{30713=a 31182=x 31195=1} 30710=1{30715=a 31241=x 31196=2} "
                       "30710=1{26390=b 31192=x 31198=2}",
             .findings = "named warning 255 on 31195, named warning 255 on 31196[2], named warning 268 on "
                         "31196[2], named warning 268 on 31198[3]"},
            {.values = "30076=5", .findings = "warning 851 on 30076 'K31355 in K30710'"},
            {.year = 2020, .values = "30076=5", .findings = ""},
        });
}

}  // namespace
}  // namespace korvan::test
