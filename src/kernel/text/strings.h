// Everyday operations on the editor's single-byte texts. None depends on the C locale, and none reads
// past the end of a text, whatever position it is given. "Blank" means the space character only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

// In a coded value, follows the code and introduces the text typed with it. The same byte is the letter
// n-tilde, so it is a marker only when two blanks follow.
inline constexpr char kFreeTextMarker = '\xF1';
inline constexpr std::string_view kFreeTextSeparator = "\xF1  ";
// Leads a stored value whose origin mark is set.
inline constexpr char kOriginMarker = '\xFB';

inline constexpr std::string_view kDigits = "0123456789";

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// The 52 ASCII letters only.
constexpr bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool IsLetterOrDigit(char c) {
    return IsLetter(c) || IsDigit(c);
}
constexpr bool IsOneOf(char c, std::string_view set) {
    // Not find(), whose call to memchr costs more than these few characters do.
    for (const char candidate : set)
        if (candidate == c)
            return true;
    return false;
}
constexpr char ToUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char ToLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The character at a position, or NUL beyond the end.
constexpr char CharAt(std::string_view text, std::size_t position) {
    return position < text.size() ? text[position] : '\0';
}
// Like substr, but empty when the start lies beyond the end.
constexpr std::string_view Substring(std::string_view text, std::size_t start,
                                     std::size_t count = std::string_view::npos) {
    return start < text.size() ? text.substr(start, count) : std::string_view{};
}

// Functions that return a view return a part of their argument, which must outlive the result.
std::string_view TrimLeadingBlanks(std::string_view text);
std::string_view TrimTrailingBlanks(std::string_view text);
std::string_view TrimBlanks(std::string_view text);
std::string_view LeadingDigits(std::string_view text);
std::string_view FirstWord(std::string_view text);
// From the second word on.
std::string_view SkipFirstWord(std::string_view text);
// The pieces between separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator);

// True for an empty text too.
bool IsBlankText(std::string_view text);
// False for an empty text.
bool IsAllDigits(std::string_view text);
// True for an empty text.
bool ConsistsOf(std::string_view text, std::string_view set);
bool Contains(std::string_view text, std::string_view part);

// These ignore the case of ASCII letters only; folding.h also ignores accents.
int CompareIgnoringCase(std::string_view a, std::string_view b);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// What fits a field of `size` bytes with its terminator: at most size - 1 characters, up to the first NUL.
std::string CopyBounded(std::string_view text, std::size_t size);
// Exactly `length` characters: padded on the right, or cut.
std::string PadWithBlanks(std::string_view text, std::size_t length);
// At least `width` characters: filled on the left, never cut.
std::string RightJustify(std::string_view text, std::size_t width, char fill = ' ');
std::string DigitsOf(std::string_view text);
std::string ReplaceChars(std::string_view text, std::string_view set, char by);
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view by);
// For a text bound for a field of `capacity` bytes: stops, keeping the replacements made so far, and gives
// false when the next one would make the text reach the capacity.
[[nodiscard]] bool ReplaceAllInBuffer(std::string& text, std::size_t capacity, std::string_view what,
                                      std::string_view by);

// The stored form of a code with its typed text, and the typed text of such a value.
std::string MakeFreeTextValue(int code, std::string_view text);
std::optional<std::string_view> FreeTextOf(std::string_view value);

// Replaces "{YEAR}", "{YEAR+1}", "{year-2}" and the like.
std::string SubstituteYear(std::string_view text, int year);
// "%41" becomes "A". Only capitals count as hexadecimal digits.
std::string DecodePercentEscapes(std::string_view text);
// Greedy word wrap that turns blanks into `breakChar`, so the length never changes.
std::string WrapTextAtWidth(std::string_view text, std::size_t width, char breakChar);

}  // namespace korvan
