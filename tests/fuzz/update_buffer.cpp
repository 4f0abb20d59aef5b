// An update buffer from another program of the suite, read and applied to an open return. The input is
// tried as a whole buffer, and as the body of one package in a sound frame, so that the fuzzer gets past
// the checksum. A buffer read back must be the one that was written.
#include "editor/updates/package_changes.h"
#include "fuzz_target.h"
#include "platform/local/local_compression.h"

namespace korvan::fuzz {
namespace {

void Deliver(ByteSpan buffer) {
    test::TestReturn& editor = Editor(ReturnType::T1);
    const UpdateLibrary& library = editor.office.platform.update;
    const std::optional<std::vector<UpdatePackage>> packages = library.ReadUpdateBuffer(buffer);
    if (!packages)
        return;
    Require(library.ReadUpdateBuffer(library.WriteUpdateBuffer(*packages)) == packages,
            "an update buffer reads back as another");
    for (const UpdatePackage& package : *packages)
        static_cast<void>(ApplyPackageChanges(*editor, package));
    EmptyReturn(*editor);
}

}  // namespace
}  // namespace korvan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    const ByteSpan input = fuzz::Input(data, size);
    fuzz::Deliver(input);
    ByteWriter framed;
    framed.bytes(AsBytes("KWUP")).u32(input.size()).u32(LocalCompression().Crc32(input)).bytes(input);
    fuzz::Deliver(framed.data());
    return 0;
}
