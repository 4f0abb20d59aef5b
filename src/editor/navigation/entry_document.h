// What the entry line and the row commands need of the document that they serve.
#pragma once

#include <cstddef>
#include <optional>

#include "kernel/store/kw_data_idx.h"

namespace korvan {

struct KeywordChoice;

// Which way to look for a row when the wanted one is not shown.
enum class RowSearch { Backward, Forward };

class EntryDocument {
public:
    virtual ~EntryDocument() = default;

    // All zeros when there are no rows.
    virtual tagKwDataIdx_s GetActiveKwDataIdx() const = 0;
    // Rebuilds the row table and updates the views.
    virtual void RebuildRows() = 0;
    // Selects the first column of that row, which opens the entry line on it.
    virtual void MoveToKwDataIdx(const tagKwDataIdx_s& position, RowSearch search) = 0;

    // Runs CKwSelDlg. The chosen line; nothing when it is cancelled.
    virtual std::optional<std::size_t> ChooseKeyword(const KeywordChoice& choice) = 0;

    // A financial statement line was stored or deleted: the checks' copy of the statements is stale, and
    // the totals are to be brought up to date as the office and the return ask.
    virtual void StatementChanged() = 0;
    virtual bool IsGifiTotalCode(int code, int schedule) const = 0;
};

}  // namespace korvan
