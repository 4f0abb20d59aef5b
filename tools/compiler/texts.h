// The files of numbered texts: the suite's messages and the host's string resources.
#pragma once

#include "compiler/model.h"
#include "platform/local/system_file.h"

namespace korvan::compiler {

SystemFileContent BuildMessageFile(const NumberedTexts& messages, Language language,
                                   Diagnostics& diagnostics);
SystemFileContent BuildStringFile(const NumberedTexts& strings, Language language);

}  // namespace korvan::compiler
