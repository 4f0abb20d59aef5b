// Where tests find the checkout and the files that the build made.
#pragma once

#include <filesystem>

namespace korvan::test {

std::filesystem::path SourceFolder();

// The system files compiled from data/.
std::filesystem::path SystemFolder();

}  // namespace korvan::test
