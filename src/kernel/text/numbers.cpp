/*
 * Converts between text and numbers, and rounds and compares amounts with an allowance for binary
 * fractions. Reading reports no errors: a text without a number gives 0, and a whole number that
 * is too large stops at the limits of int. Formatting rounds before it groups digits or adds the
 * dollar sign, so the sign shown is that of the rounded amount. ReadKeyedNumber goes the other way
 * and records the separators it drops, so that positions can be traced back.
 */
#include "kernel/text/numbers.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr int kLargestInt = std::numeric_limits<int>::max();
constexpr int kSmallestInt = std::numeric_limits<int>::min();

struct SignedText {
    bool negative;
    std::string_view magnitude;
};

// Takes off one sign at most: "+-5" leaves "-5", in which the callers find no number and give 0.
SignedText SplitSign(std::string_view text) {
    constexpr auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    text.remove_prefix(static_cast<std::size_t>(std::ranges::find_if_not(text, isSpace) - text.begin()));
    const char first = CharAt(text, 0);
    return {first == '-', IsOneOf(first, "+-") ? text.substr(1) : text};
}

// Whether exactly three digits follow the position.
bool IsFollowedByGroup(std::string_view text, std::size_t position) {
    const std::string_view after = Substring(text, position + 1);
    return after.size() >= 3 && std::all_of(after.begin(), after.begin() + 3, IsDigit) &&
           !IsDigit(CharAt(after, 3));
}

std::string_view CutAfterNumber(std::string_view amount) {
    for (std::size_t i = 2; i < amount.size(); ++i)
        if (amount[i] == ' ' && IsDigit(amount[i - 1]))
            return amount.substr(0, i);
    return amount;
}

}  // namespace

int TextToInt(std::string_view text) {
    const auto [negative, magnitude] = SplitSign(text);
    int value = 0;
    for (const char digit : LeadingDigits(magnitude)) {
        // Tested before multiplying, so value cannot overflow. After 214748364 a 7 still fits, but
        // for an 8 the bound is 214748363 and the limit is returned.
        if (value > (kLargestInt - (digit - '0')) / 10)
            return negative ? kSmallestInt : kLargestInt;
        value = value * 10 + (digit - '0');
    }
    return negative ? -value : value;
}

double TextToDouble(std::string_view text) {
    const auto [negative, magnitude] = SplitSign(text);
    // from_chars would also take a second sign, and names such as "Nancy" or "Information".
    if (!IsDigit(CharAt(magnitude, 0)) && !magnitude.starts_with('.'))
        return 0;
    double value = 0;
    // A failed conversion, as of "." alone, leaves value at 0.
    std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), value);
    return negative && value != 0 ? -value : value;
}

double RoundTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::abs(value) * scale;
    if (!std::isfinite(scaled))
        return value;
    // Lifts halves that binary storage leaves slightly low: 1.005 * 100 is just under 100.5, and
    // adding 1e-7 lets it round to 101, giving 1.01. Working on the magnitude makes -1.005 give
    // -1.01.
    const double noise = std::clamp(scaled * 1e-15, 1e-7, 1e-2);
    const double rounded = std::round(scaled + noise) / scale;
    // A negative amount that rounds to 0 loses its sign, so "-0.00" does not appear.
    return value < 0 && rounded != 0 ? -rounded : rounded;
}

int RoundToInt(double value) {
    if (std::isnan(value))
        return 0;
    // Clamped before the cast, because converting a double outside the range of int is undefined.
    // NaN had to leave earlier, as clamping does not remove it.
    return static_cast<int>(std::clamp<double>(RoundTo(value), kSmallestInt, kLargestInt));
}

int CompareAmounts(double a, double b) {
    // The tolerance is 5e-7 up to amounts of 5 million, then grows with the amount and stops at
    // half a cent from 5e10. So 0.1 + 0.2 equals 0.3.
    const double noise = std::clamp(std::max(std::abs(a), std::abs(b)) * 1e-13, 5e-7, 0.005);
    if (a - b > noise)
        return 1;
    return b - a > noise ? -1 : 0;
}

std::string FormatFixedDecimals(double value, int decimals) {
    // fmt refuses a negative precision.
    decimals = std::max(decimals, 0);
    return fmt::format("{:.{}f}", RoundTo(value, decimals), decimals);
}

std::string FormatAmountPair(double minimum, double maximum, int decimals) {
    return FormatFixedDecimals(minimum, decimals) + " , " + FormatFixedDecimals(maximum, decimals);
}

std::string GroupDigits(std::string_view amount, NumberFormat format) {
    amount = CutAfterNumber(amount);
    const std::size_t wholeLength = std::min(amount.find('.'), amount.size());
    std::string result;
    for (std::size_t i = 0; i < wholeLength; ++i) {
        result += amount[i];
        const std::size_t remaining = wholeLength - i - 1;
        // In "1234567.89" six and then three whole digits remain after the 1 and the 4, which
        // gives "1,234,567.89" with a comma. Leaving out signs keeps "-123456" from becoming
        // "-,123,456".
        if (format.thousands != '\0' && remaining > 0 && remaining % 3 == 0 && !IsOneOf(amount[i], "+- "))
            result += format.thousands;
    }
    return result + ReplaceChars(amount.substr(wholeLength), ".", format.decimal);
}

std::string FormatMoney(double amount, NumberFormat format, Language language) {
    const std::string shown = FormatFixedDecimals(amount, 2);
    const bool negative = shown.starts_with('-');
    const std::string digits = GroupDigits(negative ? shown.substr(1) : shown, format);
    return (negative ? "-" : "") + (language == Language::French ? digits + " $" : "$" + digits);
}

std::string ShowDecimalPoint(std::string_view number, NumberFormat format) {
    return ReplaceChars(number, ".", format.decimal);
}

std::size_t KeyedNumber::TypedPosition(std::size_t position) const {
    // The dropped positions must be in ascending order, since each shift counts for the next test.
    // For "1,234,567" they are 1 and 5: position 4 becomes 5, then 6, where the typed 5 stands.
    for (const std::size_t grouping : dropped)
        position += grouping <= position ? 1 : 0;
    return position;
}

KeyedNumber ReadKeyedNumber(std::string_view typed, NumberFormat format) {
    KeyedNumber number;
    for (std::size_t at = 0; at < typed.size(); ++at) {
        const char character = typed[at];
        const bool afterDigit = at > 0 && IsDigit(typed[at - 1]);
        // A separator that does not stand before a full group is not dropped, so the comma of
        // "1,23" is not lost.
        if (character == format.thousands && format.thousands != '\0' && afterDigit &&
            IsFollowedByGroup(typed, at)) {
            number.dropped.push_back(at);
        } else if (character == format.decimal && format.decimal != '.' &&
                   (character != ' ' || (afterDigit && IsDigit(CharAt(typed, at + 1))))) {
            // One character replaces one, so positions shift only at dropped separators. A blank
            // used as decimal sign counts only between two digits.
            number.text += '.';
        } else {
            number.text += character;
        }
    }
    return number;
}

}  // namespace korvan
