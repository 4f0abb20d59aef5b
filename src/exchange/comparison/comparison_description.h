// The words that name the comparison data in the style bar and on a listing.
#pragma once

#include <string>

#include "kernel/setup/kernel_globals.h"

namespace korvan {

class ClientRecords;

inline constexpr std::size_t kLongestRhsDescription = 39;

// 1 to 6 for the modes that show a plan of the open client, else 0.
constexpr int PlanOfMode(RhsMode mode) {
    const bool isPlan = mode >= RhsMode::FirstPlan && mode <= RhsMode::LastPlan;
    return isPlan ? static_cast<int>(mode) - static_cast<int>(RhsMode::FirstPlan) + 1 : 0;
}

// For the current mode, once its data is loaded: every mode that shows data names it.
std::string BuildRhsDescription(const ClientRecords& records);

}  // namespace korvan
