// The small pattern language in which the forms of identification numbers are written:
//   A 7 # _ blank \s \$ \( \) \+ \. \?   a literal, and '.' any character; each may take '?' or '+'
//   [A-Z\d\s]  [-]                       a class, which may take {n}, {n,} or {n,m}
//   (RC|RZ)                              the first alternative that the text goes on with
//   $                                    the end of the text
//
// It is not a standard regular expression, and the rules rely on the difference: matching starts at the
// first character, is greedy and never backtracks, and every item, even an optional one, fails at the end
// of the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

struct RegexState {
    enum class Kind { Set, AnyCharacter, Alternatives, EndOfText };

    Kind kind = Kind::Set;
    std::string characters;  // the members of a set, or the alternatives separated by '|'
    std::size_t minimum = 1;
    std::size_t maximum = 1;
};

struct RegexProgram {
    std::vector<RegexState> states;  // those before the fault, when there is one
    std::string_view error;          // empty when the whole pattern compiled
};

RegexProgram CompileRegex(std::string_view pattern);
[[nodiscard]] bool MatchRegexProgram(const RegexProgram& program, std::string_view text);
[[nodiscard]] bool RegexMatch(std::string_view text, std::string_view pattern);

}  // namespace korvan
