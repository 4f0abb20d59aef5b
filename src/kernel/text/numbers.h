// Numbers to and from text, without the C locale. Stored numbers always have a decimal point and no
// grouping; a NumberFormat applies only to what is shown.
#pragma once

#include <string>
#include <string_view>

namespace korvan {

struct NumberFormat {
    char decimal = '.';
    char thousands = ',';  // NUL for no grouping

    bool operator==(const NumberFormat&) const = default;
};

// The number that a text begins with, after white space and a sign; 0 when there is none.
int TextToInt(std::string_view text);  // saturates at 32 bits
double TextToDouble(std::string_view text);

// The one rounding rule: halves go away from zero, even where binary arithmetic left them a hair short.
double RoundTo(double value, int decimals = 0);
int RoundToInt(double value);  // saturates

// -1, 0 or 1, ignoring the noise of binary arithmetic: 0.1 + 0.2 equals 0.3, but a cent always differs.
int CompareAmounts(double a, double b);
inline bool AmountsEqual(double a, double b) {
    return CompareAmounts(a, b) == 0;
}
inline bool AmountExceeds(double amount, double limit) {
    return CompareAmounts(amount, limit) > 0;
}

// Rounded with RoundTo; never "-0.00".
std::string FormatFixedDecimals(double value, int decimals);
// The bounds of a range as messages show them: "0.00 , 99.99".
std::string FormatAmountPair(double minimum, double maximum, int decimals);
// A stored amount as it is shown: "-1234567.89" becomes "-1,234,567.89". Text after the number is dropped.
std::string GroupDigits(std::string_view amount, NumberFormat format);

}  // namespace korvan
