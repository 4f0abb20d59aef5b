// The setup file of a workstation, emptied, cut or garbled, read as the host reads it when it starts and
// as the kernel reads its settings.
#include "fuzz_target.h"
#include "kernel/setup/editor_settings.h"
#include "kernel/setup/kernel_globals.h"
#include "kernel/setup/setup_reading.h"
#include "platform/files.h"
#include "platform/local/local_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    static const std::filesystem::path file = fuzz::ScratchFolder("setup") / "setup.dat";
    fuzz::Require(WriteWholeFile(file, fuzz::Input(data, size)), "the setup file could not be written");
    const Faults none;
    LocalSetup setup(file, none);
    static_cast<void>(setup.returnType());
    static_cast<void>(setup.taxYear());
    static_cast<void>(setup.language());
    static_cast<void>(setup.programVersion());
    static_cast<void>(setup.lastProgramYear());
    static_cast<void>(setup.accessWord());
    static_cast<void>(setup.blockedKeywords());
    // A file that was there, however short, is never written over.
    fuzz::Require(!setup.cutSize() || !setup.SetTaxYear(2025), "a short setup file was written to");

    EditorHostContext_t host = fuzz::Editor(ReturnType::T1).office.context;
    host.setup = &setup;
    KernelGlobals globals;
    EditorSettings settings;
    static_cast<void>(ReadSetup(host, SetupReading::First, globals, settings));
    static_cast<void>(ReadSetup(host, SetupReading::Again, globals, settings));
    if (setup.cutSize())
        fuzz::Require(ReadWholeFile(file) == Bytes(data, data + size), "a short setup file was changed");
    return 0;
}
