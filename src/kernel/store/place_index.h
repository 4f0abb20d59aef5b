// The values of a store ordered by their place, for walks that ask many times where the next value is.
//
// A keyword's lists keep the order in which values were put there, which is not always the order of their
// places, so every such question otherwise reads the whole list. The row rebuild asks it at each of
// thousands of steps. While a FrozenStore lives the store answers from this index instead, built for a
// keyword when it is first asked about; the answers are the same, ties included: among values of one place
// the first in its list wins, and the open return's before the comparison data.
//
// Changing the store drops the index, so a change made while frozen costs speed and nothing else.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include "kernel/store/kw_data_item.h"

namespace korvan {

class KWT;

class PlaceIndex {
public:
    explicit PlaceIndex(const KWT& store) : store_(store) {}

    // The side's values from `low` up to, and not including, `high`, by place and then in list order.
    std::span<const KwDataItem* const> Range(int kwIndex, Side side, ItemPlace low, ItemPlace high);
    // The value of either side strictly between the places that is nearest to `low`, or to `high`.
    const KwDataItem* Lowest(int kwIndex, ItemPlace low, ItemPlace high);
    const KwDataItem* Highest(int kwIndex, ItemPlace low, ItemPlace high);

    struct Occurrence {
        int occurrence;
        int kwIndex;
    };
    // The lowest occurrence above `after` among the keywords of the range, with the first keyword that has
    // it.
    std::optional<Occurrence> NextOccurrence(Sides sides, int after, int first, int last);

private:
    using Items = std::vector<const KwDataItem*>;

    const Items& Of(int kwIndex, Side side);
    // Null for an empty list, which is never sorted.
    const Items* Sorted(int kwIndex, Side side);

    const KWT& store_;
    std::vector<int> slots_;    // by catalogue index and side, into sorted_; -1 until asked for
    std::deque<Items> sorted_;  // which keeps its elements in place as it grows
    std::map<std::tuple<int, int, Sides>, std::vector<Occurrence>> occurrences_;
};

}  // namespace korvan
