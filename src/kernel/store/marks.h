// The marks on values: the selection for a later command, the "=" that accepts a value and the "?"
// that questions it.
#pragma once

#include "kernel/store/kwt.h"

namespace korvan {

class TaxReturn;

// Marks the values at the address on both sides or, for a topic's address, all of the topic with the
// rows of its owners. True when there was a value, and for any topic.
bool MarkKwData(TaxReturn& taxReturn, const tagKwDataIdx_s& at);
void MarkGroupOccurrence(KWT& store, int kwIndex, int occurrence);
bool UnmarkKwData(KWT& store, const tagKwDataIdx_s& at);
void UnmarkAllKwData(KWT& store);
bool IsKwDataMarked(const KWT& store, const tagKwDataIdx_s& at);
bool IsAnyKwDataMarked(const KWT& store);

// The two marks exclude each other: setting one clears the other.
enum class OriginChange { Clear = 0, Accept = 1, Toggle = 2 };
void SetKwDataOrigin(TaxReturn& taxReturn, const tagKwDataIdx_s& at, OriginChange change);
void ToggleQueryMark(KWT& store, const tagKwDataIdx_s& at);

}  // namespace korvan
