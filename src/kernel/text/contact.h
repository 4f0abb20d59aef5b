// Postal codes, telephone numbers and e-mail addresses.
#pragma once

#include <string>
#include <string_view>

#include "kernel/text/masks.h"
#include "platform/types.h"

namespace korvan {

inline constexpr std::string_view kPostalCodeMask = "A1A 1A1";

[[nodiscard]] MaskMatch CheckPostalCodeMask(std::string_view text);
// The code that a T1 return gives the province or territory (1 is Quebec); 0 when the first character,
// which must be a capital, names none.
int ProvinceFromPostalCode(std::string_view postalCode);

// The digits of a telephone number, as far as they could be told apart.
struct PhoneNumber {
    std::string area;    // three digits, or empty
    std::string number;  // seven digits, or empty
    std::string extension;
    bool valid = false;  // it has an area code, the extension fits, and nothing follows

    explicit operator bool() const { return valid; }
};

// The return decides how long an extension may be.
[[nodiscard]] PhoneNumber SplitPhoneNumber(std::string_view text, ReturnType returnType, int taxYear);
// "(613) 555-0123 #45"
std::string FormatPhoneNumber(const PhoneNumber& phone);

[[nodiscard]] bool CheckEmailAddress(std::string_view text);

}  // namespace korvan
