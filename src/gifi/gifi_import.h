// Brings the statements of a GIFI file into the return's keywords. The caller has asked the filed-return
// guard.
#pragma once

#include "gifi/gifi_file.h"

namespace korvan {

class CParaAccess;
class TaxReturn;

struct GifiImportOptions {
    std::string path;
    bool balanceSheet = true;
    bool incomeStatement = true;
    bool notes = true;
    bool updateKeywords = false;

    bool readsFile() const { return balanceSheet || incomeStatement || notes; }
};

struct GifiImportResult {
    tagKwDataIdx_s firstStatement;
    bool whole = true;  // false when a statement or a part of the notes found no room
};

// The path from which the statements were last imported; empty when they never were.
std::string LastGifiImportPath(const TaxReturn& taxReturn);

// A chosen statement is replaced even when the file has none. The opening balance sheet, further income
// statements and the summary are only ever added.
[[nodiscard]] GifiImportResult ApplyGifiImport(TaxReturn& taxReturn, CParaAccess& notes, const GifiFile& file,
                                               const GifiImportOptions& options);

}  // namespace korvan
