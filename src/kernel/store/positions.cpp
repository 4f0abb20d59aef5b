/*
 * Finds the first, last, neighbouring and highest lines and occurrences of a keyword or a range of
 * keywords. Questions about a keyword's lines are framed as two exclusive places, built with
 * Before and After, and go through LineBetween; many of those about occurrences fold over
 * ForEachItem. Where the store offers a place index, LineBetween and some of the range functions
 * ask it and skip the scan, so both paths must give the same answer, ties included.
 * CompareKwDataIdx stands apart: it orders two positions and takes linked rows to their owners.
 */
#include "kernel/store/positions.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/store/place_index.h"

namespace korvan {
namespace {

// Bounds only GetFirstKwDataLine and GetNextKwDataLine, which find lines up to 999; the last and
// the previous line are looked for without it.
constexpr int kLineLimit = 1000;

void ForEachItem(const KWT& store, KeywordRange range, Sides sides, const auto& visit) {
    for (int index = range.first; index <= range.last; ++index)
        for (const Side side : kBothSides)
            if (Includes(sides, side))
                for (const KwDataItem& item : store.list(index, side))
                    visit(item);
}

enum class Nearest { Lowest, Highest };

// The item strictly between two places that is nearest to one of them. `best` wins a tie.
const KwDataItem* Between(const KwDataList& list, ItemPlace low, ItemPlace high, Nearest nearest,
                          const KwDataItem* best = nullptr) {
    for (const KwDataItem& item : list) {
        const ItemPlace place = item.place();
        // Strict comparisons let the earlier item win a tie, both within a list and against a
        // `best` carried over from the other side.
        if (place > low && place < high &&
            (!best || (nearest == Nearest::Lowest ? place < best->place() : place > best->place())))
            best = &item;
    }
    return best;
}

std::optional<tagKwDataIdx_s> LineBetween(const KWT& store, tagKwDataIdx_s at, ItemPlace low, ItemPlace high,
                                          Nearest nearest) {
    const KwDataItem* best = nullptr;
    if (PlaceIndex* index = store.placeIndexFor(at.kwIndex))
        best = nearest == Nearest::Lowest ? index->Lowest(at.kwIndex, low, high)
                                          : index->Highest(at.kwIndex, low, high);
    else
        for (const Side side : kBothSides)
            best = Between(store.list(at.kwIndex, side), low, high, nearest, best);
    if (!best)
        return std::nullopt;
    at.line = best->line;
    at.part = static_cast<std::uint16_t>(best->part);
    at.linkId = best->linkId;
    return at;
}

constexpr ItemPlace Before(int occurrence, int line = INT_MIN) {
    return {occurrence, line, -1};
}
constexpr ItemPlace After(int occurrence) {
    return {occurrence, INT_MAX, INT_MAX};
}

int Sign(std::strong_ordering order) {
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int CompareInCatalogue(const KeywordDictionary& dictionary, const tagKwDataIdx_s& a,
                       const tagKwDataIdx_s& b) {
    const KeywordDefinition& keyword = dictionary[a.kwIndex];
    // In one group whole occurrences stay together: with keywords 10 and 11, keyword 11 in
    // occurrence 1 comes before keyword 10 in occurrence 2. Elsewhere the keyword decides first,
    // then the place.
    if (keyword.inGroup() && keyword.groupId == dictionary[b.kwIndex].groupId && a.occurrence != b.occurrence)
        return Sign(a.occurrence <=> b.occurrence);
    return Sign(a.kwIndex != b.kwIndex ? a.kwIndex <=> b.kwIndex : a.place() <=> b.place());
}

std::optional<tagKwDataIdx_s> OwnerOfRow(const KWT& store, const tagKwDataIdx_s& at) {
    return store.dictionary()[at.kwIndex].isLinked() ? store.links().GetKwLinkOwner(at.linkId) : std::nullopt;
}

}  // namespace

int CompareKwDataIdx(const KWT& store, const tagKwDataIdx_s& a, const tagKwDataIdx_s& b) {
    if (a.isTopic() || b.isTopic())
        return a.isTopic() && b.isTopic() ? Sign(a.topicPos <=> b.topicPos) : 1;

    // A linked row stands where its owner does, just after it.
    const std::optional ownerA = OwnerOfRow(store, a);
    const std::optional ownerB = OwnerOfRow(store, b);
    // A row of keyword 30 whose owner is keyword 5 is compared as keyword 5, so it comes before an
    // ungrouped keyword 6.
    if (const int order = CompareInCatalogue(store.dictionary(), ownerA.value_or(a), ownerB.value_or(b)))
        return order;
    // Equal so far. Two rows of one owner go by their own positions; if only one of the two has an
    // owner, the other stands at that owner's place and goes first.
    if (ownerA && ownerB)
        return CompareInCatalogue(store.dictionary(), a, b);
    return ownerA ? 1 : ownerB ? -1 : 0;
}

tagKwDataIdx_s LoadKwDataIdxLink(const KWT& store, tagKwDataIdx_s at) {
    for (const Side side : kBothSides) {
        // The first side that has the value decides. When neither has it, `at` comes back with the
        // link it came with.
        if (const KwDataItem* item = store.FindKwDataItem(at, side)) {
            at.linkId = item->linkId;
            break;
        }
    }
    return at;
}

std::optional<tagKwDataIdx_s> GetFirstKwDataLine(const KWT& store, const tagKwDataIdx_s& at) {
    return LineBetween(store, at, Before(at.occurrence), Before(at.occurrence, kLineLimit), Nearest::Lowest);
}

std::optional<tagKwDataIdx_s> GetLastKwDataLine(const KWT& store, const tagKwDataIdx_s& at) {
    return LineBetween(store, at, Before(at.occurrence, 1), After(at.occurrence), Nearest::Highest);
}

std::optional<tagKwDataIdx_s> GetNextKwDataLine(const KWT& store, const tagKwDataIdx_s& at) {
    // `at` itself need not hold a value: its place is only the bound, and values at that very
    // place are passed over.
    return LineBetween(store, at, at.place(), Before(at.occurrence, kLineLimit), Nearest::Lowest);
}

std::optional<tagKwDataIdx_s> GetPreviousKwDataLine(const KWT& store, const tagKwDataIdx_s& at) {
    return LineBetween(store, at, Before(at.occurrence, 1), at.place(), Nearest::Highest);
}

const KwDataItem* GetFirstLineInList(const KwDataList& list, int occurrence) {
    return Between(list, Before(occurrence), After(occurrence), Nearest::Lowest);
}

const KwDataItem* GetNextLineInList(const KwDataList& list, const tagKwDataIdx_s& after) {
    return Between(list, after.place(), After(after.occurrence), Nearest::Lowest);
}

std::optional<OccurrenceInRange> FindNextOccurrenceInRange(const KWT& store, Sides sides, int after,
                                                           KeywordRange range) {
    if (PlaceIndex* index = store.placeIndex()) {
        const auto next = index->NextOccurrence(sides, after, range.first, range.last);
        return next ? std::optional(OccurrenceInRange{next->occurrence, next->kwIndex}) : std::nullopt;
    }
    std::optional<OccurrenceInRange> next;
    // Nothing above `after` can be lower than `after + 1`, so finding that ends the scan. The sum
    // is formed only once a higher occurrence has been found, so it cannot overflow.
    for (int index = range.first; index <= range.last && !(next && next->occurrence == after + 1); ++index) {
        ForEachItem(store, {index, index}, sides, [&](const KwDataItem& item) {
            if (item.occurrence > after && (!next || item.occurrence < next->occurrence))
                next = {item.occurrence, index};
        });
    }
    return next;
}

std::optional<int> FindNextKeywordInOccurrence(const KWT& store, int occurrence, KeywordRange range,
                                               int from) {
    if (PlaceIndex* index = store.placeIndex())
        return index->NextKeywordIn(Sides::Both, occurrence, from, range.first, range.last);
    for (int index = std::max(from, range.first); index <= range.last; ++index)
        for (const Side side : kBothSides)
            if (std::ranges::any_of(store.list(index, side),
                                    [&](const KwDataItem& item) { return item.occurrence == occurrence; }))
                return index;
    return std::nullopt;
}

std::optional<OccurrenceInRange> FindPreviousOccurrenceInRange(const KWT& store, int before,
                                                               KeywordRange range) {
    // Starting from 0 keeps occurrences of 0 and below out of the answer.
    OccurrenceInRange previous{0, range.first};
    // Goes from the last keyword down, so a shared occurrence goes to the last keyword that has
    // it, where FindNextOccurrenceInRange names the first. With `before` at 5, finding a 4 ends
    // the scan.
    for (int index = range.last; index >= range.first && previous.occurrence < before - 1; --index) {
        ForEachItem(store, {index, index}, Sides::Both, [&](const KwDataItem& item) {
            if (item.occurrence < before && item.occurrence > previous.occurrence)
                previous = {item.occurrence, index};
        });
    }
    return previous.occurrence > 0 ? std::optional(previous) : std::nullopt;
}

std::vector<int> GetOccurrencesInRange(const KWT& store, Sides sides, KeywordRange range) {
    std::vector<int> occurrences;
    ForEachItem(store, range, sides, [&](const KwDataItem& item) {
        // Inserting at the lower bound keeps the vector ascending and free of duplicates: 3, 1, 3
        // gives 1, 3.
        const auto later = std::ranges::lower_bound(occurrences, item.occurrence);
        if (item.occurrence > 0 && (later == occurrences.end() || *later != item.occurrence))
            occurrences.insert(later, item.occurrence);
    });
    return occurrences;
}

int GetMaxGroupOccurrence(const KWT& store, int kwIndex, Sides sides) {
    return std::max(GetMaxGroupValueOccurrence(store, kwIndex, sides),
                    GetMaxReservedRowOccurrence(store, kwIndex));
}

int GetMaxGroupValueOccurrence(const KWT& store, int kwIndex, Sides sides) {
    const KeywordRange group = store.dictionary().GetKeywordGroupRange(kwIndex);
    if (PlaceIndex* index = store.placeIndex())
        return index->HighestOccurrence(sides, group.first, group.last);
    int highest = 0;
    ForEachItem(store, group, sides,
                [&](const KwDataItem& item) { highest = std::max(highest, item.occurrence); });
    return highest;
}

int GetMaxReservedRowOccurrence(const KWT& store, int kwIndex) {
    const KeywordDictionary& dictionary = store.dictionary();
    if (!dictionary.contains(kwIndex))
        return 0;
    const int first = dictionary.GetKeywordGroupRange(kwIndex).first;
    if (!dictionary[first].isLinked())
        return 0;
    int highest = 0;
    for (int id = 1; id < store.links().size(); ++id) {
        const KwLinkEntry& link = *store.links().GetKwLink(id);
        // The row counts even when no value of the group is in its occurrence, so this can be
        // higher than GetMaxGroupValueOccurrence.
        if (link.groupFirstIndex == first)
            highest = std::max(highest, link.rowOccurrence);
    }
    return highest;
}

bool GroupOccurrenceHasData(const KWT& store, int kwIndex, int occurrence) {
    const KeywordRange group = store.dictionary().GetKeywordGroupRange(kwIndex);
    for (int index = group.first; index <= group.last; ++index)
        if (store.valuesAt(index).in(occurrence))
            return true;
    return false;
}

bool RangeHasData(const KWT& store, KeywordRange range, Sides sides) {
    for (int index = range.first; index <= range.last; ++index)
        for (const Side side : kBothSides)
            if (Includes(sides, side) && !store.list(index, side).empty())
                return true;
    return false;
}

int GetMaxOccurrence(const KWT& store, int kwIndex, Sides sides) {
    int highest = 0;
    ForEachItem(store, {kwIndex, kwIndex}, sides,
                [&](const KwDataItem& item) { highest = std::max(highest, item.occurrence); });
    return highest;
}

int GetMaxSubIndex(const KWT& store, int kwIndex, int occurrence, Sides sides) {
    int highest = 0;
    ForEachItem(store, {kwIndex, kwIndex}, sides, [&](const KwDataItem& item) {
        // An occurrence is negative while it is being renumbered.
        if (std::abs(item.occurrence) == std::abs(occurrence))
            highest = std::max(highest, item.line);
    });
    return highest;
}

int CountOccurrencesWithCode(const KWT& store, int kwIndex, int excludedOccurrence, int code) {
    int count = 0;
    for (int occurrence = store.valuesAt(kwIndex).maxOccurrence(); occurrence >= 1; --occurrence) {
        // An occurrence without a value counts as code 0. With codes 0 and 5 in occurrences 1 and
        // 3 and nothing in 2, asking for code 0 gives 2, or 1 when occurrence 1 is excluded.
        const KwDataItem* item = store.FindKwDataItem(InitKwDataIdx(kwIndex, occurrence));
        if (occurrence != excludedOccurrence && (item ? item->code() : 0) == code)
            ++count;
    }
    return count;
}

}  // namespace korvan
