// What the fuzz targets share. A target is one LLVMFuzzerTestOneInput (the stored records have one for all
// four return types, built once for each), linked as a libFuzzer program in the fuzz build and as a
// replay of tests/fuzz/<target>/ in the others.
//
// Starting an editor reads the system files, which would make a run crawl if it were done for every
// input, so each return type has one started editor for the whole run. A target leaves its return
// empty after each input, so that no input depends on the one before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/bytes.h"
#include "support/kernel/test_return.h"

namespace korvan::fuzz {

inline ByteSpan Input(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}

// Stops the run, as a sanitizer would, when a property that must hold does not.
void Require(bool holds, const char* what);

// Started on the shipped catalogue for 2025, in English.
test::TestReturn& Editor(ReturnType type);

// An empty folder of that name for the whole run, in a temporary folder that is removed at its end.
std::filesystem::path ScratchFolder(std::string_view name);

// Takes every value out of both sides, as closing the client does.
void EmptyReturn(TaxReturn& taxReturn);

}  // namespace korvan::fuzz
