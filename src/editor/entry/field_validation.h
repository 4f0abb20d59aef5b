// The first check of a field's text, by the type of the field. An accepted text is rewritten in the
// form in which it is stored; on a refusal the cursor goes to the fault. An amount may be typed as
// arithmetic.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvan {

class EditorKernel;
class EntryField;

// Without messages a doubtful value, which the preparer would be asked about, is accepted.
enum class Messages : bool { Silent, Shown };

// True when accepted. A text that has passed once is not asked about again.
[[nodiscard]] bool ValidateFieldValue(const EditorKernel& kernel, EntryField& field, Messages messages);

// An amount keyed outside the entry line, checked as an amount field checks what is typed into it.
struct KeyedAmountCheck {
    std::string text;          // the stored form, a calculation worked out; what was typed when refused
    int refusal = 0;           // the message that refuses it; 0 when it is accepted
    std::size_t position = 0;  // of the fault, in what was typed
};
[[nodiscard]] KeyedAmountCheck CheckKeyedAmount(const EditorKernel& kernel, std::string_view typed);

// A message followed by the field's limits, or by these: "... range: 0 to 100".
std::string DescribeRange(const EditorKernel& kernel, int message, const EntryField& field);
std::string DescribeRange(const EditorKernel& kernel, int message, double minimum, double maximum,
                          int decimals);

}  // namespace korvan
