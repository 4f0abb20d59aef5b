// The financial statements as the return keeps them: a line of kw::GifiSchedule for each statement, and
// under it a row of kw::GifiItem for each item. The keywords are the only lasting store.
//
// Nothing here asks the filed-return guard: that is for the command that starts the change.
#pragma once

#include "gifi/gifi_totals.h"
#include "kernel/store/kw_data_item.h"

namespace korvan {

class KWT;
class TaxReturn;

// The codes of kw::GifiSchedule. The n-th further income statement is schedule 125 + n.
namespace statement {
inline constexpr int BalanceSheet = 1;
inline constexpr int OpeningBalanceSheet = 2;
inline constexpr int Income = 3;
inline constexpr int FurtherIncome = 4;
inline constexpr int Summary = 5;
inline constexpr int Checklist = 6;
}  // namespace statement

inline constexpr int kGifiCodeList = 236;

struct StatementLine {
    const KwDataItem* line;
    int schedule;
};
// The lines that stand for statements of amounts, which the notes checklist is not.
std::vector<StatementLine> StatementLinesOf(const TaxReturn& taxReturn);

GifiTotals TotalsOf(const TaxReturn& taxReturn);

struct LoadedStatements {
    GifiTable table;                   // with its totals computed
    std::vector<GifiKey> differences;  // the entered totals that disagree
};
LoadedStatements LoadGifiTableFromKeywords(const TaxReturn& taxReturn);

// Rewrites the item rows, adding the statement lines that are missing, but never one for the summary.
// Whole-unit amounts are cut, not rounded, and a zero gets a row only when it is marked as entered.
void StoreGifiTableInKeywords(TaxReturn& taxReturn, const GifiTable& table);
void StoreGifiTotalRows(TaxReturn& taxReturn);
// Entered totals stay.
void RemoveGifiTotalRows(TaxReturn& taxReturn);

// Brings the net income, its adjustments and the capital keywords into line with the statements. A value
// that carries the "=" mark is left alone.
void CopyGifiSumsToKeywords(TaxReturn& taxReturn);

// A new last line for the schedule; null when the link table is full.
const KwDataItem* AddStatementLine(TaxReturn& taxReturn, int occurrence, int schedule);
// Where the next row of a keyword goes under a statement line.
tagKwDataIdx_s NextStatementRow(const TaxReturn& taxReturn, const KwDataItem& line, int keyword);

// The item rows under a statement line, added one after the other. Each takes the next line of the line's
// occurrence, so that a statement of any length is written in a time that grows with its length alone.
// While it lives, the rows of later places are set aside, and no other may read or change the rows.
class ItemRows {
public:
    ItemRows(TaxReturn& taxReturn, const KwDataItem& line);
    ~ItemRows();
    ItemRows(const ItemRows&) = delete;
    ItemRows& operator=(const ItemRows&) = delete;

    // An item of any origin but the "=" mark's counts as entered.
    void Add(const GifiItem& item, std::string_view amount);

private:
    KWT& store_;
    tagKwDataIdx_s next_;
    KwDataList& rows_;
    KwDataList later_;
};

}  // namespace korvan
