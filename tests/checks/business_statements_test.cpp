/*
 * Checks the rules that hold a return's statements together: the parts must be present, the
 * amounts must balance, and the results must agree with the return's own keywords. A helper nests
 * the balance sheet and income rows under one 26901, and the cases then change an amount or add an
 * entry and name the alert that should follow. Corporations and partnerships go through separate
 * checkers but share this input layout.
 */
#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "support/checks/findings.h"

namespace korvan::test {
namespace {

// Both statements and the checklist, with these rows.
std::string Statements(const std::string& balanceSheet, const std::string& income,
                       const std::string& more = "") {
    // Whatever is passed as more follows the three 26903 entries, so a 26903=2 given there becomes
    // the fourth one of the first 26901 and is reported as 26903[1.4].
    return "26901=1 26903=1{" + balanceSheet + "} 26903=3{" + income + "} 26903=6 " + more;
}

TEST(BusinessStatements, MustBePresentAndBalance) {
    // This 100 has to reappear both at 1001 and in 22050: 150 at 1001 gets 1097, and 99 in 22050
    // gets 1093.
    const std::string sales = "26904=100:8000";
    ExpectFindings(
        ReturnType::T2, &ChkT2::CheckGifiStatements,
        {
            {.values = Statements("26904=100:1001", sales, "22050=100"), .findings = ""},
            {.values = Statements("26904=150:1001", sales, "22050=100"), .findings = "alert 1097 on 26903"},
            {.values = Statements("26904=100:1001", sales, "22050=99"), .findings = "alert 1093 on 22050"},
            {.values = Statements("26904=100:1001", sales, "26903=2{26904=5:1001} 22050=100"),
             .findings = "alert 1162 on 26903[1.4]"},
            {.values = "26901=1",
             .findings = "alert 1094 on 26901, alert 1095 on 26901, alert 1022 on 26901"},
        });
    // The sum of 1100.10 and 2200.20 must equal 3300.30 without a rounding difference getting in
    // the way, while one real cent, 100.01 against 100, is reported.
    ExpectFindings(ReturnType::T5013, &ChkT5013::CheckGifiStatements,
                   {
                       {.values = Statements("26904=1100.10:1001 26904=2200.20:1002 26904=3300.30:3552",
                                             "26904=3300.30:8000", "22050=3300.30"),
                        .findings = ""},
                       {.values = Statements("26904=100.01:1001 26904=100:3552", sales, "22050=100"),
                        .findings = "alert 1185 on 26903"},
                   });
}

TEST(BusinessStatements, AreComparedWithTheReturn) {
    // The two rows cancel to 0, which agrees with the 0 at 1001 and in 22050. What remains to
    // report is the negative row, until 27062=30:30 accounts for it.
    const std::string loss = "26904=30:8000 26904=-30:8210";
    ExpectFindings(
        ReturnType::T2, &ChkT2::CheckGifiStatements,
        {
            {.values = Statements("26904=0:1001", loss), .findings = "alert 1081 on 27062"},
            {.values = Statements("26904=0:1001", loss, "22050=0 27062=30:30"), .findings = ""},
            {.values = Statements("26904=0:1001", "26904=30:8000 26904=30:8670"),
             .findings = "alert 1075 on 22065"},
            {.values = Statements("26904=5:1060 26904=9:1061 26904=4:1001", "26904=0:8000"),
             .findings = "alert 1142 on 26904[1.2]"},
            {.values = Statements("26904=5:1001 26904=9:1599 26904=9:2600", "26904=0:8000"),
             .findings = "alert 1092 on 26904[1.2]",
             .given =
                 [](TestReturn& subject) {
                     // Marks the second 26904, the 9 at 1599. The result of the lookup is used
                     // directly, so the values above must keep at least two 26904 rows, in this
                     // order.
                     subject->store.FindKwDataItem(subject->address(kw::GifiItem, 1, 2))->exclamationMark =
                         true;
                 }},
        });
}

}  // namespace
}  // namespace korvan::test
