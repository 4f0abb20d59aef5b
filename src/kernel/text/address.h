// Finds the apartment or unit in an English or French address line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvan {

struct StreetAndUnit {
    std::string street;
    std::string unit;
};

// Splits "345 MAIN ST APT 12" and "12-345 MAIN ST". Gives nothing for a line without a unit, which is all
// street. Only the first 127 characters are read.
std::optional<StreetAndUnit> SplitAddressLine(std::string_view line);

}  // namespace korvan
