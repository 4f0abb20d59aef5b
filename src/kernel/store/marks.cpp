#include "kernel/store/marks.h"

#include "kernel/catalogue/topic_table.h"
#include "kernel/store/tax_return.h"

namespace korvan {
namespace {

// Data of older program versions cannot hold the "=" mark.
constexpr int kFirstVersionWithOrigin = 908;

bool SetMarked(KWT& store, const tagKwDataIdx_s& at, bool marked) {
    bool found = false;
    for (const Side side : kBothSides) {
        if (KwDataItem* item = store.FindKwDataItem(at, side)) {
            item->marked = marked;
            found = true;
        }
    }
    return found;
}

void MarkRange(KWT& store, KeywordRange range, std::optional<int> occurrence) {
    for (int index = range.first; index <= range.last; ++index) {
        const KeywordDefinition& keyword = store.dictionary()[index];
        for (const Side side : kBothSides) {
            for (KwDataItem& item : store.list(index, side)) {
                if (occurrence && item.occurrence != *occurrence)
                    continue;
                item.marked = true;
                const KwLinkEntry* link = store.links().GetKwLink(item.linkId);
                if (keyword.ownsLinkedRows && !keyword.isLinked() && link && link->rowOccurrence != 0)
                    MarkGroupOccurrence(store, link->groupFirstIndex, link->rowOccurrence);
            }
        }
    }
}

}  // namespace

bool MarkKwData(TaxReturn& taxReturn, const tagKwDataIdx_s& at) {
    if (at.isKeyword())
        return SetMarked(taxReturn.store, at, true);
    if (const Topic* topic = at.topicPos != 0 ? taxReturn.topics().GetItem(at.topicPos) : nullptr)
        MarkRange(taxReturn.store, {topic->firstIndex, topic->endIndex - 1}, std::nullopt);
    return true;
}

void MarkGroupOccurrence(KWT& store, int kwIndex, int occurrence) {
    MarkRange(store, store.dictionary().GetKeywordGroupRange(kwIndex), occurrence);
}

bool UnmarkKwData(KWT& store, const tagKwDataIdx_s& at) {
    return SetMarked(store, at, false);
}

void UnmarkAllKwData(KWT& store) {
    for (int index = 0; index < store.keywordCount(); ++index)
        for (const Side side : kBothSides)
            for (KwDataItem& item : store.list(index, side))
                item.marked = false;
}

bool IsKwDataMarked(const KWT& store, const tagKwDataIdx_s& at) {
    for (const Side side : kBothSides)
        if (const KwDataItem* item = store.FindKwDataItem(at, side); item && item->marked)
            return true;
    return false;
}

bool IsAnyKwDataMarked(const KWT& store) {
    for (int index = 0; index < store.keywordCount(); ++index)
        for (const Side side : kBothSides)
            if (std::ranges::any_of(store.list(index, side), &KwDataItem::marked))
                return true;
    return false;
}

void SetKwDataOrigin(TaxReturn& taxReturn, const tagKwDataIdx_s& at, OriginChange change) {
    KwDataItem* item = taxReturn.store.FindKwDataItem(at);
    if (!item || taxReturn.programVersion() < kFirstVersionWithOrigin)
        return;
    if (change == OriginChange::Accept ||
        (change == OriginChange::Toggle && item->origin != Origin::Accepted)) {
        item->origin = Origin::Accepted;
        item->queryMark = false;
    } else {
        item->origin = Origin::Entered;
    }
}

void ToggleQueryMark(KWT& store, const tagKwDataIdx_s& at) {
    KwDataItem* item = store.FindKwDataItem(at);
    if (!item)
        return;
    item->queryMark = !item->queryMark;
    if (item->queryMark && item->origin == Origin::Accepted)
        item->origin = Origin::Entered;
}

}  // namespace korvan
