#include "kernel/store/place_index.h"

#include <algorithm>

#include "kernel/store/kwt.h"

namespace korvan {
namespace {

using Items = std::vector<const KwDataItem*>;

constexpr auto kPlace = [](const KwDataItem* item) { return item->place(); };

// The first item whose place is not below, or is above, the given one.
Items::const_iterator NotBelow(const Items& items, ItemPlace place) {
    return std::ranges::lower_bound(items, place, {}, kPlace);
}
Items::const_iterator Above(const Items& items, ItemPlace place) {
    return std::ranges::upper_bound(items, place, {}, kPlace);
}

const KwDataItem* FirstAbove(const Items& items, ItemPlace low, ItemPlace high) {
    const auto found = Above(items, low);
    return found != items.end() && (*found)->place() < high ? *found : nullptr;
}

// Of the items with the highest place below `high`, the first.
const KwDataItem* LastBelow(const Items& items, ItemPlace low, ItemPlace high) {
    const auto end = NotBelow(items, high);
    if (end == items.begin() || !((*std::prev(end))->place() > low))
        return nullptr;
    return *NotBelow(items, (*std::prev(end))->place());
}

}  // namespace

const Items& PlaceIndex::Of(int kwIndex, Side side) {
    // Every index outside the catalogue reads the same empty lists.
    const int keywords = store_.keywordCount();
    const auto slot = static_cast<std::size_t>(2 * std::clamp(kwIndex + 1, 0, keywords + 1) +
                                               (side == Side::Current ? 0 : 1));
    if (slots_.empty())
        slots_.assign(2 * static_cast<std::size_t>(keywords + 2), -1);
    if (slots_[slot] < 0) {
        slots_[slot] = static_cast<int>(sorted_.size());
        Items& items = sorted_.emplace_back();
        const KwDataList& list = store_.list(kwIndex, side);
        items.reserve(list.size());
        for (const KwDataItem& item : list)
            items.push_back(&item);
        // Stable, so that values of one place stay in the order of their list.
        std::ranges::stable_sort(items, {}, kPlace);
    }
    return sorted_[static_cast<std::size_t>(slots_[slot])];
}

std::span<const KwDataItem* const> PlaceIndex::Range(int kwIndex, Side side, ItemPlace low, ItemPlace high) {
    if (store_.list(kwIndex, side).empty())
        return {};
    const Items& items = Of(kwIndex, side);
    const auto first = NotBelow(items, low);
    return {first, std::max(first, NotBelow(items, high))};
}

const Items* PlaceIndex::Sorted(int kwIndex, Side side) {
    return store_.list(kwIndex, side).empty() ? nullptr : &Of(kwIndex, side);
}

const KwDataItem* PlaceIndex::Lowest(int kwIndex, ItemPlace low, ItemPlace high) {
    const Items* currentItems = Sorted(kwIndex, Side::Current);
    const Items* comparisonItems = Sorted(kwIndex, Side::Comparison);
    const KwDataItem* current = currentItems ? FirstAbove(*currentItems, low, high) : nullptr;
    const KwDataItem* comparison = comparisonItems ? FirstAbove(*comparisonItems, low, high) : nullptr;
    return comparison && (!current || comparison->place() < current->place()) ? comparison : current;
}

const KwDataItem* PlaceIndex::Highest(int kwIndex, ItemPlace low, ItemPlace high) {
    const Items* currentItems = Sorted(kwIndex, Side::Current);
    const Items* comparisonItems = Sorted(kwIndex, Side::Comparison);
    const KwDataItem* current = currentItems ? LastBelow(*currentItems, low, high) : nullptr;
    const KwDataItem* comparison = comparisonItems ? LastBelow(*comparisonItems, low, high) : nullptr;
    return comparison && (!current || comparison->place() > current->place()) ? comparison : current;
}

std::optional<PlaceIndex::Occurrence> PlaceIndex::NextOccurrence(Sides sides, int after, int first,
                                                                 int last) {
    const auto [found, added] = occurrences_.try_emplace({first, last, sides});
    std::vector<Occurrence>& occurrences = found->second;
    if (added) {
        for (int index = first; index <= last; ++index)
            for (const Side side : kBothSides)
                if (Includes(sides, side))
                    for (const KwDataItem& item : store_.list(index, side))
                        occurrences.push_back({item.occurrence, index});
        // The first keyword of the range that has an occurrence speaks for it.
        std::ranges::stable_sort(occurrences, {}, &Occurrence::occurrence);
        const auto [end, _] = std::ranges::unique(occurrences, {}, &Occurrence::occurrence);
        occurrences.erase(end, occurrences.end());
    }
    const auto next = std::ranges::upper_bound(occurrences, after, {}, &Occurrence::occurrence);
    return next == occurrences.end() ? std::nullopt : std::optional(*next);
}

}  // namespace korvan
