/*
 * Turns two macros given at compile time into paths.
 */
#include "support/folders.h"

namespace korvan::test {

std::filesystem::path SourceFolder() {
    return KORVAN_SOURCE_DIR;
}

std::filesystem::path SystemFolder() {
    return KORVAN_SYSTEM_DIR;
}

}  // namespace korvan::test
