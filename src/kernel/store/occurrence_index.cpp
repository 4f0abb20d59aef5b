#include "kernel/store/occurrence_index.h"

#include <algorithm>

#include "kernel/store/kwt.h"

namespace korvan {
namespace {

// Beyond this many occurrences to a value the table of firsts would be mostly empty.
constexpr std::size_t kMostOccurrencesPerValue = 4;
constexpr std::size_t kFewOccurrences = 64;

}  // namespace

const OccurrenceIndex::Grouped& OccurrenceIndex::Of(int kwIndex, Side side) {
    // Every index outside the catalogue reads the same empty lists.
    const int keywords = store_.keywordCount();
    const auto slot = static_cast<std::size_t>(2 * std::clamp(kwIndex + 1, 0, keywords + 1) +
                                               (side == Side::Current ? 0 : 1));
    if (slots_.empty())
        slots_.assign(2 * static_cast<std::size_t>(keywords + 2), -1);
    if (slots_[slot] >= 0)
        return grouped_[static_cast<std::size_t>(slots_[slot])];

    slots_[slot] = static_cast<int>(grouped_.size());
    Grouped& grouped = grouped_.emplace_back();
    const KwDataList& list = store_.list(kwIndex, side);
    grouped.items.reserve(list.size());
    for (auto item = list.begin(); item != list.end(); ++item)
        grouped.items.push_back(item);
    // Stable, so that the values of an occurrence stay in the order of their list.
    constexpr auto occurrence = [](KwDataList::const_iterator item) { return item->occurrence; };
    if (!std::ranges::is_sorted(grouped.items, {}, occurrence))
        std::ranges::stable_sort(grouped.items, {}, occurrence);
    grouped.occurrences.reserve(list.size());
    for (const KwDataList::const_iterator item : grouped.items)
        grouped.occurrences.push_back(item->occurrence);

    if (grouped.occurrences.empty() || grouped.occurrences.front() < 0 ||
        static_cast<std::size_t>(grouped.occurrences.back()) >
            kMostOccurrencesPerValue * grouped.occurrences.size() + kFewOccurrences)
        return grouped;
    grouped.firsts.resize(static_cast<std::size_t>(grouped.occurrences.back()) + 2);
    int position = 0;
    for (std::size_t occurrence = 0; occurrence < grouped.firsts.size(); ++occurrence) {
        while (position < static_cast<int>(grouped.occurrences.size()) &&
               grouped.occurrences[static_cast<std::size_t>(position)] < static_cast<int>(occurrence))
            ++position;
        grouped.firsts[occurrence] = position;
    }
    return grouped;
}

std::span<const KwDataList::const_iterator> OccurrenceIndex::In(int kwIndex, Side side, int occurrence) {
    const Grouped& grouped = Of(kwIndex, side);
    const std::span<const KwDataList::const_iterator> items = grouped.items;
    if (!grouped.firsts.empty()) {
        const auto at = static_cast<std::size_t>(occurrence);
        if (occurrence < 0 || at + 1 >= grouped.firsts.size())
            return {};
        const auto first = static_cast<std::size_t>(grouped.firsts[at]);
        return items.subspan(first, static_cast<std::size_t>(grouped.firsts[at + 1]) - first);
    }
    const auto [first, last] = std::ranges::equal_range(grouped.occurrences, occurrence);
    return items.subspan(static_cast<std::size_t>(first - grouped.occurrences.begin()),
                         static_cast<std::size_t>(last - first));
}

}  // namespace korvan
