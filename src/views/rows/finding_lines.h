// The findings of the data checks as the warnings window and the printed listing word them: the errors with
// their mark, each message with the name of its keyword where the message lacks it, and the finding's own
// text. A line holds its own copy of its finding, since the checks may run again while it is shown.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "kernel/store/chk_diagnostic.h"

namespace korvan {

class EditorKernel;

struct FindingLine {
    std::string text;
    ChkDiagnostic finding;
};

// The window's order: the errors, then the others by class.
std::vector<FindingLine> ListFindings(const EditorKernel& kernel, std::span<const ChkDiagnostic> errors,
                                      std::span<const ChkDiagnostic> warnings);
// The listing's: the errors, then the others as the checks found them. The listing also names "GIFI" where
// the message already does.
std::vector<std::string> ListFindingsForListing(const EditorKernel& kernel,
                                                std::span<const ChkDiagnostic> errors,
                                                std::span<const ChkDiagnostic> warnings);

}  // namespace korvan
