// The rows of the open return, in display order: the position of every shown field, with the headers of
// their topics between them.
//
// The table is rebuilt after every entry. It keeps its storage, so a rebuild normally allocates nothing.
#pragma once

#include <optional>
#include <vector>

#include "editor/navigation/entry_document.h"
#include "kernel/store/kw_data_idx.h"

namespace korvan {

class FieldNavigation;
class KWT;

class RowTable {
public:
    // Throws std::bad_alloc, keeping the rows built so far.
    void Rebuild(const FieldNavigation& navigation);
    void Clear() { rows_.clear(); }

    int size() const { return static_cast<int>(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    // 0 for an empty table too.
    int lastRow() const { return empty() ? 0 : size() - 1; }
    std::optional<tagKwDataIdx_s> at(int row) const;
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

    // The position's row or else the nearest in that direction, which may be an end of the table.
    int Find(const KWT& store, const tagKwDataIdx_s& position, RowSearch search) const;
    std::optional<int> FindFirstOfKeyword(int kwIndex) const;

private:
    std::vector<tagKwDataIdx_s> rows_;
};

}  // namespace korvan
