#include "kernel/store/linked_rows.h"

#include <algorithm>

#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/store/positions.h"

namespace korvan {
namespace {

KeywordRange LinkedGroup(const KWT& store, const KwLinkEntry& link) {
    return store.dictionary().GetKeywordGroupRange(link.groupFirstIndex);
}

void SetOwnerPlace(KwLinkEntry& link, const KwDataItem& owner) {
    link.owner = InitKwDataIdx(link.owner.kwIndex, owner.occurrence, owner.line, owner.part, owner.linkId);
}

void StopSharingLink(KWT& store, const KwDataItem& currentOwner) {
    const KwLinkEntry* link = store.links().GetKwLink(currentOwner.linkId);
    if (!link || !Includes(link->kinds, Side::Comparison))
        return;
    KwDataList& rhsOwners = store.list(currentOwner.kwIndex, Side::Comparison);
    const auto sharer = std::ranges::find(rhsOwners, currentOwner.linkId, &KwDataItem::linkId);
    if (sharer != rhsOwners.end())
        SeparateRhsLink(store, *sharer);
    store.links().DropKwLinkKinds(currentOwner.linkId, Sides::Comparison);
}

void ShareLink(KWT& store, const KwDataItem& currentOwner, KwDataItem& rhsOwner) {
    KwLinkEntry* link = store.links().GetKwLink(currentOwner.linkId);
    if (!link)
        return;
    // After a key was edited either may still have its former partner, whose rows must stay apart.
    if (rhsOwner.linkId != currentOwner.linkId) {
        StopSharingLink(store, currentOwner);
        SeparateRhsLink(store, rhsOwner);
    }
    link->kinds = Sides::Both;
    const KwLinkEntry* rhsLink = store.links().GetKwLink(rhsOwner.linkId);
    if (rhsLink && link->rowOccurrence == 0)
        link->rowOccurrence = rhsLink->rowOccurrence;
    MoveRhsItemToLink(store, rhsOwner, currentOwner.linkId, link->rowOccurrence);
    // The move took the comparison owner's place; the open return's is the one that counts.
    SetOwnerPlace(*link, currentOwner);
}

}  // namespace

std::optional<tagKwDataIdx_s> GetKwLinkFirstRow(const KWT& store, int linkId) {
    const KwLinkEntry* link = store.links().GetKwLink(linkId);
    if (!link)
        return std::nullopt;
    const int occurrence = link->rowOccurrence != 0 ? link->rowOccurrence
                                                    : GetMaxGroupOccurrence(store, link->groupFirstIndex) + 1;
    return InitKwDataIdx(link->groupFirstIndex, occurrence, 1, 0, linkId);
}

std::optional<tagKwDataIdx_s> GetKwLinkLastRow(const KWT& store, int linkId) {
    const KwLinkEntry* link = store.links().GetKwLink(linkId);
    if (!link)
        return std::nullopt;
    const KeywordRange group = LinkedGroup(store, *link);
    for (int index = group.last; index >= group.first; --index)
        if (const auto last =
                GetLastKwDataLine(store, InitKwDataIdx(index, link->rowOccurrence, 1, 0, linkId)))
            return last;
    return std::nullopt;
}

int GetOwnerOccurrence(const KWT& store, const tagKwDataIdx_s& at) {
    if (!store.dictionary()[at.kwIndex].isLinked())
        return at.occurrence;
    const KwLinkEntry* link = store.links().GetKwLink(at.linkId);
    return link ? link->owner.occurrence : 0;
}

int GetOwnerGroupId(const KWT& store, const tagKwDataIdx_s& at) {
    const KeywordDictionary& dictionary = store.dictionary();
    const KwLinkEntry* link =
        dictionary[at.kwIndex].isLinked() ? store.links().GetKwLink(at.linkId) : nullptr;
    return dictionary[link ? link->owner.kwIndex : at.kwIndex].groupId;
}

void DeleteLinkedRows(KWT& store, int linkId) {
    const std::optional firstRow = GetKwLinkFirstRow(store, linkId);
    if (!firstRow)
        return;
    const KeywordRange group = store.dictionary().GetKeywordGroupRange(firstRow->kwIndex);
    for (int index = group.first; index <= group.last; ++index) {
        KwDataList& rows = store.list(index);
        // One at a time, so that the last row to share a note takes it along.
        for (auto row = rows.begin(); row != rows.end();) {
            if (row->occurrence == firstRow->occurrence && row->linkId == linkId) {
                store.ReleaseItemNote(*row);
                row = rows.erase(row);
            } else {
                ++row;
            }
        }
    }
}

void MoveRhsItemToLink(KWT& store, KwDataItem& rhsOwner, int newId, int occurrence) {
    KwLinkEntry* newLink = store.links().GetKwLink(newId);
    const int oldId = rhsOwner.linkId;
    if (!newLink || oldId == newId)
        return;

    if (const KwLinkEntry* oldLink = store.links().GetKwLink(oldId)) {
        const KeywordRange group = LinkedGroup(store, *oldLink);
        for (int index = group.first; index <= group.last && occurrence != 0; ++index) {
            for (KwDataItem& row : store.list(index, Side::Comparison)) {
                if (row.linkId == oldId) {
                    row.linkId = newId;
                    row.occurrence = occurrence;
                }
            }
        }
        store.links().DropKwLinkKinds(oldId, Sides::Comparison);
    }

    rhsOwner.linkId = newId;
    newLink->kinds = With(newLink->kinds, Side::Comparison);
    newLink->rowOccurrence = occurrence;
    SetOwnerPlace(*newLink, rhsOwner);
}

void SeparateRhsLink(KWT& store, KwDataItem& rhsOwner) {
    KwLinkEntry* link = store.links().GetKwLink(rhsOwner.linkId);
    if (!link)
        return;
    if (!Includes(link->kinds, Side::Current)) {
        SetOwnerPlace(*link, rhsOwner);
        return;
    }
    const int ownId = store.links().AllocateKwLink(rhsOwner.kwIndex, Side::Comparison);
    MoveRhsItemToLink(store, rhsOwner, ownId, GetMaxGroupOccurrence(store, link->groupFirstIndex) + 1);
}

void SetLinkOwnerLine(KWT& store, KwDataItem* currentOwner, KwDataItem* rhsOwner, int line) {
    if (currentOwner && rhsOwner)
        ShareLink(store, *currentOwner, *rhsOwner);
    else if (currentOwner)
        StopSharingLink(store, *currentOwner);
    else if (rhsOwner)
        SeparateRhsLink(store, *rhsOwner);
    else
        return;

    KwLinkEntry* link = store.links().GetKwLink((currentOwner ? currentOwner : rhsOwner)->linkId);
    // With a full table a comparison owner cannot be separated, and must not move the open return's link.
    if (link && (currentOwner || !Includes(link->kinds, Side::Current)))
        link->owner.line = line;
}

}  // namespace korvan
