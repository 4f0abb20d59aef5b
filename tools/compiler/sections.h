// The sections of a keyword file, from a laid-out catalogue. Each reports the pools that overflow.
#pragma once

#include "compiler/layout.h"
#include "platform/local/system_file.h"

namespace korvan::compiler {

struct KeywordFileWriter {
    const Catalogue& catalogue;
    Language language;
    Diagnostics& diagnostics;
    SystemFileContent file = {};

    void WriteKeywords();
    void WriteAliases();
    void WriteDescriptions();
    void WriteTopics();
    void WriteLists();
    void WriteIndex(const std::vector<IndexEntrySource>& written);
};

}  // namespace korvan::compiler
