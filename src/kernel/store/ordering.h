// Puts a keyword's values in the order of their keys, and lines the comparison data up with the open
// return. Only occurrence and line numbers change: items keep their places in their lists.
#pragma once

namespace korvan {

class KWT;
class TaxReturn;

// The three sorts do nothing when the setup has sorting off, nor for more than about 300 values.
void SortAllKeywordOccurrences(TaxReturn& taxReturn);
// Sorts a stand-alone keyword by its second column. Returns the new number of `occurrence`.
int SortKeywordOccurrences(TaxReturn& taxReturn, int kwIndex, int occurrence);
// Sorts the lines of a keyed keyword in one occurrence, or in all for occurrence 0.
void SortTableKeywordLines(TaxReturn& taxReturn, int kwIndex, int occurrence);

// Numbers a stand-alone keyword's values in list order and gives each comparison value the number of
// the one with the same second text. Returns the new number of `occurrence`.
int AlignRhsOccurrences(KWT& store, int kwIndex, int occurrence);
// The same for the lines of a keyed keyword, and for the rows under an owner.
void AlignRhsLines(TaxReturn& taxReturn, int kwIndex, int occurrence);

}  // namespace korvan
