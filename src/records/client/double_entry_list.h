// Amounts that the preparer keys a second time, by name, so that the checks can compare them with the
// return. Stored with the member as the family variable DOUBLE_ENTRY.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace korvan {

class DoubleEntryList {
public:
    static constexpr std::string_view kVariable = "DOUBLE_ENTRY";

    void Clear() { pairs_.clear(); }

    // Adds the name with an empty value when it is new. The reference lasts until the list is cleared.
    std::string& GetValue(std::string_view name);
    // Empty for a name that the list lacks.
    std::string_view value(std::string_view name) const;

    // Whether a name that begins with one of the tokens has a value. Blanks and commas separate the
    // tokens, and a '*' ends one.
    bool AnyHasValue(std::string_view tokens) const;
    double SumByPrefix(std::string_view prefix) const;

    // False for a malformed text; the pairs before the fault are kept.
    bool Parse(std::string_view text);
    // Also rids the values in the list of the characters that the stored form cannot carry.
    std::string Format();

private:
    struct Pair {
        std::string name;
        std::string value;
    };

    std::deque<Pair> pairs_;
};

}  // namespace korvan
