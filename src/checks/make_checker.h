// The checker of each return type.
#pragma once

#include <memory>

#include "checks/chk.h"

namespace korvan {

class DoubleEntryList;

// `doubleEntry` is null when the office does not key values twice.
std::unique_ptr<Chk> MakeChecker(TaxReturn& taxReturn, UtilityLibrary& utility, DoubleEntryList* doubleEntry);

}  // namespace korvan
