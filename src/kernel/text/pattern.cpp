/*
 * Compiles a pattern in one pass from left to right into a list of states, then runs those states
 * in turn over the front of a text. A literal is stored as a set with one member, so it shares the
 * matching code of classes. A state is appended once its item has been read whole, and the first
 * error ends the pass. Matching cuts off what each state took and does not go back to try a
 * shorter length.
 */
#include "kernel/text/pattern.h"

#include <algorithm>
#include <optional>

#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

using Kind = RegexState::Kind;

// The largest size_t, so the {n,m} check and the min() in MatchedLength need no special case for
// it.
constexpr std::size_t kUnbounded = std::string_view::npos;
constexpr std::string_view kBadEscape = "bad character after '\\' in regexp";

bool IsPlain(char c, std::string_view punctuation) {
    return IsLetterOrDigit(c) || IsOneOf(c, punctuation);
}

// Each Read function adds to the state being built and gives false once it has recorded an error.
class PatternCompiler {
public:
    explicit PatternCompiler(std::string_view pattern) : rest_(pattern) {}

    // Moves the program out, so a compiler serves for one pattern. An item that fails is not
    // appended.
    RegexProgram Compile() && {
        while (!rest_.empty() && ReadItem())
            program_.states.push_back(state_);
        return std::move(program_);
    }

private:
    bool ReadItem() {
        state_ = {};
        if (Accept('['))
            return ReadClass() && (!Accept('{') || ReadRepetition());
        if (Accept('('))
            return ReadAlternatives();
        if (Accept('$')) {
            state_.kind = Kind::EndOfText;
            return true;
        }
        if (Accept('.'))
            state_.kind = Kind::AnyCharacter;
        else if (!ReadLiteral(" #_", "$()+.?", "bad character in regexp"))
            return false;
        if (Accept('?'))
            state_.minimum = 0;
        else if (Accept('+'))
            state_.maximum = kUnbounded;
        return true;
    }

    // An escape is checked against its own list, except that "\s" gives a blank wherever a literal
    // is read. At the end of the pattern Next gives NUL, which is in neither list, so an unclosed
    // class or group ends in an error instead of looping.
    bool ReadLiteral(std::string_view punctuation, std::string_view escapable, std::string_view error) {
        const bool escaped = Accept('\\');
        const char c = Next();
        if (escaped && c != 's' && !IsOneOf(c, escapable))
            return Fail(kBadEscape);
        if (!escaped && !IsPlain(c, punctuation))
            return Fail(error);
        state_.characters += escaped && c == 's' ? ' ' : c;
        return true;
    }

    bool ReadClass() {
        if (Accept('-'))
            state_.characters += '-';
        while (!Accept(']')) {
            // Has to come before ReadLiteral, which would refuse "\d" inside a class.
            if (rest_.starts_with("\\d")) {
                rest_.remove_prefix(2);
                state_.characters += kDigits;
            } else if (!(Accept('-') ? ReadRangeEnd()
                                     : ReadLiteral("#_", "\\", "bad character in [] in regexp"))) {
                return false;
            }
        }
        return true;
    }

    // The start of the range is already in the set as the last character read, so it is taken out
    // and added again with the rest: for "A-C" the set holds "A", then "A", "B" and "C".
    bool ReadRangeEnd() {
        const char first = CharAt(state_.characters, state_.characters.size() - 1);
        const char last = Next();
        if (!IsLetterOrDigit(first) || last == ']' || last == '\0')
            return Fail("Bad range in [] in regex");
        state_.characters.pop_back();
        for (int c = first; c <= last; ++c)
            state_.characters += static_cast<char>(c);
        return true;
    }

    bool ReadRepetition() {
        const std::optional<std::size_t> minimum = TakeCount();
        if (!minimum)
            return Fail("Need digit as first character in {} in regexp");
        // "{3}" ends with both limits at 3; "{2,}" goes on to replace the maximum with kUnbounded.
        state_.minimum = state_.maximum = *minimum;
        if (Accept('}'))
            return true;
        if (!Accept(','))
            return Fail("Expecting ',' or '}' in regexp");
        const std::optional<std::size_t> maximum = rest_.starts_with('}') ? kUnbounded : TakeCount();
        if (!maximum)
            return Fail("Need digit after ',' in {} in regexp");
        if (*maximum < *minimum)
            return Fail("In regex {a,b}, a must be less than or equal to b");
        state_.maximum = *maximum;
        return Accept('}') || Fail("Expecting '}' in regexp");
    }

    bool ReadAlternatives() {
        state_.kind = Kind::Alternatives;
        while (!Accept(')')) {
            // An empty alternative would match anywhere with length 0, so a doubled or a final bar
            // is refused.
            if (rest_.starts_with("||") || rest_.starts_with("|)"))
                return Fail("Bad character after |  ( ) in regex");
            if (!ReadLiteral("|#_+- ", "$()", "Bad character in ( ) in regex"))
                return false;
        }
        return true;
    }

    std::optional<std::size_t> TakeCount() {
        const std::string_view digits = LeadingDigits(rest_);
        if (digits.empty())
            return std::nullopt;
        rest_.remove_prefix(digits.size());
        return TextToInt(digits);
    }

    char Next() {
        const char c = CharAt(rest_, 0);
        rest_ = Substring(rest_, 1);
        return c;
    }

    bool Accept(char c) {
        if (!rest_.starts_with(c))
            return false;
        rest_.remove_prefix(1);
        return true;
    }

    // The program keeps only a view of the message, so pass a string literal.
    bool Fail(std::string_view error) {
        program_.error = error;
        return false;
    }

    std::string_view rest_;
    RegexState state_;
    RegexProgram program_;
};

// How many characters the state takes from the front of the text, if it matches there.
std::optional<std::size_t> MatchedLength(const RegexState& state, std::string_view text) {
    if (state.kind == Kind::Alternatives) {
        // Order decides, not length: "(R|RC)" takes just "R" from "RC12".
        for (const std::string_view alternative : Split(state.characters, '|'))
            if (text.starts_with(alternative))
                return alternative.size();
        return std::nullopt;
    }
    // "[0-9]{2,4}" takes 4 characters of "12345" because of the maximum, and does not match "1A",
    // where one digit is below the minimum.
    std::size_t length = std::min(text.size(), state.maximum);
    if (state.kind == Kind::Set)
        length = std::min(length, text.find_first_not_of(state.characters));
    return length >= state.minimum ? std::optional(length) : std::nullopt;
}

}  // namespace

RegexProgram CompileRegex(std::string_view pattern) {
    return PatternCompiler(pattern).Compile();
}

bool MatchRegexProgram(const RegexProgram& program, std::string_view text) {
    for (const RegexState& state : program.states) {
        if (state.kind == Kind::EndOfText)
            return text.empty();
        const std::optional<std::size_t> length = MatchedLength(state, text);
        // Even a state that may take nothing needs text here: "AB?" matches "AC" but not "A".
        if (text.empty() || !length)
            return false;
        text.remove_prefix(*length);
    }
    // Text left over is accepted; only a '$' demands that none remains.
    return true;
}

bool RegexMatch(std::string_view text, std::string_view pattern) {
    return MatchRegexProgram(CompileRegex(pattern), text);
}

}  // namespace korvan
