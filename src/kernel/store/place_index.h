// The values of a store ordered by their place, for walks that ask many times where the next value is.
//
// A keyword's lists keep the order in which values were put there, which is not always the order of their
// places, so every such question otherwise reads the whole list. The row rebuild asks it at each of
// thousands of steps. While a FrozenStore lives the store answers from this index instead, for all but
// short lists, built for a keyword or a group when it is first asked about; the answers are the same, ties
// included: among values of one place the first in its list wins, and the open return's before the
// comparison data.
//
// Changing the store drops the index, so a change made while frozen costs speed and nothing else.
#pragma once

#include <cstddef>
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
    // The highest occurrence among the keywords of the range, or 0 when none is above 0.
    int HighestOccurrence(Sides sides, int first, int last);
    // The first keyword of the range, from `from` on, with a value in the occurrence.
    std::optional<int> NextKeywordIn(Sides sides, int occurrence, int from, int first, int last);

private:
    // A list's items by place, with each place beside its item so that a search reads no item.
    struct Sorted {
        std::vector<ItemPlace> places;
        std::vector<const KwDataItem*> items;
        std::size_t finger = 0;  // where the last search ended
    };
    // Every occurrence of a range with each keyword that has it, by occurrence and then keyword.
    struct RangeOccurrences {
        int last;
        Sides sides;
        std::vector<Occurrence> occurrences;
        std::size_t finger = 0;
    };

    // Null for an empty list, which is never sorted.
    Sorted* Of(int kwIndex, Side side);
    RangeOccurrences& OccurrencesOf(Sides sides, int first, int last);
    int Slot(int kwIndex) const;

    const KWT& store_;
    std::vector<Sorted*> slots_;  // by catalogue index and side; null until asked for
    std::deque<Sorted> sorted_;   // which keeps its elements in place as it grows
    // A walk asks about a range by its first keyword, and nearly always about the same range.
    std::vector<RangeOccurrences*> rangeSlots_;  // by the first keyword
    std::deque<RangeOccurrences> ranges_;
    std::map<std::tuple<int, int, Sides>, RangeOccurrences> otherRanges_;
};

}  // namespace korvan
