// The values of a store grouped by occurrence, for the checks, which ask about one occurrence at a time.
//
// A question such as values(13010).in(occurrence) otherwise reads the keyword's whole list, and the checks
// ask it for every slip of a return. While a FrozenStore lives the store answers from this index instead,
// built for a keyword when it is first asked about. Within an occurrence the values keep the order of their
// list, so the answers are those of the list itself.
//
// Changing the store drops the index, as it drops the index by place: see place_index.h.
#pragma once

#include <deque>
#include <span>
#include <vector>

#include "kernel/store/kw_data_item.h"

namespace korvan {

class KWT;

class OccurrenceIndex {
public:
    explicit OccurrenceIndex(const KWT& store) : store_(store) {}

    // The side's values of that occurrence, in list order.
    std::span<const KwDataList::const_iterator> In(int kwIndex, Side side, int occurrence);

private:
    // A keyword's values by occurrence, and beside them their occurrences. Where these are few enough,
    // `firsts` tells for each occurrence from 0 where its values start, with the end after the last;
    // otherwise the occurrences are searched.
    struct Grouped {
        std::vector<KwDataList::const_iterator> items;
        std::vector<int> occurrences;
        std::vector<int> firsts;
    };

    const Grouped& Of(int kwIndex, Side side);

    const KWT& store_;
    std::vector<int> slots_;       // by catalogue index and side, into grouped_; -1 until asked for
    std::deque<Grouped> grouped_;  // which keeps its elements in place as it grows
};

}  // namespace korvan
