// How badly the return needs a value at an address: 0 not at all, 1 a warning without it, 2 an error,
// 3 a problem for filing. Levels 1 and 2 are also marked on empty rows.
#pragma once

#include "kernel/store/kw_data_idx.h"

namespace korvan {

class TaxReturn;

int GetKwRequiredLevel(const TaxReturn& taxReturn, const tagKwDataIdx_s& at);
// False when the level is 0 at every address and whatever the values, so that a sweep may pass the keyword
// by.
bool MayBeRequired(const TaxReturn& taxReturn, int kwIndex);

}  // namespace korvan
