// Input masks. A mask is a sample of the wanted form, such as "123-456-789" or "A1A 1A1":
//   any letter   stands for any ASCII letter, so the "RC" of "123456789RC0001" enforces nothing;
//   any digit    stands for any digit;
//   ?            stands for any character;
//   |            separates alternatives;
//   the rest     are separators, which may be typed as any punctuation or left out.
#pragma once

#include <string>
#include <string_view>

namespace korvan {

struct MaskMatch {
    // In the sample's form and in capitals when it fits; otherwise as given, less trailing blanks.
    std::string text;
    // 1-based position of the offending character (1 for a mask with alternatives); 0 when the text fits.
    int errorPosition = 0;

    explicit operator bool() const { return errorPosition == 0; }
};

[[nodiscard]] MaskMatch MatchMask(std::string_view text, std::string_view mask);
[[nodiscard]] bool FitsMask(std::string_view text, std::string_view mask);

enum class CharClassMatch {
    Same = 0,             // both letters or both digits
    Different = 1,        // also when exactly one is NUL
    BothOther = 2,        // neither is a letter or digit
    SeparatorOmitted = 3  // a letter or digit where the mask has a separator
};

CharClassMatch CompareCharClass(char textChar, char maskChar);

}  // namespace korvan
