// Runs one rule, or a whole checker, over a table of cases:
//
//     ExpectFindings(ReturnType::T2, &ChkT2::CheckKw26151Companion, {
//         {.year = 2016, .values = "26151=1", .findings = "error 966 on 26155"},
//         {.year = 2017, .values = "26151=1 26155=5", .findings = ""},
//     });
//
// Findings are listed errors first and joined by ", ". Each is its class (error, alert, problem, warning or
// note; "named" goes before those that show the keyword's name), its message, its address, and any extra
// text in quotes: named warning 851 on 20507[2] ' or Province'.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "checks/chk.h"
#include "support/kernel/test_return.h"

namespace korvan::test {

struct CheckCase {
    int year = 2025;
    int programVersion = 0;
    std::string_view values;
    std::string_view findings;
    std::function<void(TestReturn&)> given;  // anything else, such as a partner
};

// Also fails the test for a finding whose message has no text or whose keyword the catalogue lacks.
std::string DescribeFindings(TestReturn& subject, const Chk& checker);

void ForEachCase(ReturnType type, std::initializer_list<CheckCase> cases,
                 const std::function<std::string(TestReturn&)>& findings);

// `Owner` is the checker or the base class that has the rule; name the checker when they differ:
// ExpectFindings<ChkT2>(ReturnType::T2, &Chk::Run, ...).
template <typename Checker = void, typename Owner>
void ExpectFindings(ReturnType type, void (Owner::*rule)(), std::initializer_list<CheckCase> cases) {
    ForEachCase(type, cases, [rule](TestReturn& subject) {
        std::conditional_t<std::is_void_v<Checker>, Owner, Checker> checker(*subject, subject.utility());
        checker.ResetDiagnostics();
        (checker.*rule)();
        return DescribeFindings(subject, checker);
    });
}

}  // namespace korvan::test
