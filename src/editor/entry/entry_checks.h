// The checks of a whole entry, before anything is stored.
#pragma once

#include "editor/entry/field_validation.h"

namespace korvan {

class ClientRecords;
struct EntryContext;
struct EntryLineState;

// True when accepted. Otherwise the refused field has been made the active one.
[[nodiscard]] bool CheckEntryBeforeCommit(const EntryContext& context, ClientRecords& records,
                                          EntryLineState& state, Messages messages);

}  // namespace korvan
