// The boxes of a tax slip that a keyword's description names, such as "14" in "Income (box 14)".
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace korvan {

// Each has at most five characters, and a '+' when further boxes follow it; empty when absent.
struct SlipBoxes {
    std::string first;
    std::string second;

    bool operator==(const SlipBoxes&) const = default;
};

// Whether the keywords of a group are boxes of slips.
bool IsSlipGroup(ReturnType type, int taxYear, int groupId);

SlipBoxes ParseBoxReferences(std::string_view description, Language language);

}  // namespace korvan
