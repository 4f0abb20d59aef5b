// Brings a text that arrives from outside the editor into the form in which its keyword stores it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace korvan {

// The caller picks the form from the keyword's data type.
enum class ImportedForm { Plain, Sin, PostalCode, Phone, Date, MonthAndYear };

// Cuts the text to a field of `capacity` bytes, decodes its entities, and adds the punctuation of the form.
// A text that does not have the form's length is otherwise left as it is.
std::string FormatImportedText(std::string_view text, ImportedForm form, ReturnType returnType, int taxYear,
                               std::size_t capacity = 256);

// Decodes "&amp;", "&lt;", "&gt;" and "&#128;" to "&#255;", and no other entity.
std::string DecodeImportEntities(std::string_view text);

}  // namespace korvan
