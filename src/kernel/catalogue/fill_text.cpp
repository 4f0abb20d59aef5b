// FillText of prompts.h. Patterns come from files, so none is ever handed to printf.
#include <algorithm>

#include <fmt/format.h>

#include "kernel/catalogue/prompts.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

struct Placeholder {
    std::size_t length = 0;  // in the pattern
    bool leftAligned = false;
    bool zeroFilled = false;
    std::size_t width = 0;
    std::optional<std::size_t> precision;
    char conversion = '\0';
};

std::size_t TakeSize(std::string_view& text) {
    constexpr int kLargestSize = 255;
    const std::string_view digits = LeadingDigits(text);
    text.remove_prefix(digits.size());
    return static_cast<std::size_t>(std::min(TextToInt(digits), kLargestSize));
}

// A blank is no flag here: the sign in "100 % de" is just a sign.
std::optional<Placeholder> ReadPlaceholder(std::string_view pattern) {
    Placeholder placeholder;
    std::string_view rest = pattern.substr(1);
    for (; IsOneOf(CharAt(rest, 0), "-0"); rest.remove_prefix(1))
        (rest.front() == '-' ? placeholder.leftAligned : placeholder.zeroFilled) = true;
    placeholder.width = TakeSize(rest);
    if (rest.starts_with('.')) {
        rest.remove_prefix(1);
        placeholder.precision = TakeSize(rest);
    }
    rest = Substring(rest, rest.find_first_not_of("lh"));
    placeholder.conversion = CharAt(rest, 0);
    if (!IsOneOf(placeholder.conversion, "sdiucf"))
        return std::nullopt;
    placeholder.length = pattern.size() - rest.size() + 1;
    return placeholder;
}

std::string Format(const Placeholder& placeholder, const TextArgument& argument) {
    const bool isCount = argument.number && *argument.number >= 0 && IsOneOf(placeholder.conversion, "diu");
    std::string text = argument.text;
    if (placeholder.conversion == 'f' && argument.number)
        text = FormatFixedDecimals(*argument.number, static_cast<int>(placeholder.precision.value_or(6)));
    else if (placeholder.conversion == 's' && placeholder.precision)
        text = text.substr(0, *placeholder.precision);
    else if (isCount && placeholder.precision)
        text = RightJustify(text, *placeholder.precision, '0');

    if (placeholder.leftAligned)
        return PadWithBlanks(text, std::max(text.size(), placeholder.width));
    return RightJustify(text, placeholder.width, isCount && placeholder.zeroFilled ? '0' : ' ');
}

}  // namespace

TextArgument::TextArgument(double value) : text(fmt::format("{}", value)), number(value) {}

std::string FillText(std::string_view pattern, TextArguments arguments) {
    std::string result;
    const TextArgument* next = arguments.begin();
    for (std::size_t at = pattern.find('%'); at != std::string_view::npos; at = pattern.find('%')) {
        result += pattern.substr(0, at);
        pattern.remove_prefix(at);
        if (const std::optional<Placeholder> placeholder = ReadPlaceholder(pattern)) {
            if (next != arguments.end())
                result += Format(*placeholder, *next++);
            pattern.remove_prefix(placeholder->length);
        } else {
            result += '%';
            pattern.remove_prefix(pattern.starts_with("%%") ? 2 : 1);
        }
    }
    return result.append(pattern);
}

}  // namespace korvan
