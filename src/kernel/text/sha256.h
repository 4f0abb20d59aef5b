// SHA-256 digests (FIPS 180-4) as 64 lower-case hexadecimal digits.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvan {

std::string Sha256HexOfString(std::string_view text);
// Empty when the file cannot be read to its end.
std::string Sha256HexOfFile(const std::filesystem::path& path);

}  // namespace korvan
