// Base64 (RFC 4648), in which the government services deliver documents.
#pragma once

#include <string>
#include <string_view>

namespace korvan {

// The decoded bytes. Line breaks and other characters outside the alphabet are skipped, and an incomplete
// last group is dropped.
std::string Base64Decode(std::string_view text);

}  // namespace korvan
