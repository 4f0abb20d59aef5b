// Comparison of names and codes without regard to case or accents. Orderings give -1, 0 or 1.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvan {

// The plain capital of a letter. Bytes 128-165 are read as code page 850 and 192-252 as Windows-1252,
// so that texts from the system files and from the keyboard fold alike.
char FoldUpper(char c);
std::string FoldUpper(std::string_view text);

// At most `count` characters. A single quote against a double quote ends the comparison as equal.
int CompareFoldedN(std::string_view a, std::string_view b, std::size_t count = std::string_view::npos);
// Skips blanks and punctuation, except that a trailing separator still makes a text the longer one.
int CompareIgnoringSeparators(std::string_view a, std::string_view b);

// The first `count` positions against a pattern in which '?' is any character and '*' all the rest.
bool MatchWildcardN(std::string_view text, std::string_view pattern, std::size_t count);
// The same, except that a blank ends both code and pattern.
bool MatchOfficeCode(std::string_view code, std::string_view pattern, std::size_t count);

}  // namespace korvan
