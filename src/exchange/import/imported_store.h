// Brings the text of an imported value into its keyword's stored form, and stores it.
#pragma once

#include <string_view>

#include "kernel/store/kw_data_item.h"

namespace korvan {

class EditorKernel;

// Takes the place of the value at that address, whose note it keeps. `lineKey`, unless 0, is the code that
// goes with the text. Null when nothing could be stored.
KwDataItem* StoreImportedValue(EditorKernel& kernel, const tagKwDataIdx_s& at, int lineKey,
                               std::string_view text);

}  // namespace korvan
