// A rule that names something the catalogue lacks never fires, and nothing else would say so. This test
// reads the rules' source and holds what it names against the compiled data. A new rule set joins by
// adding its folder to kRuleSets.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <regex>

#include "kernel/applicability/rule_context.h"
#include "support/kernel/test_return.h"

namespace korvan {
namespace {

using enum ReturnType;

struct RuleSet {
    std::string_view folder;
    std::vector<ReturnType> types;  // what it names must exist in at least one of these
};

const RuleSet kRuleSets[] = {
    {"kernel/applicability", {T1, T2, T3, T5013}},
    {"checks/shared", {T1, T2, T3, T5013}},
    {"checks/individual", {T1}},
    {"checks/trust", {T3}},
    {"checks/business", {T2, T5013}},
    {"editor/rules", {T1, T2, T3, T5013}},
};

// Ends the lines whose five-digit numbers are something else, such as amounts.
constexpr std::string_view kNotKeywords = "// no keywords";

class LiveRules : public testing::Test {
protected:
    LiveRules() {
        for (const ReturnType type : {T1, T2, T3, T5013})
            returns_.emplace_back(test::ReturnOptions{.type = type});
    }

    using Test = std::function<bool(const EditorKernel&, int)>;

    bool HoldsInAny(std::span<const ReturnType> types, const Test& test, int number) const {
        return std::ranges::any_of(types, [&](ReturnType type) {
            return test(returns_[static_cast<int>(type) - 1].kernel, number);
        });
    }

    // Applies the test to the first group of every match, and returns how many there were.
    int ExpectOfEvery(const char* pattern, const Test& test, std::string_view complaint) const {
        const std::regex named(pattern);
        const std::regex notCode(R"("[^"]*"|//.*)");
        int seen = 0;
        for (const RuleSet& set : kRuleSets) {
            for (const auto& file :
                 std::filesystem::directory_iterator(test::SourceFolder() / "src" / set.folder)) {
                std::ifstream source(file.path());
                std::string line;
                for (int lineNumber = 1; std::getline(source, line); ++lineNumber) {
                    if (line.ends_with(kNotKeywords) || line.find_first_of("0123456789") == std::string::npos)
                        continue;
                    line = std::regex_replace(line, notCode, "");
                    for (std::sregex_iterator match(line.begin(), line.end(), named), end; match != end;
                         ++match, ++seen)
                        if (!HoldsInAny(set.types, test, std::stoi((*match)[1])))
                            ADD_FAILURE_AT(file.path().c_str(), lineNumber) << (*match)[1] << complaint;
                }
            }
        }
        return seen;
    }

    static const KeywordDefinition& Definition(const EditorKernel& kernel, int keyword) {
        return kernel.dictionary()[kernel.dictionary().FindKeywordIndex(keyword).value_or(0)];
    }

private:
    std::deque<test::TestReturn> returns_;
};

TEST_F(LiveRules, EveryKeywordIsInTheCatalogue) {
    const auto exists = [](const EditorKernel& kernel, int keyword) {
        return Definition(kernel, keyword).number != 0;
    };
    EXPECT_GT(ExpectOfEvery(R"(\b((?:1[0-7]|2\d|3[01])\d{3})\b(?!\.))", exists, " is no keyword"), 1000);
}

TEST_F(LiveRules, CodesAreReadOnlyFromCodedKeywords) {
    const auto isCoded = [](const EditorKernel& kernel, int keyword) {
        return Definition(kernel, keyword).isCoded();
    };
    EXPECT_GT(ExpectOfEvery(
                  R"(\((\d{3,5})\)(?:\.(?:in\w*|under|onLine|main)\([^()]*\))*\.(?:withCode|holds|code)\()",
                  isCoded, " is not coded"),
              200);
    EXPECT_GT(ExpectOfEvery(R"((?:holdsHere|codeHereIs)\((\d{3,5}),)", isCoded, " is not coded"), 100);
}

TEST_F(LiveRules, EveryMessageHasAText) {
    const auto hasText = [](const EditorKernel& kernel, int message) {
        return !kernel.messenger().GetMessageText(message).empty();
    };
    EXPECT_GT(ExpectOfEvery(R"((?:\.message = |AddMessage\w*\(.*, (?=\d+\);))(\d{2,5})\b)", hasText,
                            " has no text"),
              100);
}

TEST_F(LiveRules, EveryCodeListExists) {
    const auto hasCodes = [](const EditorKernel& kernel, int list) {
        return !kernel.enumerations().entries(list).empty();
    };
    EXPECT_GT(ExpectOfEvery(R"((?:\.list|\.enumeration|\blist|\benumeration) ==? (\d+))", hasCodes,
                            " is no code list"),
              0);
}

TEST_F(LiveRules, EveryApplicabilityRuleCanBeReached) {
    const auto isReached = [](const EditorKernel& kernel, int keyword) {
        return Definition(kernel, keyword).inGroup() && Definition(kernel, keyword).kind != KeywordKind::None;
    };
    std::set<int> ruled;
    for (const auto band :
         {applicability::IndividualRules, applicability::BusinessRules, applicability::TrustRules}) {
        for (const applicability::Rule& rule : band()) {
            for (const int keyword : rule.keywords) {
                EXPECT_TRUE(ruled.insert(keyword).second) << keyword << " has two rules";
                EXPECT_TRUE(HoldsInAny(kRuleSets[0].types, isReached, keyword))
                    << keyword << " needs a group and a kind";
            }
        }
    }
}

}  // namespace
}  // namespace korvan
