// Numbers to and from text, without the C locale. Stored numbers always have a decimal point and no
// grouping; a NumberFormat applies only to what is shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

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
// An amount of money as a sentence of the language writes it, in cents: "$2,976.00" in English, "2 976,00 $"
// in French, and a minus sign before either.
std::string FormatMoney(double amount, NumberFormat format, Language language);
// A stored number as an editor offers it for typing over: with the format's decimal separator, ungrouped.
std::string ShowDecimalPoint(std::string_view number, NumberFormat format);

// What was typed into a numeric field, read in the format in which numbers are shown, so that what the
// screen shows can be typed back: "1 234,56" is 1234.56 where amounts show as "5 655,00". The format's
// decimal separator types as the point ('.' still does, unless it groups), and its thousands separator
// counts as grouping where it stands between a digit and a group of exactly three. The text comes out in
// the stored form, with a calculation's operators and anything unreadable left in place for the number's
// own check to refuse.
struct KeyedNumber {
    std::string text;
    std::vector<std::size_t> dropped;  // where the grouping stood in what was typed, in order

    // The position in what was typed of a character of the text, so that a fault is shown where it was made.
    std::size_t TypedPosition(std::size_t position) const;
};
KeyedNumber ReadKeyedNumber(std::string_view typed, NumberFormat format);

}  // namespace korvan
