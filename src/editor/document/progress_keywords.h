// The status of the open return as the status dialog sees it, and the way back into its keywords.
#pragma once

#include <span>

#include "editor/document/status_sheet.h"

namespace korvan {

class TaxReturn;

// `loadedWord` is the year status as it was stored; what has been edited since is laid over it.
OpenReturnStatus ReadOpenReturnStatus(const TaxReturn& taxReturn, StatusWord loadedWord);
// Entries that did not change keep their values as they are.
void WriteProgressKeywords(TaxReturn& taxReturn, std::span<const ProgressEntry> progress);

// Whether the dialog has a line for this code of the progress keyword.
bool IsProgressStep(int code);

}  // namespace korvan
