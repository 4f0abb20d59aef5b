/*
 * Holds the pairs in the order in which they arrived and searches them one by one, so the first
 * pair of a name is the one found. Format and Parse turn the list into one text and back, and
 * Format first removes what would mislead Parse.
 */
#include "records/client/double_entry_list.h"

#include <algorithm>

#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {

std::string& DoubleEntryList::GetValue(std::string_view name) {
    const auto pair = std::ranges::find(pairs_, name, &Pair::name);
    // Appending to a deque leaves references to its elements valid, which the promise made for
    // GetValue rests on.
    return (pair != pairs_.end() ? *pair : pairs_.emplace_back(Pair{std::string(name)})).value;
}

std::string_view DoubleEntryList::value(std::string_view name) const {
    const auto pair = std::ranges::find(pairs_, name, &Pair::name);
    return pair != pairs_.end() ? std::string_view(pair->value) : std::string_view();
}

bool DoubleEntryList::AnyHasValue(std::string_view tokens) const {
    const std::string blankSeparated = ReplaceChars(tokens, ",", ' ');
    for (const std::string_view token : Split(blankSeparated, ' ')) {
        // "AB*,C" asks for the prefixes "AB" and "C"; a missing '*' makes no difference. A lone
        // '*' matches every name.
        const std::string_view prefix = token.substr(0, token.find('*'));
        const auto matches = [&](const Pair& pair) {
            return !pair.value.empty() && pair.name.starts_with(prefix);
        };
        if (!token.empty() && std::ranges::any_of(pairs_, matches))
            return true;
    }
    return false;
}

double DoubleEntryList::SumByPrefix(std::string_view prefix) const {
    double sum = 0;
    for (const Pair& pair : pairs_)
        if (pair.name.starts_with(prefix))
            sum += TextToDouble(pair.value);
    return sum;
}

// Each pair is "~name~value/~".
bool DoubleEntryList::Parse(std::string_view text) {
    Clear();
    while (!text.empty()) {
        const std::size_t nameEnd = text.find('~', 1);
        // In "~A~12/~" the name ends at 2 and the value at 5. Without a second '~' this search
        // fails too, and the text is rejected.
        const std::size_t valueEnd = text.find("/~", nameEnd);
        if (text.front() != '~' || valueEnd == std::string_view::npos)
            return false;
        pairs_.push_back({std::string(text.substr(1, nameEnd - 1)),
                          std::string(text.substr(nameEnd + 1, valueEnd - nameEnd - 1))});
        text.remove_prefix(valueEnd + 2);
    }
    return true;
}

std::string DoubleEntryList::Format() {
    std::string text;
    for (Pair& pair : pairs_) {
        // A name without a value is not stored and is gone after the next Parse.
        if (pair.value.empty())
            continue;
        pair.value = ReplaceChars(ReplaceChars(pair.value, "\"", '\''), "~", ' ');
        text += '~' + pair.name + '~' + pair.value + "/~";
    }
    return text;
}

}  // namespace korvan
