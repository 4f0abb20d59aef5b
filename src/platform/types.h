// The few plain types that the editor, its host and the suite's libraries all speak.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace korvan {

enum class ReturnType : std::uint8_t { T1 = 1, T2 = 2, T3 = 3, T5013 = 4 };

// The number on the form, as folder names and messages print it: 1, 2, 3 or 5013.
constexpr int FormNumber(ReturnType type) {
    return type == ReturnType::T5013 ? 5013 : static_cast<int>(type);
}

// Corporations and partnerships share most of their keywords, as do individuals and trusts.
constexpr bool IsBusiness(ReturnType type) {
    return type == ReturnType::T2 || type == ReturnType::T5013;
}

enum class Language : char { English = 'E', French = 'F' };

// A text that the program holds itself, written in the source (so in UTF-8) in both languages.
struct Phrase {
    std::string_view english;
    std::string_view french;

    constexpr std::string_view utf8(Language language) const {
        return language == Language::French ? french : english;
    }
    // In the editor's own encoding.
    std::string in(Language language) const { return Utf8ToAnsi(utf8(language)); }
};

// What goes between a label and what it labels: French sets a space before the colon.
inline constexpr Phrase kColon{": ", " : "};

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

}  // namespace korvan
