/*
 * Trims, splits, compares and rewrites texts, and expands year markers and percent escapes. Much
 * of it leans on CharAt and Substring, which turn a position past the end into NUL or an empty
 * view, so the npos of a failed find() can be passed on unchecked. Functions that change
 * characters work on a copy, except ReplaceAllInBuffer, which edits the caller's string.
 */
#include "kernel/text/strings.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "kernel/text/numbers.h"

namespace korvan {
namespace {

constexpr auto npos = std::string_view::npos;

// The offset that a year marker gives between "{YEAR" and "}".
int YearOffset(std::string_view marker) {
    // "{YEAR-2" gives -2 because the minus stands before the first digit; "{YEAR" has no digit, so
    // the number is read from an empty view and is 0. Reading starts at a digit, so the offset is
    // not negative and negating it cannot overflow.
    const std::size_t digits = marker.find_first_of(kDigits);
    const int offset = TextToInt(Substring(marker, digits));
    return marker.find('-') < digits ? -offset : offset;
}

int HexDigitValue(char c) {
    if (IsDigit(c))
        return c - '0';
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
}

}  // namespace

std::string_view TrimLeadingBlanks(std::string_view text) {
    return Substring(text, text.find_first_not_of(' '));
}

std::string_view TrimTrailingBlanks(std::string_view text) {
    while (text.ends_with(' '))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimBlanks(std::string_view text) {
    return TrimTrailingBlanks(TrimLeadingBlanks(text));
}

std::string_view LeadingDigits(std::string_view text) {
    // Not find_first_not_of, which searches the set for every character: numbers are read very often.
    return text.substr(0, static_cast<std::size_t>(std::ranges::find_if_not(text, IsDigit) - text.begin()));
}

std::string_view FirstWord(std::string_view text) {
    text = TrimLeadingBlanks(text);
    return text.substr(0, text.find(' '));
}

std::string_view SkipFirstWord(std::string_view text) {
    text = TrimLeadingBlanks(text);
    return TrimLeadingBlanks(Substring(text, text.find(' ')));
}

// Gives at least one piece, even for an empty text; "A||B" split at '|' gives "A", "" and "B".
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t end = text.find(separator); end != npos; end = text.find(separator)) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    pieces.push_back(text);
    return pieces;
}

bool IsBlankText(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c == ' '; });
}

bool IsAllDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, IsDigit);
}

bool ConsistsOf(std::string_view text, std::string_view set) {
    // One lookup per character, whatever the size of the set. The index goes through unsigned char
    // because a plain char may be negative.
    std::array<bool, 256> allowed{};
    for (const char c : set)
        allowed[static_cast<unsigned char>(c)] = true;
    return std::ranges::all_of(text, [&](char c) { return allowed[static_cast<unsigned char>(c)]; });
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != npos;
}

int CompareIgnoringCase(std::string_view a, std::string_view b) {
    // Runs to the longer length, with NUL for each missing character, so "AB" comes before "abc".
    // Bytes compare as unsigned, which puts those above 127 after ASCII.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const auto left = static_cast<unsigned char>(ToLower(CharAt(a, i)));
        const auto right = static_cast<unsigned char>(ToLower(CharAt(b, i)));
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes count too, because a text and the same text with a NUL added compare as equal.
    return a.size() == b.size() && CompareIgnoringCase(a, b) == 0;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string ToUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = ToUpper(c);
    return result;
}

std::string ToLower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = ToLower(c);
    return result;
}

std::string CopyBounded(std::string_view text, std::size_t size) {
    // Without this, size - 1 would wrap and no longer limit the length.
    if (size == 0)
        return {};
    return std::string(text.substr(0, std::min(size - 1, text.find('\0'))));
}

std::string PadWithBlanks(std::string_view text, std::size_t length) {
    std::string result(text);
    result.resize(length, ' ');
    return result;
}

std::string RightJustify(std::string_view text, std::size_t width, char fill) {
    // min() keeps the subtraction from wrapping when the text is longer than the width.
    return std::string(width - std::min(width, text.size()), fill).append(text);
}

std::string DigitsOf(std::string_view text) {
    std::string result(text);
    std::erase_if(result, [](char c) { return !IsDigit(c); });
    return result;
}

std::string ReplaceChars(std::string_view text, std::string_view set, char by) {
    std::string result(text);
    std::ranges::replace_if(
        result, [set](char c) { return IsOneOf(c, set); }, by);
    return result;
}

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view by) {
    std::string result(text);
    (void)ReplaceAllInBuffer(result, npos, what, by);
    return result;
}

bool ReplaceAllInBuffer(std::string& text, std::size_t capacity, std::string_view what, std::string_view by) {
    // An empty string is found at every position, so the loop might not end.
    if (what.empty())
        return true;
    // Goes on behind the inserted text, so replacing "a" by "aa" comes to an end.
    for (std::size_t at = text.find(what); at != npos; at = text.find(what, at + by.size())) {
        // With a capacity of 6, "abc" may grow to 5 characters but not to 6. Replacements that do
        // not lengthen the text are not checked.
        if (by.size() > what.size() && text.size() + by.size() - what.size() >= capacity)
            return false;
        text.replace(at, what.size(), by);
    }
    return true;
}

std::string MakeFreeTextValue(int code, std::string_view text) {
    return std::to_string(code).append(kFreeTextSeparator).append(text);
}

std::optional<std::string_view> FreeTextOf(std::string_view value) {
    // The first separator counts, so the typed text may itself contain another.
    const std::size_t at = value.find(kFreeTextSeparator);
    if (at == npos)
        return std::nullopt;
    return value.substr(at + kFreeTextSeparator.size());
}

std::string SubstituteYear(std::string_view text, int year) {
    constexpr std::string_view kOpening = "{YEAR";
    std::string result;
    while (!text.empty()) {
        // A marker without its closing brace is copied through like ordinary text.
        const std::size_t close = StartsWithIgnoringCase(text, kOpening) ? text.find('}') : npos;
        if (close == npos) {
            result += text.front();
            text.remove_prefix(1);
        } else {
            // Added in 64 bits, since a saturated offset could push the sum past an int.
            // "{YEAR+1}" with 2024 gives 2025.
            result += std::to_string(std::int64_t{year} + YearOffset(text.substr(0, close)));
            text.remove_prefix(close + 1);
        }
    }
    return result;
}

std::string DecodePercentEscapes(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] != '%' || i + 2 >= text.size())
            continue;
        // "%41" is 4 * 16 + 1 = 65, an "A". A value of 0, from "%00" or from two characters that
        // are not hexadecimal digits, keeps the '%' and drops both characters, so an escape cannot
        // put a NUL in the result.
        if (const int byte = HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]); byte != 0)
            result.back() = static_cast<char>(byte);
        i += 2;
    }
    return result;
}

std::string WrapTextAtWidth(std::string_view text, std::size_t width, char breakChar) {
    // The length is given because the NUL would otherwise end the literal.
    constexpr std::string_view kSeparators(" \n\0", 3);
    std::string result(text);
    std::size_t lineStart = 0;
    // Moves the line start behind the last break in the range, including a breakChar inside a
    // word.
    const auto passOver = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (text[i] == '\n' || text[i] == '\0' || text[i] == breakChar)
                lineStart = i + 1;
    };
    for (std::size_t word = 0; word < text.size();) {
        const std::size_t wordEnd = std::min(text.find_first_of(kSeparators, word), text.size());
        const std::size_t next = std::min(text.find_first_not_of(kSeparators, wordEnd), text.size());
        passOver(word, wordEnd);
        // One separator may hang over the edge.
        const std::size_t end = next > wordEnd ? next - 1 : wordEnd;
        // A word that starts a line stays there, however long. With width 7, "aaa bbb ccc" has
        // "bbb" ending at 7, which fits; "ccc" would end at 11, so the blank at 7 becomes the
        // break and the next line starts at 8.
        if (word > lineStart && end - lineStart > width) {
            if (result[word - 1] == ' ')
                result[word - 1] = breakChar;
            lineStart = word;
        }
        passOver(wordEnd, next);
        word = next;
    }
    return result;
}

}  // namespace korvan
