// Works out what one row of the table shows.
#pragma once

#include "editor/document/row_data.h"

namespace korvan {

class EntryLine;
class FieldNavigation;
class RowTable;
class StatementTotals;
class TaxReturn;
struct tagKwDataIdx_s;

struct RowSources {
    const RowTable& rows;
    const FieldNavigation& navigation;
    const EntryLine* entry = nullptr;  // when the row is being edited, and shows what is being entered
    const StatementTotals* statements = nullptr;
    bool printing = false;
};

// The row exists.
_KwRowData_t DescribeRow(const RowSources& sources, int row);
// The flags from which the view draws the outline of groups and sub-values in the margin.
RowFlags<RowMark> GroupSymbols(const RowSources& sources, int row);

// Whether the value stands in column 2, after its second text.
bool AreColumnsSwapped(const TaxReturn& taxReturn, const tagKwDataIdx_s& at);
// The types of a keyword's value and second text; DataType::Special stands for an open code list.
DataType ShownValueType(const TaxReturn& taxReturn, int kwIndex);
DataType ShownSecondType(const TaxReturn& taxReturn, int kwIndex);

}  // namespace korvan
