/*
 * Runs the checks that depend on the keyword catalogue rather than on one kind of return, using a
 * small catalogue written out here. One checker applies the shared rules to typed values, and
 * another lets a test report findings in a chosen order. Between them they cover how values are
 * judged, how many errors are kept, and when a rule's own wording replaces a plain missing entry.
 * Findings are compared as message and address, errors ahead of warnings.
 */
#include "support/checks/findings.h"
#include "support/kernel/small_catalogue.h"

namespace korvan {
namespace {

// Each attribute is there for a case below: required for 851, unique for 476, and years-back for
// 207. Indented keywords belong to the rows of their group, so 21 is required once per row of 20.
constexpr const char* kKeywords = R"(topic 1 t1 | Test | Essai
102 | text required=2
10 | date kind=28 count=many
11 | percent
12 | phone
group 1
  20 | code codes=1-3 count=many unique
  21 | amount required=1
end
group 2
  30 | text count=many
  31 | code years-back=3
end
)";

struct Generic final : Chk {
    using Chk::Chk;

    void RunRules() override {
        CheckAllKeywords();
        CheckUniqueValues();
        CheckSetupIdentifiers();
    }
};

// Each finding as its message and address, errors first.
std::string Findings(std::string_view values, const std::function<void(test::TestOffice&)>& given = {}) {
    // The office is adjusted and the store filled before the checker runs, so both the setup and
    // the values are in place when the rules read them.
    test::SmallCatalogue small({.keywords = kKeywords});
    if (given)
        given(small.office);
    test::FillStore(small.kernel().taxReturn().store, values);
    Generic checker(small.kernel().taxReturn(), small.office.utility);
    checker.Run();
    std::string text;
    for (const auto findings : {checker.errors(), checker.warnings()})
        for (const ChkDiagnostic& finding : findings)
            text += std::to_string(finding.message) + "@" +
                    test::Describe(small.dictionary(), finding.location) + " ";
    return text;
}

TEST(GenericChecks, JudgeValuesByTheCatalogue) {
    // A trailing star silences the finding on the second of two equal old dates, leaving 756 on
    // the first. In the case with 20 and 21, row 1 lacks its required 21, row 2 repeats the value
    // of row 1, and row 3 has a 21 but no 20, which gives 851, 476 and 449.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"102=", "851@102 "},
        {"102=A 10=31-04-2025 10=28-02-2026", "204@10 "},
        {"102=A 10=01-13-2025", "204@10 "},
        {"102=A 10=01-01-2020 10=01-01-2020*", "756@10 "},
        {"102=A? 11=1,5 12='(114) 555-0100'", "22@11 205@12 138@102 "},
        {"102=A 20=1 20=1 21=5 21[3]=5", "449@20[3] 476@20[2] 851@21 "},
        {"102=A 30=a 31=2023 30=b 31=2024 30=c 31=2023", "207@31 "},
        {"102=A 30=a 31=2023 30=b 30=c", ""},
    };
    for (const auto& [values, findings] : cases)
        EXPECT_EQ(Findings(values), findings) << values;
}

TEST(GenericChecks, KeepTheFirstTenErrors) {
    std::string values = "102=A?";
    // Eleven invalid dates are one more than the list holds, so the last one kept is 10[10]. The
    // 138 still appears because warnings have a list of their own.
    for (int i = 0; i < 11; ++i)
        values += " 10=32-01-2025";
    EXPECT_TRUE(Findings(values).ends_with("204@10[10] 138@102 "));
}

// Reports as a rule would, in the order given.
struct Reporter final : Chk {
    using Chk::Chk;
    // Must be set before Run, since calling an empty std::function throws.
    std::function<void(Reporter&)> rules;

    void RunRules() override { rules(*this); }
    using Chk::AddMessageAt;
};

// A rule's own words for a missing keyword replace its plain missing entry only where they are listed: a full
// list of errors must not leave the keyword's absence told nowhere.
TEST(GenericChecks, KeepAMissingEntryThatNoListedFindingWords) {
    constexpr int kMissing = 851;
    test::SmallCatalogue small({.keywords = kKeywords});
    Reporter checker(small.kernel().taxReturn(), small.office.utility);
    const auto findings = [&](int errorsBefore) {
        // Reports the plain missing entry first, then fills the error list as far as asked, and
        // last gives the rule's own error on the same keyword. The 204 findings are mere filler
        // and are left out of the text.
        checker.rules = [=](Reporter& chk) {
            chk.AddMessageAt(Report::NamedWarning, 30, 1, 1, kMissing);
            for (int i = 1; i <= errorsBefore; ++i)
                chk.AddMessageAt(Report::Error, 10, i, 1, 204);
            chk.AddMessageAt(Report::Error, 30, 1, 1, 999);
        };
        checker.Run();
        std::string text;
        for (const auto list : {checker.errors(), checker.warnings()})
            for (const ChkDiagnostic& finding : list)
                if (finding.message != 204)
                    text += std::to_string(finding.message) + " ";
        return text;
    };
    EXPECT_EQ(findings(0), "999 ");
    // With nine errors before it, 999 takes the tenth place and replaces 851. With ten it no
    // longer fits, so 851 has to stay. The same checker runs three times, so each run must start
    // from empty lists.
    EXPECT_EQ(findings(Chk::kMostErrors - 1), "999 ");
    EXPECT_EQ(findings(Chk::kMostErrors), "851 ");
    EXPECT_EQ(checker.errors().size(), Chk::kMostErrors);
}

TEST(GenericChecks, ReadTheWholeEnterpriseNumberOfTheSetup) {
    const auto with = [](std::string_view number) {
        // The two numbers differ in their tenth and last digit alone, so reading fewer digits
        // would make both give the same result. The address 102[0.0] has zero for both indexes, as
        // the number comes from the setup and not from an entry of the return.
        return Findings("102=A", [=](test::TestOffice& office) { office.setup.WriteText(910, 11, number); });
    };
    EXPECT_EQ(with("1112345674"), "");
    EXPECT_EQ(with("1112345675"), "129@102[0.0] ");
}

}  // namespace
}  // namespace korvan
