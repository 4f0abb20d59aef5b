#pragma once

#include <cstdint>

#include "kernel/catalogue/keyword_definition.h"

namespace korvan {

// The keyword's count byte as navigation reads it: signed, so that above 127 no further line is offered.
constexpr int SignedLineLimit(const KeywordDefinition& keyword) {
    return static_cast<std::int8_t>(keyword.limits.count);
}

}  // namespace korvan
