/*
 * Packs four Base64 characters at a time into three bytes, or fewer when padding signs end the
 * group.
 */
#include "kernel/text/base64.h"

#include <cstdint>

namespace korvan {

std::string Base64Decode(std::string_view text) {
    constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    std::string bytes;
    std::uint32_t bits = 0;
    int inGroup = 0;
    int trailingPadding = 0;
    for (const char c : text) {
        const std::size_t value = kAlphabet.find(c);
        if (value == std::string_view::npos)
            continue;
        bits = bits << 6 | static_cast<std::uint32_t>(value % 64);  // padding counts as zero
        trailingPadding = c == '=' ? trailingPadding + 1 : 0;
        if (++inGroup < 4)
            continue;
        // Bits of earlier groups may remain above bit 23, and the casts cut them off. "TWE=" ends
        // in one padding sign and gives the two bytes "Ma".
        bytes += static_cast<char>(bits >> 16);
        if (trailingPadding < 2)
            bytes += static_cast<char>(bits >> 8);
        if (trailingPadding < 1)
            bytes += static_cast<char>(bits);
        inGroup = trailingPadding = 0;
    }
    return bytes;
}

}  // namespace korvan
