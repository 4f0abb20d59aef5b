// The entry in progress, as the rules of single keywords see it.
#pragma once

#include "kernel/store/kw_data_idx.h"

namespace korvan {

class EditorKernel;

struct EntryContext {
    EditorKernel& kernel;
    tagKwDataIdx_s entry;   // the row on which the entry line was opened; index -1 after a typed name
    tagKwDataIdx_s target;  // where the value goes
};

}  // namespace korvan
