// Compiles the text files of data/ into the editor's system files. data/README.md gives their format.
#pragma once

#include <filesystem>
#include <map>

#include "compiler/source.h"
#include "platform/local/system_file.h"

namespace korvan::compiler {

struct Compilation {
    std::map<std::string, SystemFileContent> files;  // by name; none when there are errors
    std::vector<std::string> errors;                 // "file:line: reason"

    [[nodiscard]] bool WriteTo(const std::filesystem::path& folder) const;
};

// Takes the sources in the order of their paths and reports every mistake that it finds.
Compilation Compile(std::vector<SourceFile> sources);

// Nothing when the folder or one of its files cannot be read.
std::optional<std::vector<SourceFile>> ReadSources(const std::filesystem::path& dataFolder);

}  // namespace korvan::compiler
