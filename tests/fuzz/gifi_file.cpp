// A GIFI file from a bookkeeping program, read and imported into a corporation's return.
#include "fuzz_target.h"
#include "gifi/gifi_import.h"
#include "kernel/setup/editor_kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    const std::variant<GifiFile, GifiFileFault> read = ParseGifiFile(AsText(fuzz::Input(data, size)));
    const GifiFile* file = std::get_if<GifiFile>(&read);
    if (!file)
        return 0;
    test::TestReturn& editor = fuzz::Editor(ReturnType::T2);
    static_cast<void>(ApplyGifiImport(*editor, editor.kernel.notes(), *file, {.path = "fuzz.gfi"}));
    fuzz::EmptyReturn(*editor);
    return 0;
}
