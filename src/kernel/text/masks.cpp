/*
 * Matches a typed text against a mask and rewrites it in the mask's form. MatchMask tries the
 * alternatives in order, and MatchSample walks along the sample while CompareCharClass decides
 * whether the text moves on with it.
 */
#include "kernel/text/masks.h"

#include "kernel/text/folding.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr std::size_t kLongestSample = 78;

MaskMatch MatchSample(std::string_view text, std::string_view sample) {
    std::string shaped;
    std::size_t position = 0;
    const auto refusal = [&] { return MaskMatch{std::string(text), static_cast<int>(position) + 1}; };
    for (const char wanted : sample.substr(0, kLongestSample)) {
        const char typed = CharAt(text, position);
        // Without this case '?' would count as a separator, being neither letter nor digit.
        const bool wildcard = wanted == '?' && typed != '\0';
        const CharClassMatch match = wildcard ? CharClassMatch::Same : CompareCharClass(typed, wanted);
        if (match == CharClassMatch::Different)
            return refusal();
        // Separators come from the sample, typed or not: under "A1A 1A1" both "h2x1y4" and
        // "h2x-1y4" give "H2X 1Y4".
        shaped += match == CharClassMatch::Same ? FoldUpper(typed) : wanted;
        if (match != CharClassMatch::SeparatorOmitted)
            ++position;
    }
    return position == text.size() ? MaskMatch{shaped} : refusal();
}

}  // namespace

MaskMatch MatchMask(std::string_view text, std::string_view mask) {
    text = TrimTrailingBlanks(text);
    if (!Contains(mask, "|"))
        return MatchSample(text, mask);
    for (const std::string_view sample : Split(mask, '|'))
        if (MaskMatch match = MatchSample(text, sample))
            return match;
    return {std::string(text), 1};
}

bool FitsMask(std::string_view text, std::string_view mask) {
    return static_cast<bool>(MatchMask(text, mask));
}

CharClassMatch CompareCharClass(char textChar, char maskChar) {
    // Tested first, because NUL is neither letter nor digit and the end of the text would
    // otherwise pass for a typed separator.
    if ((textChar == '\0') != (maskChar == '\0'))
        return CharClassMatch::Different;
    if (!IsLetterOrDigit(maskChar))
        return IsLetterOrDigit(textChar) ? CharClassMatch::SeparatorOmitted : CharClassMatch::BothOther;
    const bool same = IsDigit(maskChar) ? IsDigit(textChar) : IsLetter(textChar);
    return same ? CharClassMatch::Same : CharClassMatch::Different;
}

}  // namespace korvan
