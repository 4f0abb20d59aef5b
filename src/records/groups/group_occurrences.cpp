// The occurrence numbers of a group: closing the gaps that deletions leave, and finding an occurrence's
// start.
#include <algorithm>
#include <vector>

#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/store/kwt.h"
#include "kernel/store/positions.h"
#include "records/client/client_hooks.h"
#include "records/groups/group_sorting.h"

namespace korvan {
namespace {

// The new number of an occurrence that is in use; 0 for a gap.
int PlaceAmong(const std::vector<int>& used, int occurrence) {
    const auto found = std::ranges::lower_bound(used, occurrence);
    return found != used.end() && *found == occurrence ? static_cast<int>(found - used.begin()) + 1 : 0;
}

// An owner whose rows are all gone gives up its occurrence, which another owner's rows may now have.
void RenumberReservations(KwLinkTable& links, int groupFirstIndex, const std::vector<int>& used) {
    for (int id = 1; id < links.size(); ++id)
        if (KwLinkEntry* link = links.GetKwLink(id); link->groupFirstIndex == groupFirstIndex)
            link->rowOccurrence = PlaceAmong(used, link->rowOccurrence);
}

}  // namespace

void CloseGroupOccurrenceGaps(KWT& store, EditorRows* rows, int kwIndex) {
    const KeywordRange group = store.dictionary().GetKeywordGroupRange(kwIndex);
    const KeywordDefinition& first = store.dictionary()[group.first];
    // The two sides share links, so linked rows can only move together.
    const Sides sides = first.isLinked() ? Sides::Both : Sides::Current;
    const std::vector<int> used = GetOccurrencesInRange(store, sides, group);

    if (rows)
        for (int occurrence = GetMaxGroupOccurrence(store, kwIndex, sides); occurrence > 0; --occurrence)
            if (PlaceAmong(used, occurrence) != occurrence)
                rows->CloseOpenGroupAt(first.groupId, occurrence);

    for (int index = group.first; index <= group.last; ++index) {
        for (const Side side : kBothSides) {
            if (!Includes(sides, side))
                continue;
            for (KwDataItem& item : store.list(index, side)) {
                item.occurrence = PlaceAmong(used, item.occurrence);
                KwLinkEntry* link = store.links().GetKwLink(item.linkId);
                if (link && store.dictionary()[index].ownsLinkedRows)
                    link->owner.occurrence = item.occurrence;
            }
        }
    }
    if (first.isLinked())
        RenumberReservations(store.links(), group.first, used);
}

tagKwDataIdx_s DittoGroupStart(const KWT& store, tagKwDataIdx_s active) {
    const KeywordDictionary& dictionary = store.dictionary();
    active.part = 0;
    const KeywordDefinition& keyword = dictionary[active.kwIndex];
    if (!store.FindKwDataItem(active) || !keyword.inGroup() || keyword.keyed)
        return active;

    if (const auto owner = keyword.isLinked() ? store.links().GetKwLinkOwner(active.linkId) : std::nullopt) {
        active = *owner;
        if (dictionary[active.kwIndex].keyed)
            return active;
    }
    return InitKwDataIdx(dictionary.GetKeywordGroupStart(active.kwIndex), active.occurrence);
}

}  // namespace korvan
