// Ties the rows of a linked group to the value that owns them. The owner and its rows carry the same
// link id; the entry of that id says where the owner is and in which occurrence its rows are kept.
//
// Both sides of the store share the table: owners that stand on the same line share an entry.
#pragma once

#include <optional>
#include <vector>

#include "kernel/store/kw_data_item.h"

namespace korvan {

class KeywordDictionary;

struct KwLinkEntry {
    tagKwDataIdx_s owner;
    int groupFirstIndex = 0;
    int rowOccurrence = 0;      // 0 until the first row is stored
    Sides kinds = Sides::None;  // whose owner uses the entry
    int column = 0;

    bool isFree() const { return owner.kwIndex == 0; }
};

class KwLinkTable {
public:
    static constexpr int kMaxSize = 500;

    explicit KwLinkTable(const KeywordDictionary& dictionary);

    // The lowest free id; 0 when the table is full or the keyword owns no group.
    [[nodiscard]] int AllocateKwLink(int ownerIndex, Side side);
    bool isFull() const;

    void RegisterKwLinkOwner(int id, const tagKwDataIdx_s& owner, Side side);
    void SetKwLinkOccurrence(int id, int occurrence);
    // An entry that neither side uses any more is free.
    void DropKwLinkKinds(int id, Sides sides);

    // Null for id 0 and past the table; the entry may be a free one. Entries never move.
    const KwLinkEntry* GetKwLink(int id) const;
    KwLinkEntry* GetKwLink(int id);
    // Nothing unless the entry is in use.
    std::optional<tagKwDataIdx_s> GetKwLinkOwner(int id) const;

    void Clear() { entries_.clear(); }

    // Ids run from 1 to size() - 1.
    int size() const { return static_cast<int>(entries_.size()); }

private:
    bool GrowKwLinkTable();

    const KeywordDictionary& dictionary_;
    std::vector<KwLinkEntry> entries_;
};

}  // namespace korvan
