/*
 * Answers where the next or previous value is from sorted copies of the store's lists, built on
 * the first question and kept. Questions about places go through Of, which sorts one list;
 * questions about occurrences go through OccurrencesOf, which merges the lists of a range of
 * keywords. The searches use PartitionFrom and start at a finger that each sorted list carries, so
 * even a question changes the index. The sorted lists point to the store's own items, so they hold
 * good only while the store stays as it is.
 */
#include "kernel/store/place_index.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "kernel/store/kwt.h"

namespace korvan {
namespace {

constexpr auto kOccurrenceThenKeyword = [](const PlaceIndex::Occurrence& at) {
    return std::pair(at.occurrence, at.kwIndex);
};

// The first element for which `before` is false, in a vector ordered so that it is true up to there.
// A walk asks one list after another about places a little further on each time, so the search starts
// where the last one ended and widens from there.
template <typename Element>
std::size_t PartitionFrom(const std::vector<Element>& elements, std::size_t& finger, const auto& before) {
    const std::size_t size = elements.size();
    std::size_t low = 0;
    // The finger is only a hint. Any value gives the same result, and one past the end is cut back
    // to the size.
    std::size_t high = std::min(finger, size);
    // Forward, the steps double until an element fails. From finger 10 to an answer at 20,
    // elements 11, 13 and 17 pass and 25 fails, which leaves 18 to 25 for the search below.
    if (high < size && before(elements[high])) {
        low = high + 1;
        std::size_t step = 1;
        while (low + step - 1 < size && before(elements[low + step - 1])) {
            low += step;
            step *= 2;
        }
        high = std::min(size, low + step - 1);
    } else {
        std::size_t step = 1;
        // Backward in the same way. From finger 20 to an answer at 8, elements 19, 17 and 13 fail
        // and 5 passes, which leaves 6 to 13.
        while (high >= step && !before(elements[high - step])) {
            high -= step;
            step *= 2;
        }
        low = high >= step ? high - step + 1 : 0;
    }
    const auto first = elements.begin() + static_cast<std::ptrdiff_t>(low);
    finger = static_cast<std::size_t>(
        std::partition_point(first, elements.begin() + static_cast<std::ptrdiff_t>(high), before) -
        elements.begin());
    return finger;
}

// Gathered a keyword at a time, so that sorting them by occurrence alone, keeping their order otherwise,
// puts them in the order of occurrence and then keyword. Occurrences are small numbers: they are counted
// out.
void SortByOccurrence(std::vector<PlaceIndex::Occurrence>& occurrences) {
    constexpr auto kOccurrence = &PlaceIndex::Occurrence::occurrence;
    // An empty list returns here too, which minmax below relies on.
    if (std::ranges::is_sorted(occurrences, {}, kOccurrence))
        return;
    const auto [low, high] = std::ranges::minmax(occurrences, {}, kOccurrence);
    // Widened first, since the distance between two ints may not fit in an int.
    const auto span = static_cast<std::size_t>(static_cast<long long>(high.occurrence) - low.occurrence) + 1;
    // Counting needs memory for the whole span. Ten entries with occurrences from 1 to 2000 have a
    // span of 2000, above their limit of 1064, and are sorted by comparison instead.
    if (span > 4 * occurrences.size() + 1024) {
        std::ranges::stable_sort(occurrences, {}, kOccurrence);
        return;
    }
    const auto slot = [&](const PlaceIndex::Occurrence& at) {
        return static_cast<std::size_t>(static_cast<long long>(at.occurrence) - low.occurrence);
    };
    std::vector<std::size_t> starts(span + 1);
    // Counts go one slot up, so that the sums give the position where each occurrence starts.
    // Occurrences 3, 1, 3 give 0, 1, 0, 2 and then 0, 1, 1, 3: the 1 goes to position 0 and the
    // 3s, in their old order, to 1 and 2.
    for (const PlaceIndex::Occurrence& at : occurrences)
        ++starts[slot(at) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<PlaceIndex::Occurrence> sorted(occurrences.size());
    for (const PlaceIndex::Occurrence& at : occurrences)
        sorted[starts[slot(at)]++] = at;
    occurrences = std::move(sorted);
}

}  // namespace

// Every index outside the catalogue reads the same empty lists.
int PlaceIndex::Slot(int kwIndex) const {
    // There is a spare slot at each end: with 5 keywords, -7 goes to 0, indexes 0 to 4 go to 1 to
    // 5, and 9 goes to 6.
    return std::clamp(kwIndex + 1, 0, store_.keywordCount() + 1);
}

PlaceIndex::Sorted* PlaceIndex::Of(int kwIndex, Side side) {
    const KwDataList& list = store_.list(kwIndex, side);
    if (list.empty())
        return nullptr;
    if (slots_.empty())
        slots_.assign(2 * static_cast<std::size_t>(store_.keywordCount() + 2), nullptr);
    Sorted*& slot = slots_[static_cast<std::size_t>(2 * Slot(kwIndex) + (side == Side::Current ? 0 : 1))];
    if (!slot) {
        slot = &sorted_.emplace_back();
        std::vector<ItemPlace>& places = slot->places;
        std::vector<const KwDataItem*>& items = slot->items;
        places.reserve(list.size());
        items.reserve(list.size());
        for (const KwDataItem& item : list) {
            places.push_back(item.place());
            items.push_back(&item);
        }
        // The list is mostly in the order of places already. Stable, so that values of one place stay in
        // the order of their list.
        if (!std::ranges::is_sorted(places)) {
            std::vector<std::size_t> order(places.size());
            std::iota(order.begin(), order.end(), std::size_t{0});
            std::ranges::stable_sort(order, {}, [&](std::size_t at) { return places[at]; });
            std::vector<ItemPlace> sortedPlaces;
            std::vector<const KwDataItem*> sortedItems;
            sortedPlaces.reserve(order.size());
            sortedItems.reserve(order.size());
            for (const std::size_t at : order) {
                sortedPlaces.push_back(places[at]);
                sortedItems.push_back(items[at]);
            }
            places = std::move(sortedPlaces);
            items = std::move(sortedItems);
        }
    }
    return slot;
}

std::span<const KwDataItem* const> PlaceIndex::Range(int kwIndex, Side side, ItemPlace low, ItemPlace high) {
    Sorted* sorted = Of(kwIndex, side);
    if (!sorted)
        return {};
    const std::size_t first =
        PartitionFrom(sorted->places, sorted->finger, [&](const ItemPlace& place) { return place < low; });
    // When `high` is below `low`, the second search ends before the first. The range is then empty
    // instead of having a negative length.
    const std::size_t end = std::max(
        first,
        PartitionFrom(sorted->places, sorted->finger, [&](const ItemPlace& place) { return place < high; }));
    // The second search left the finger at the end of the range; the next question starts from its
    // beginning.
    sorted->finger = first;
    return std::span(sorted->items).subspan(first, end - first);
}

const KwDataItem* PlaceIndex::Lowest(int kwIndex, ItemPlace low, ItemPlace high) {
    // The first item above `low` on each side; the open return's wins a tie.
    const KwDataItem* best = nullptr;
    ItemPlace bestPlace;
    for (const Side side : kBothSides)
        if (Sorted* sorted = Of(kwIndex, side)) {
            const std::size_t found = PartitionFrom(sorted->places, sorted->finger,
                                                    [&](const ItemPlace& place) { return place <= low; });
            if (found < sorted->places.size() && sorted->places[found] < high &&
                (!best || sorted->places[found] < bestPlace)) {
                best = sorted->items[found];
                bestPlace = sorted->places[found];
            }
        }
    return best;
}

const KwDataItem* PlaceIndex::Highest(int kwIndex, ItemPlace low, ItemPlace high) {
    // Of the items with the highest place below `high`, the first, on each side; the open return's wins a
    // tie.
    const KwDataItem* best = nullptr;
    ItemPlace bestPlace;
    for (const Side side : kBothSides)
        if (Sorted* sorted = Of(kwIndex, side)) {
            const std::vector<ItemPlace>& places = sorted->places;
            // Places 3, 5, 5, 9 with `high` at 9 give end 3 and a highest place of 5. The second
            // search then goes back to index 1, the first of the two.
            const std::size_t end =
                PartitionFrom(places, sorted->finger, [&](const ItemPlace& place) { return place < high; });
            if (end == 0 || !(places[end - 1] > low))
                continue;
            const ItemPlace highest = places[end - 1];
            const std::size_t found = PartitionFrom(places, sorted->finger,
                                                    [&](const ItemPlace& place) { return place < highest; });
            if (!best || highest > bestPlace) {
                best = sorted->items[found];
                bestPlace = highest;
            }
        }
    return best;
}

PlaceIndex::RangeOccurrences& PlaceIndex::OccurrencesOf(Sides sides, int first, int last) {
    if (rangeSlots_.empty())
        rangeSlots_.assign(static_cast<std::size_t>(store_.keywordCount() + 2), nullptr);
    // The first range asked about for a keyword takes the slot; ranges with the same start but
    // another end or other sides go to the map. Neither the deque nor the map moves its elements
    // when it grows, so pointers and references to them stay good.
    RangeOccurrences*& slot = rangeSlots_[static_cast<std::size_t>(Slot(first))];
    RangeOccurrences* range = nullptr;
    if (!slot) {
        range = slot = &ranges_.emplace_back(last, sides);
    } else if (slot->last == last && slot->sides == sides) {
        return *slot;
    } else {
        const auto [found, added] = otherRanges_.try_emplace({first, last, sides}, last, sides);
        if (!added)
            return found->second;
        range = &found->second;
    }

    std::vector<Occurrence>& occurrences = range->occurrences;
    const auto add = [&](int occurrence, int index) {
        // Drops only repeats in a row. Occurrences 1, 1, 2, 1 leave 1, 2, 1, and the second 1 goes
        // after the sort, when equal entries are neighbours.
        if (occurrences.empty() || occurrences.back().occurrence != occurrence ||
            occurrences.back().kwIndex != index)
            occurrences.push_back({occurrence, index});
    };
    for (int index = first; index <= last; ++index)
        for (const Side side : kBothSides) {
            if (!Includes(sides, side))
                continue;
            // A short list is read as it stands rather than indexed for this alone.
            if (const KwDataList& list = store_.list(index, side); list.size() <= KWT::kShortLists)
                for (const KwDataItem& item : list)
                    add(item.occurrence, index);
            else
                for (const ItemPlace& place : Of(index, side)->places)
                    add(place.occurrence, index);
        }
    SortByOccurrence(occurrences);
    const auto [end, _] = std::ranges::unique(occurrences, {}, kOccurrenceThenKeyword);
    occurrences.erase(end, occurrences.end());
    return *range;
}

std::optional<PlaceIndex::Occurrence> PlaceIndex::NextOccurrence(Sides sides, int after, int first,
                                                                 int last) {
    // The first keyword of the range that has an occurrence speaks for it.
    RangeOccurrences& range = OccurrencesOf(sides, first, last);
    const std::size_t next = PartitionFrom(range.occurrences, range.finger,
                                           [&](const Occurrence& at) { return at.occurrence <= after; });
    return next == range.occurrences.size() ? std::nullopt : std::optional(range.occurrences[next]);
}

int PlaceIndex::HighestOccurrence(Sides sides, int first, int last) {
    const std::vector<Occurrence>& occurrences = OccurrencesOf(sides, first, last).occurrences;
    // The list is sorted, so its last entry is the highest. It may be negative, which counts as 0.
    return occurrences.empty() ? 0 : std::max(0, occurrences.back().occurrence);
}

std::optional<int> PlaceIndex::NextKeywordIn(Sides sides, int occurrence, int from, int first, int last) {
    RangeOccurrences& range = OccurrencesOf(sides, first, last);
    // With entries (2, 10), (2, 14) and (3, 10), occurrence 2 from keyword 11 finds 14. From 15
    // the search lands on occurrence 3, so there is none.
    const std::size_t next = PartitionFrom(range.occurrences, range.finger, [&](const Occurrence& at) {
        return kOccurrenceThenKeyword(at) < std::pair(occurrence, from);
    });
    return next < range.occurrences.size() && range.occurrences[next].occurrence == occurrence
               ? std::optional(range.occurrences[next].kwIndex)
               : std::nullopt;
}

}  // namespace korvan
