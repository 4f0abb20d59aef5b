/*
 * Keeps what the fuzz targets share during a run: a check that stops it, the started editors and a
 * scratch folder. Editors and folder live in function statics, so they are made at first use and
 * stay until the program ends.
 */
#include "fuzz_target.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "kernel/store/tax_return.h"
#include "platform/files.h"
#include "support/platform/temporary_folder.h"

namespace korvan::fuzz {

void Require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "fuzz: %s\n", what);
    // Aborting, unlike a plain exit, makes libFuzzer keep the input as a crash.
    std::abort();
}

test::TestReturn& Editor(ReturnType type) {
    static std::array<std::unique_ptr<test::TestReturn>, 4> editors;
    // Types count from 1, so type 1 uses slot 0 and type 4 uses slot 3. A value outside that range
    // makes at() throw.
    std::unique_ptr<test::TestReturn>& editor = editors.at(static_cast<std::size_t>(type) - 1);
    if (!editor)
        editor = std::make_unique<test::TestReturn>(test::ReturnOptions{.type = type});
    return *editor;
}

std::filesystem::path ScratchFolder(std::string_view name) {
    static const test::TemporaryFolder scratch;
    std::filesystem::path folder = scratch.path() / name;
    Require(CreateFolders(folder), "the scratch folder could not be made");
    return folder;
}

void EmptyReturn(TaxReturn& taxReturn) {
    taxReturn.store.FreeKwData(Sides::Both);
    taxReturn.jurisdictionMask = 0;
}

}  // namespace korvan::fuzz
