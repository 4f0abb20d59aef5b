// The two dialogs before a GIFI import: the file with its options, then whose statements it holds.
#pragma once

#include "gifi/gifi_import.h"

namespace korvan {

class EditorKernel;
struct DialogContext;

struct GifiImportRequest {
    GifiImportOptions options;
    GifiFile file;  // read once, so what is imported is what was confirmed
};

// Nothing when the preparer gives up.
std::optional<GifiImportRequest> AskGifiImport(const DialogContext& context, const EditorKernel& kernel);

}  // namespace korvan
