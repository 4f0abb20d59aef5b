// What the GIFI codes mean to each other: the components of each total, contra codes and group codes.
#pragma once

#include <span>
#include <vector>

#include "platform/types.h"

namespace korvan {

// Codes in a table: one code, a range, or every other code of a range. Negative ones are subtracted.
struct CodeRun {
    constexpr CodeRun(int only) : CodeRun(only, only) {}
    constexpr CodeRun(int from, int to, int by = 1) : first(from), last(to), step(by) {}

    int first;
    int last;
    int step;
};
using CodeRuns = std::vector<CodeRun>;

std::vector<int> ExpandCodes(const CodeRuns& runs);

// Signed codes; none for a code that is no total. A partnership has its own, every other type a
// corporation's.
std::vector<int> GetGifiTotalComponents(ReturnType type, int total);
// Such an amount reduces its total whichever sign it was given.
bool IsGifiContraCode(ReturnType type, int code);
// The general item that heads a block of more specific ones.
bool IsGifiGroupCode(ReturnType type, int code);

}  // namespace korvan
