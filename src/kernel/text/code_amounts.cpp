/*
 * Checks a code and the sign of its amount against fixed tables and answers a refusal with a
 * message number. The two functions work independently and share the message for a negative
 * amount.
 */
#include "kernel/text/code_amounts.h"

#include <algorithm>

namespace korvan {
namespace {

constexpr int kCodeRefusedMessage = 1058;
constexpr int kNegativeAmountMessage = 1059;

struct CodeRange {
    int first;
    int last;
};

constexpr int kRefusedCodes[] = {101, 107, 108, 112, 113, 222, 231, 233, 315, 340, 341, 342,
                                 344, 345, 402, 403, 404, 405, 406, 411, 413, 416, 417};
// Both ends belong to a range, so a single code is written with equal ends.
constexpr CodeRange kNeverNegativeCodes[] = {{103, 108}, {110, 127}, {199, 199}, {201, 238},
                                             {290, 290}, {300, 316}, {346, 346}, {390, 390},
                                             {401, 411}, {413, 414}, {416, 417}};
constexpr int kSignOnlyCodes[] = {410, 430, 460, 465};

}  // namespace

std::optional<int> ValidateCodeListValue(int code, std::string_view amount) {
    // Tested ahead of the sign: code 107 also lies in the range 103 to 108, yet gets the refusal
    // message whatever its amount.
    if (std::ranges::count(kRefusedCodes, code) > 0)
        return kCodeRefusedMessage;
    const auto holdsCode = [code](CodeRange range) { return code >= range.first && code <= range.last; };
    if (amount.starts_with('-') && std::ranges::any_of(kNeverNegativeCodes, holdsCode))
        return kNegativeAmountMessage;
    return std::nullopt;
}

std::optional<int> ValidateCodeSign(int code, std::string_view amount) {
    if (amount.starts_with('-') && std::ranges::count(kSignOnlyCodes, code) > 0)
        return kNegativeAmountMessage;
    return std::nullopt;
}

}  // namespace korvan
