// Keeps the occurrences of a repeating group in the order of their keys, and gives each comparison
// occurrence the number of the current one that it belongs with.
#pragma once

#include <cstddef>
#include <string_view>

#include "kernel/store/kw_data_idx.h"

namespace korvan {

class EditorRows;
class KWT;
class TaxReturn;

// Returns the new number of the current occurrence `followed`.
int SortAndRenumberGroupOccurrences(TaxReturn& taxReturn, int kwIndex, int followed = 0);
// The same, for an editor whose sub-field cursor the new numbers would leave stale. `rows` may be null.
int ResortKeywordGroup(TaxReturn& taxReturn, EditorRows* rows, int kwIndex, int followed = 0);
// Aligns every keyword that has a second column, and sorts every group.
void ResortAllKeywordGroups(TaxReturn& taxReturn, EditorRows* rows);

// Renumbers the current occurrences of the index's group so that none is skipped.
void CloseGroupOccurrenceGaps(KWT& store, EditorRows* rows, int kwIndex);

// Where a ditto of the active value starts: at the first keyword of its group, or of its owner's.
tagKwDataIdx_s DittoGroupStart(const KWT& store, tagKwDataIdx_s active);

// The least number of insertions, deletions and substitutions that turn one text into the other.
std::size_t EditDistance(std::string_view a, std::string_view b);

}  // namespace korvan
