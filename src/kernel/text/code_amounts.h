// Which codes a corporation's code-and-amount rows may hold, and with which sign. Both tests give the number
// of the message that refuses the row, or nothing when it is acceptable.
#pragma once

#include <optional>
#include <string_view>

namespace korvan {

[[nodiscard]] std::optional<int> ValidateCodeListValue(int code, std::string_view amount);
[[nodiscard]] std::optional<int> ValidateCodeSign(int code, std::string_view amount);

}  // namespace korvan
