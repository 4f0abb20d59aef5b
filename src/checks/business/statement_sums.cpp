/*
 * Loads a return's statements once, in the constructor, and answers later questions from them:
 * sums over lists of codes, gathered in cents and converted at the end, and whether an entered
 * total disagrees.
 */
#include "checks/business/statement_sums.h"

#include <algorithm>

namespace korvan {

StatementSums::StatementSums(const TaxReturn& taxReturn)
    : statements_(LoadGifiTableFromKeywords(taxReturn)) {}

double StatementSums::SumGifiStatementCodes(std::initializer_list<int> codes) const {
    const GifiTable& table = statements_.table;
    Cents sum = 0;
    for (const int code : codes) {
        if (code < kFirstIncomeCode) {
            sum += table.amount({schedule::BalanceSheet, code});
            continue;
        }
        // The first income schedule is read without asking whether it exists; the run then stops
        // at the first gap, leaving out whatever lies beyond it.
        int income = schedule::FirstIncome;
        do
            sum += table.amount({income, code});
        while (++income <= schedule::LastIncome && table.HasSchedule(income));
    }
    return ToAmount(sum);
}

double StatementSums::SumGifiCodesSchedule101(std::initializer_list<int> codes) const {
    Cents sum = 0;
    for (const int code : codes)
        sum += statements_.table.amount({schedule::OpeningBalanceSheet, code});
    return ToAmount(sum);
}

bool StatementSums::differs(int schedule, int code) const {
    return std::ranges::count(statements_.differences, GifiKey{schedule, code}) > 0;
}

}  // namespace korvan
