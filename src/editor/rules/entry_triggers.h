// What follows from a value that was just stored: derived keywords, numbers, periods and jurisdictions.
#pragma once

#include "editor/entry/entry_context.h"

namespace korvan {

class ClientRecords;
class EntryDocument;

// Runs once for each commit, for the value at the context's target, and never asks anything.
void RunKeywordEntryTriggers(const EntryContext& context, ClientRecords& records, EntryDocument& document);

}  // namespace korvan
