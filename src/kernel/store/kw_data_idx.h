// The address of one keyword value. Rows, findings, the entry line and the imports all name a value
// this way, and so does the host, which is why the layout is fixed.
#pragma once

#include <compare>
#include <cstdint>

namespace korvan {

// Where a value stands among those of its keyword, in their natural order.
struct ItemPlace {
    int occurrence = 0;
    int line = 0;
    int part = 0;

    friend auto operator<=>(const ItemPlace&, const ItemPlace&) = default;
};

struct tagKwDataIdx_s {
    std::int32_t kwIndex = 0;     // into the catalogue; -1 is nowhere, 0 is the topic at topicPos
    std::int32_t occurrence = 0;  // of the keyword's group, from 1
    std::int32_t line = 0;        // within the occurrence, from 1
    std::uint16_t part = 0;       // 0 is the main value, n the sub-value of jurisdiction n
    std::int32_t linkId = 0;      // the link that the value owns or hangs under
    std::uint16_t topicPos = 0;

    bool isKeyword() const { return kwIndex > 0; }
    bool isTopic() const { return kwIndex == 0; }
    ItemPlace place() const { return {occurrence, line, part}; }

    friend bool operator==(const tagKwDataIdx_s&, const tagKwDataIdx_s&) = default;
};
static_assert(sizeof(tagKwDataIdx_s) == 24);

inline constexpr tagKwDataIdx_s kNoLocation{.kwIndex = -1, .occurrence = -1};
inline constexpr int kLastPart = 20;

constexpr tagKwDataIdx_s InitKwDataIdx(int kwIndex, int occurrence = 1, int line = 1, int part = 0,
                                       int linkId = 0) {
    return {kwIndex, occurrence, line, static_cast<std::uint16_t>(part), linkId};
}

}  // namespace korvan
