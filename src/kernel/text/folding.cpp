/*
 * Compares names and codes after reducing each character to a plain capital, and matches them
 * against patterns. The comparisons work a character at a time without building folded copies, and
 * a position past the end reads as NUL, which is how a difference in length shows.
 */
#include "kernel/text/folding.h"

#include <algorithm>

#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr std::string_view kFoldedUpperHalf =
    "CUEAAAACEEEIIIAA"    // 0x80
    "E  OOOUUYOU     "    // 0x90
    "AIOUNN   ||   \"\""  // 0xA0
    "   |||||||||||||"    // 0xB0
    "AAAAA+|CEEEEIIII"    // 0xC0
    "-=OOOOO++UUUU   "    // 0xD0
    "AAAAAA CEEEEIIII"    // 0xE0
    "  OOOOO  UUUU   ";   // 0xF0
// FoldUpper indexes the table with byte - 128, so a row of the wrong length would shift the rows
// after it.
static_assert(kFoldedUpperHalf.size() == 128);

char FoldedAt(std::string_view text, std::size_t position) {
    return FoldUpper(CharAt(text, position));
}

// Tests the folded character, so an upper-half byte that folds to a blank is skipped too.
std::string_view SkipSeparators(std::string_view text) {
    while (IsOneOf(FoldedAt(text, 0), " ,.;:/-()[]"))
        text.remove_prefix(1);
    return text;
}

}  // namespace

char FoldUpper(char c) {
    // Where char is signed, bytes from 128 up would be negative without the cast and pass the test
    // below.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 128 ? ToUpper(c) : kFoldedUpperHalf[byte - 128];
}

std::string FoldUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = FoldUpper(c);
    return result;
}

int CompareFoldedN(std::string_view a, std::string_view b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const char left = FoldedAt(a, i);
        const char right = FoldedAt(b, i);
        if (left != right) {
            if (IsOneOf(left, "'\"") && IsOneOf(right, "'\""))
                return 0;
            return left < right ? -1 : 1;
        }
        // The characters are equal here, so both texts have ended; this also stops the loop for
        // the default count.
        if (left == '\0')
            break;
    }
    return 0;
}

int CompareIgnoringSeparators(std::string_view a, std::string_view b) {
    while (!a.empty()) {
        // The ends are tested before separators are skipped, which makes "A-" greater than "A",
        // while "A-B" equals "AB" and "A-" equals "A.".
        if (b.empty())
            return 1;
        a = SkipSeparators(a);
        b = SkipSeparators(b);
        if (FoldedAt(a, 0) != FoldedAt(b, 0))
            return FoldedAt(a, 0) < FoldedAt(b, 0) ? -1 : 1;
        a = Substring(a, 1);
        b = Substring(b, 1);
    }
    return b.empty() ? 0 : -1;
}

bool MatchWildcardN(std::string_view text, std::string_view pattern, std::size_t count) {
    // Avoids running on past both texts. A pattern shorter than the text can still fail: "AB"
    // matches "ABC" for 2 characters but not for 3.
    count = std::min(count, std::max(text.size(), pattern.size()));
    for (std::size_t i = 0; i < count; ++i) {
        const char wanted = FoldedAt(pattern, i);
        if (wanted == '*')
            return true;
        if (wanted != '?' && wanted != FoldedAt(text, i))
            return false;
    }
    return true;
}

bool MatchOfficeCode(std::string_view code, std::string_view pattern, std::size_t count) {
    const auto endsAt = [](std::string_view text, std::size_t i) {
        return CharAt(text, i) == ' ' || CharAt(text, i) == '\0';
    };
    for (std::size_t i = 0; i < count; ++i) {
        // The code has to end where the pattern does: with a count of 3, "12" matches "12 " but
        // not "123". The return also keeps pattern[i] below within the text.
        if (endsAt(pattern, i))
            return endsAt(code, i);
        if (pattern[i] == '*')
            return true;
        if (pattern[i] != '?' && FoldedAt(pattern, i) != FoldedAt(code, i))
            return false;
    }
    return true;
}

}  // namespace korvan
