/*
 * Remembers a position by the serial of a value at or near it, so that the position can be found
 * again after occurrences and lines have been renumbered. The constructor must run before the
 * operation and after() once it is done. Between them only the copied serial, index and side are
 * held, not a pointer into the store.
 */
#include "kernel/store/kept_place.h"

#include <algorithm>

#include "kernel/store/tax_return.h"

namespace korvan {
namespace {

struct Anchor {
    const KwDataItem* item = nullptr;
    Side side = Side::Current;
};

// The current side is tried first; a comparison value serves only when the current side is not
// kept or has nothing there.
Anchor FindAt(const KWT& store, const tagKwDataIdx_s& at, Sides kept) {
    for (const Side side : {Side::Current, Side::Comparison})
        if (Includes(kept, side))
            if (const KwDataItem* item = store.FindKwDataItem(at, side))
                return {item, side};
    return {};
}

// Sorting renumbers items where they stand, so an item of the position's occurrence shows where that went.
Anchor FindAnchor(const TaxReturn& taxReturn, const tagKwDataIdx_s& at, Sides kept) {
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    // A linked row is followed through the value that owns its link. Without an owner there is no
    // anchor, and after() gives the old position back.
    if (dictionary[at.kwIndex].isLinked()) {
        const std::optional<tagKwDataIdx_s> owner = taxReturn.owner(at.linkId);
        return owner ? FindAt(taxReturn.store, *owner, kept) : Anchor{};
    }
    Anchor anchor = FindAt(taxReturn.store, at, kept);
    for (int index = at.kwIndex; !anchor.item && index >= dictionary.GetKeywordGroupStart(at.kwIndex);
         --index)
        anchor = FindAt(taxReturn.store, InitKwDataIdx(index, at.occurrence), kept);
    return anchor;
}

}  // namespace

KeptPlace::KeptPlace(const TaxReturn& taxReturn, const tagKwDataIdx_s& position, Sides kept)
    : position_(position) {
    // A remembered place comes from a stored record, and may name a keyword that this catalogue lacks.
    if (!taxReturn.dictionary().contains(position.kwIndex))
        return;
    const Anchor anchor = FindAnchor(taxReturn, position, kept);
    if (!anchor.item)
        return;
    anchor_ = anchor.item->serial;
    anchorSide_ = anchor.side;
    anchorIndex_ = anchor.item->kwIndex;
    anchorGroup_ = taxReturn.dictionary()[anchorIndex_].groupId;
    anchorOccurrence_ = anchor.item->occurrence;
    // False when a neighbour or an owner was taken; after() then keeps the keyword and line and
    // moves at most the occurrence.
    anchorIsRow_ = anchorIndex_ == position.kwIndex && anchor.item->isAt(position);
}

const KwDataItem* KeptPlace::find(const TaxReturn& taxReturn) const {
    if (anchor_ == 0)
        return nullptr;
    const KwDataList& list = taxReturn.store.list(anchorIndex_, anchorSide_);
    const auto found = std::ranges::find(list, anchor_, &KwDataItem::serial);
    return found == list.end() ? nullptr : &*found;
}

bool KeptPlace::stoodIn(int groupId, int occurrence) const {
    return anchor_ != 0 && anchorGroup_ == groupId && anchorOccurrence_ == occurrence;
}

std::optional<int> KeptPlace::occurrence(const TaxReturn& taxReturn) const {
    const KwDataItem* anchor = find(taxReturn);
    return anchor ? std::optional(anchor->occurrence) : std::nullopt;
}

tagKwDataIdx_s KeptPlace::after(const TaxReturn& taxReturn) const {
    const KwDataItem* anchor = find(taxReturn);
    if (!anchor)
        return position_;
    if (anchorIsRow_)
        return anchor->address();
    tagKwDataIdx_s position = position_;
    // For a linked position the anchor is the owner, whose occurrence does not count the linked
    // rows, so it must not be copied.
    if (!taxReturn.dictionary()[position.kwIndex].isLinked())
        position.occurrence = anchor->occurrence;
    return position;
}

}  // namespace korvan
