// The first check of a field's text, by the type of the field. An accepted text is rewritten in the
// form in which it is stored; on a refusal the cursor goes to the fault. An amount may be typed as
// arithmetic.
#pragma once

#include <string>

namespace korvan {

class EditorKernel;
class EntryField;

// Without messages a doubtful value, which the preparer would be asked about, is accepted.
enum class Messages : bool { Silent, Shown };

// True when accepted. A text that has passed once is not asked about again.
[[nodiscard]] bool ValidateFieldValue(const EditorKernel& kernel, EntryField& field, Messages messages);

// A message followed by the field's limits.
std::string DescribeRange(const EditorKernel& kernel, int message, const EntryField& field);

}  // namespace korvan
