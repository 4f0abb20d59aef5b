// Stores a value that names its place by keys instead of positions: finds or creates the occurrence, the
// owner and the line, and deletes when the value is empty.
#pragma once

#include <string_view>

#include "kernel/store/kw_data_idx.h"

namespace korvan {

class EditorKernel;
struct QualifiedKeyword_t;

struct ImportOptions {
    bool keepProtected = true;  // a value with the "=" mark is neither changed nor deleted
    bool appendLine = false;    // a repeating keyword without keys takes a new line
};

enum class ImportResult {
    Done,      // also when the value does not apply, or its place is protected
    Unusable,  // the keywords named do not fit together, or with the anchor
    Refused,   // by the filed-return guard; nothing was changed
};

// The anchor says which occurrence is being filled, and moves to the value that was stored: a run of values
// with one anchor stays together.
ImportResult ImportKeywordValue(EditorKernel& kernel, tagKwDataIdx_s& anchor,
                                const QualifiedKeyword_t& qualified, std::string_view value,
                                ImportOptions options = {});

}  // namespace korvan
