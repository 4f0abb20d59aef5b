// Whole runs over the returns of a corporation and a partnership.
#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "support/checks/findings.h"

namespace korvan::test {
namespace {

// Complete enough that a test sees only what its own values cause. The closing space matters,
// because further values are appended straight after it; without it the first of them would run
// into 22050=0.
constexpr std::string_view kCorporation =
    "102='Ébénisterie Rivard inc.' 704=2 20010=31-12-2025 20080=2 20290=14-03-2011:1 20500=1 28396=337110 "
    "20120=1 20030=123456782RC0001 20507=2 20120=2 20020='1234567892 IC 0001' "
    "20170=1 20180='12, rue du Moulin' 20190=Laval 20200=2 20220='H7A 1A1' "
    "20530=5 20540='Luc Rivard' 20625='(450) 555-0142' 27036=1 20531=100 22050=0 ";

constexpr std::string_view kPartnership =
    "102='Okafor & Lind' 704=1 20010=31-12-2025 20500=1 20120=1 20030=123456782RZ0001 20120=9 "
    "20170=1 20180='4 Mill Street' 20190=Guelph 20200=9 20220='N1H 2A9' 20530=1 20540='Ada Okafor' "
    "25100=1 22880='Ada Okafor' 22840=50 25100=1 22880='Erik Lind' 22840=50 22050=0 ";

// Serves both checkers: fills a return, runs the complete set of rules over it and gives the
// findings back as one line of text. The return is declared before the checker that refers to it,
// so it is also destroyed after it.
template <typename Checker>
std::string RunOver(const ReturnOptions& options, const std::string& values) {
    TestReturn subject(options, values);
    Checker checker(*subject, subject.utility());
    checker.Run();
    return DescribeFindings(subject, checker);
}

std::string RunT2(std::string_view more, Language language = Language::English) {
    return RunOver<ChkT2>({.type = ReturnType::T2, .language = language},
                          std::string(kCorporation).append(more));
}

std::string RunT5013(std::string_view more) {
    return RunOver<ChkT5013>({.type = ReturnType::T5013}, std::string(kPartnership).append(more));
}

// Neither base return carries a 26901 entry, which is the source of this alert; the expectations
// of the other runs below contain it for the same reason.
TEST(BusinessRun, CompleteReturnsLackOnlyTheirStatements) {
    EXPECT_EQ(RunT2(""), "named alert 47 on 26901");
    EXPECT_EQ(RunT5013(""), "named alert 47 on 26901");
}

// The sequence comes from the rules, not from the input: 26293 is typed last and reported first
// for the corporation, and so is 27320 for the partnership. Errors come ahead of the rest, while
// warnings, alerts and problems share one sequence and may alternate. Moving a rule therefore
// changes these texts.
TEST(BusinessRun, ReportsInTheOrderOfTheRules) {
    EXPECT_EQ(
        RunT2("26050=1:8 27129=1:23 26151=1 28955=T1 26293=1"),
        "error 1109 on 26293, error 781 on 26155, named error 1114 on 27129, named error 1114 on 26050, "
        "named alert 47 on 26901, problem 489 on 28955");
    EXPECT_EQ(
        RunT5013("27485=1 27486=01-01-2025:1 28903=22 27062=-1:1 27320=1"),
        "warning 1180 on 27320, named alert 47 on 26901, named problem 1051 on 27062, warning 577 on 28903, "
        "named problem 1049 on 27486");
}

// A new corporation lacks its profile once: the catalogue and the profile rule both require these keywords,
// and their repeats filled the ten errors before the jurisdiction's were listed.
TEST(BusinessRun, ListsAMissingEntryOnce) {
    // Eight entries of 851 plus 887 and 905 make exactly ten errors, so a single repeat ahead of
    // 905 would push it off the list.
    EXPECT_EQ(
        RunOver<ChkT2>({.type = ReturnType::T2}, "20500=1"),
        "named error 851 on 102, named error 851 on 704, named error 851 on 20010, named error 851 on 20080, "
        "named error 851 on 20290, named error 851 on 22050, named error 851 on 28396, "
        "named error 851 on 20170, error 887 on 20120, error 905 on 20120, problem 1064 on 20170, "
        "named alert 47 on 26901, warning 1017 on 20120, named warning 857 on 20170, "
        "problem 1087 on 20530");
}

// A row's keyword that a rule, not the catalogue, makes required: here only in the row of code 2.
TEST(BusinessRun, AsksForWhatARuleRequiresInARow) {
    EXPECT_EQ(RunT2("21805=1 21805=2"), "named alert 47 on 26901, named warning 851 on 20676[2]");
}

TEST(BusinessRun, WordsExtraTextsInFrench) {
    // The strings are compared byte for byte, accents included, so a change in this file's
    // encoding would fail the test. The part in quotes is the finding's extra wording, which has
    // to follow the language of the return.
    EXPECT_EQ(RunT2("27063=1:87", Language::French),
              "named alert 47 on 26901, named warning 851 on 25100 ' (Société de personnes - soc. est "
              "associée).', alert 1173 on 27063");
}

}  // namespace
}  // namespace korvan::test
