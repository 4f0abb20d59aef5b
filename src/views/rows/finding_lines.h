// The findings of the data checks as the warnings window words and orders them: the errors, then the others
// by class. A line holds its own copy of its finding, since the checks may run again while it is shown.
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

std::vector<FindingLine> ListFindings(const EditorKernel& kernel, std::span<const ChkDiagnostic> errors,
                                      std::span<const ChkDiagnostic> warnings);

}  // namespace korvan
