// A return's financial statements with their totals computed, as the data checks ask about them.
#pragma once

#include <initializer_list>

#include "gifi/statement_keywords.h"

namespace korvan {

class StatementSums {
public:
    explicit StatementSums(const TaxReturn& taxReturn);

    // Codes below 8000 are read from the balance sheet, the others from the unbroken run of income statements
    // that starts at schedule 125.
    double SumGifiStatementCodes(std::initializer_list<int> codes) const;
    double SumGifiCodesSchedule101(std::initializer_list<int> codes) const;
    // Whether this is an entered total that disagrees with the computed one.
    bool differs(int schedule, int code) const;

private:
    LoadedStatements statements_;
};

}  // namespace korvan
