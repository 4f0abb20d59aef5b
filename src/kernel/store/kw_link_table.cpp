/*
 * Hands out link ids and keeps, for each id, the owner's address, the occurrence of its rows and
 * the sides that use it. AllocateKwLink claims an entry, RegisterKwLinkOwner then completes the
 * owner's address, and DropKwLinkKinds frees the entry once its last side is gone.
 */
#include "kernel/store/kw_link_table.h"

#include <algorithm>
#include <utility>

#include "kernel/catalogue/keyword_dictionary.h"

namespace korvan {

KwLinkTable::KwLinkTable(const KeywordDictionary& dictionary) : dictionary_(dictionary) {
    // The full capacity is reserved once, so growing never reallocates and pointers from GetKwLink
    // stay valid.
    entries_.reserve(kMaxSize);
}

bool KwLinkTable::GrowKwLinkTable() {
    constexpr int kStep = 20;
    if (size() == kMaxSize)
        return false;
    entries_.resize(std::min(size() + kStep, kMaxSize));
    return true;
}

int KwLinkTable::AllocateKwLink(int ownerIndex, Side side) {
    const KwLinkDefinition* definition = dictionary_.FindLinkOfOwner(ownerIndex);
    if (!definition)
        return 0;
    // The search starts at 1 because id 0 means no link. When id reaches size(), growing by up to
    // 20 entries makes that id valid; at 500 entries growth fails and the loop ends.
    for (int id = 1; id < size() || GrowKwLinkTable(); ++id) {
        if (!entries_[id].isFree())
            continue;
        // The whole entry is overwritten, which also resets the row occurrence of its last user.
        // The owner's index alone already marks it as taken.
        entries_[id] = {.owner = {.kwIndex = ownerIndex, .linkId = id},
                        .groupFirstIndex = definition->groupStart,
                        .kinds = Only(side),
                        .column = definition->column};
        return id;
    }
    return 0;
}

bool KwLinkTable::isFull() const {
    return size() == kMaxSize &&
           std::ranges::none_of(entries_.begin() + 1, entries_.end(), &KwLinkEntry::isFree);
}

void KwLinkTable::RegisterKwLinkOwner(int id, const tagKwDataIdx_s& owner, Side side) {
    if (KwLinkEntry* entry = GetKwLink(id)) {
        entry->owner = owner;
        entry->kinds = With(entry->kinds, side);
    }
}

void KwLinkTable::SetKwLinkOccurrence(int id, int occurrence) {
    if (KwLinkEntry* entry = GetKwLink(id))
        entry->rowOccurrence = occurrence;
}

void KwLinkTable::DropKwLinkKinds(int id, Sides sides) {
    if (KwLinkEntry* entry = GetKwLink(id)) {
        entry->kinds = Without(entry->kinds, sides);
        // Dropping Current from Both leaves Comparison (3 & ~1 = 2), so a shared entry keeps its
        // owner.
        if (entry->kinds == Sides::None)
            entry->owner = {};
    }
}

const KwLinkEntry* KwLinkTable::GetKwLink(int id) const {
    return id > 0 && id < size() ? &entries_[id] : nullptr;
}

KwLinkEntry* KwLinkTable::GetKwLink(int id) {
    return const_cast<KwLinkEntry*>(std::as_const(*this).GetKwLink(id));
}

std::optional<tagKwDataIdx_s> KwLinkTable::GetKwLinkOwner(int id) const {
    const KwLinkEntry* entry = GetKwLink(id);
    if (!entry || entry->isFree())
        return std::nullopt;
    tagKwDataIdx_s owner = entry->owner;
    // The id is filled in here, so the answer does not depend on the link id in the registered
    // address.
    owner.linkId = id;
    return owner;
}

}  // namespace korvan
