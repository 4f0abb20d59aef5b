// Read-only walks over the store: lines within an occurrence, occurrences across a group, and the
// order in which the editor shows addresses. None of them relies on the order of a list.
//
// A walk gives the address it was handed, moved to what it found, or nothing.
#pragma once

#include <optional>

#include "kernel/catalogue/keyword_definition.h"
#include "kernel/store/kwt.h"

namespace korvan {

// Negative when a is shown before b, 0 for the same row. A topic against a keyword gives 1 both ways,
// so this is no ordering for a sort or a map.
int CompareKwDataIdx(const KWT& store, const tagKwDataIdx_s& a, const tagKwDataIdx_s& b);

// The address with the link id of the value that stands there, on either side.
[[nodiscard]] tagKwDataIdx_s LoadKwDataIdxLink(const KWT& store, tagKwDataIdx_s at);

// Lines and parts of the address's keyword and occurrence, over both sides. The forward walks ignore
// lines from 1000 on.
std::optional<tagKwDataIdx_s> GetFirstKwDataLine(const KWT& store, const tagKwDataIdx_s& at);
std::optional<tagKwDataIdx_s> GetLastKwDataLine(const KWT& store, const tagKwDataIdx_s& at);
std::optional<tagKwDataIdx_s> GetNextKwDataLine(const KWT& store, const tagKwDataIdx_s& at);
std::optional<tagKwDataIdx_s> GetPreviousKwDataLine(const KWT& store, const tagKwDataIdx_s& at);

// One list in the order of occurrence, line and part; null at the end.
const KwDataItem* GetFirstLineInList(const KwDataList& list, int occurrence);
const KwDataItem* GetNextLineInList(const KwDataList& list, const tagKwDataIdx_s& after);

struct OccurrenceInRange {
    int occurrence;
    int kwIndex;  // the first keyword, in the direction of the search, that has it
};
std::optional<OccurrenceInRange> FindNextOccurrenceInRange(const KWT& store, Sides sides, int after,
                                                           KeywordRange range);
std::optional<OccurrenceInRange> FindPreviousOccurrenceInRange(const KWT& store, int before,
                                                               KeywordRange range);
// The first keyword of the range, from `from` on, with a value of either side in the occurrence. The range
// is best a whole group: a frozen store answers from one index for all of its keywords.
std::optional<int> FindNextKeywordInOccurrence(const KWT& store, int occurrence, KeywordRange range,
                                               int from);
// Every occurrence from 1 up that the range has, ascending.
std::vector<int> GetOccurrencesInRange(const KWT& store, Sides sides, KeywordRange range);

// The highest occurrence of the index's group, counting those that links have reserved: the greater of the
// two below.
int GetMaxGroupOccurrence(const KWT& store, int kwIndex, Sides sides = Sides::Both);
// The highest occurrence that a value of the index's group has.
int GetMaxGroupValueOccurrence(const KWT& store, int kwIndex, Sides sides);
// The highest row occurrence that a link reserves in the index's group; 0 unless the group is a linked one.
int GetMaxReservedRowOccurrence(const KWT& store, int kwIndex);
bool GroupOccurrenceHasData(const KWT& store, int kwIndex, int occurrence);
bool RangeHasData(const KWT& store, KeywordRange range, Sides sides);

int GetMaxOccurrence(const KWT& store, int kwIndex, Sides sides = Sides::Both);
int GetMaxSubIndex(const KWT& store, int kwIndex, int occurrence, Sides sides = Sides::Both);

// How many other occurrences have this code on their first line; a missing line counts as code 0.
int CountOccurrencesWithCode(const KWT& store, int kwIndex, int excludedOccurrence, int code);

}  // namespace korvan
