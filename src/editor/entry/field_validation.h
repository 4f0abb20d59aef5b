// The first check of a field's text, by the type of the field. An accepted text is rewritten in the
// form in which it is stored; on a refusal the cursor goes to the fault.
#pragma once

#include <optional>
#include <string>

namespace korvan {

class EditorKernel;
class EntryField;

// Without messages a doubtful value, which the preparer would be asked about, is accepted.
enum class Messages : bool { Silent, Shown };

// True when accepted. A text that has passed once is not asked about again.
[[nodiscard]] bool ValidateFieldValue(const EditorKernel& kernel, EntryField& field, Messages messages);

// A number, or in an amount field arithmetic. Gives the message that refuses it.
std::optional<int> NumericFieldInput(const EditorKernel& kernel, EntryField& field, Messages messages);

// The field's limits as a range message shows them.
std::string DescribeRange(const EntryField& field);

}  // namespace korvan
