/*
 * Compiles the sources of one folder into the files of another, returning 2 for a wrong command
 * line and 1 when reading, compiling or writing fails.
 */
#include <fmt/core.h>

#include <cstdio>

#include "compiler/compiler.h"

int main(int argc, char** argv) {
    using namespace korvan::compiler;
    if (argc != 3) {
        fmt::print(stderr, "usage: compile_data DATA_FOLDER SYSTEM_FOLDER\n");
        return 2;
    }
    std::optional<std::vector<SourceFile>> sources = ReadSources(argv[1]);
    if (!sources) {
        fmt::print(stderr, "error: cannot read {}\n", argv[1]);
        return 1;
    }
    const Compilation compilation = Compile(std::move(*sources));
    for (const std::string& error : compilation.errors)
        fmt::print(stderr, "error: {}\n", error);
    // One error is enough to stop here, before WriteTo touches the system folder.
    if (!compilation.errors.empty())
        return 1;
    if (!compilation.WriteTo(argv[2])) {
        fmt::print(stderr, "error: cannot write to {}\n", argv[2]);
        return 1;
    }
    return 0;
}
