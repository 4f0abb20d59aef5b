/*
 * Turns a checker's findings into one line of text and compares it with what a table of cases
 * expects. For each case a fresh return is built, adjusted by the case and handed to a callback,
 * which normally ends in the listing function here. That listing also raises test failures of its
 * own.
 */
#include "support/checks/findings.h"

#include <fmt/core.h>

namespace korvan::test {
namespace {

std::string_view NameOf(DiagnosticClass severity) {
    switch (severity) {
    case DiagnosticClass::Error: return "error";
    case DiagnosticClass::Alert: return "alert";
    case DiagnosticClass::Problem: return "problem";
    case DiagnosticClass::Warning: return "warning";
    case DiagnosticClass::Note: return "note";
    }
    return "?";
}

}  // namespace

std::string DescribeFindings(TestReturn& subject, const Chk& checker) {
    std::string text;
    for (const auto findings : {checker.errors(), checker.warnings()}) {
        for (const ChkDiagnostic& finding : findings) {
            // Neither expectation stops the listing, so a bad finding still appears in the text
            // and fails the test even where the strings match.
            EXPECT_NE(subject.kernel.messenger().GetMessageText(finding.message), "")
                << "message " << finding.message;
            EXPECT_TRUE(finding.location.isKeyword()) << "message " << finding.message << " is on no keyword";
            text += fmt::format("{}{}{} {} on {}", text.empty() ? "" : ", ",
                                finding.namesKeyword() ? "named " : "", NameOf(finding.severity),
                                finding.message, Describe(subject->dictionary(), finding.location));
            // Finding text is ANSI, while expected strings are compared as UTF-8.
            if (!finding.text.empty())
                text += " '" + AnsiToUtf8(finding.text) + "'";
        }
    }
    return text;
}

void ForEachCase(ReturnType type, std::initializer_list<CheckCase> cases,
                 const std::function<std::string(TestReturn&)>& findings) {
    for (const CheckCase& each : cases) {
        SCOPED_TRACE(fmt::format("T{} {}: {}", FormNumber(type), each.year, each.values));
        try {
            TestReturn subject({.type = type, .year = each.year, .programVersion = each.programVersion},
                               each.values);
            // Runs once the constructor has taken the values, so it can build on them.
            if (each.given)
                each.given(subject);
            EXPECT_EQ(findings(subject), each.findings);
        } catch (const std::invalid_argument& badCase) {
            // A std::invalid_argument ends this case alone; the loop goes on with the next.
            ADD_FAILURE() << badCase.what();
        }
    }
}

}  // namespace korvan::test
