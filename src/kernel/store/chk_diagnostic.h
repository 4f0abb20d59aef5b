// One finding of the data checks. It stands this low because the save stores findings with the return.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/store/kw_data_idx.h"

namespace korvan {

// The window lists findings in this order, each class under its own symbol.
enum class DiagnosticClass : std::uint8_t { Error = 1, Alert = 2, Problem = 3, Warning = 4, Note = 5 };

// How a finding is worded and stored. The named kinds add the keyword's name to the message.
enum class DiagnosticKind : std::uint8_t {
    Plain = 0,
    Named = 1,
    NamedProblem = 2,
    Problem = 3,
    NamedAlert = 4,
    Alert = 5,
};

struct ChkDiagnostic {
    tagKwDataIdx_s location;  // index -1 when this year's catalogue lacks the keyword
    DiagnosticKind kind = DiagnosticKind::Plain;
    DiagnosticClass severity = DiagnosticClass::Warning;
    int message = 0;
    std::string text;  // continues the message; usually empty

    bool namesKeyword() const {
        return kind == DiagnosticKind::Named || kind == DiagnosticKind::NamedProblem ||
               kind == DiagnosticKind::NamedAlert;
    }
};

}  // namespace korvan
