// Compares the values that a preparer keyed a second time with those of the return.
#pragma once

#include <vector>

namespace korvan {

class DoubleEntryList;
class TaxReturn;

// The errors that the checker reports for it.
inline constexpr int kDoubleEntryMissing = 84;
inline constexpr int kDoubleEntryDiffers = 85;

struct DoubleEntryComparison {
    bool nothingKeyed = false;
    // The double-entry form's group controls whose values differ, in the form's order.
    std::vector<int> mismatches;

    bool agrees() const { return !nothingKeyed && mismatches.empty(); }
};

// Heads and spouses always; a dependant only as an adult or with income.
bool NeedsDoubleEntry(const TaxReturn& taxReturn);

// Agrees when there is no list or the member needs none. Amounts may be five dollars apart.
[[nodiscard]] DoubleEntryComparison CompareWithDoubleEntry(const TaxReturn& taxReturn,
                                                           const DoubleEntryList* list);

}  // namespace korvan
