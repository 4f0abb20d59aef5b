// What the anonymised export hides, and how. Names, addresses, numbers and other values that could tell
// who a client is are replaced letter by letter, so that their length and shape stay for whoever
// reproduces a problem, and the member's place in the family shows in them.
#pragma once

#include <string>
#include <string_view>

#include "kernel/catalogue/keyword_definition.h"
#include "platform/types.h"

namespace korvan {

// Whether the values of a keyword number are hidden in a return of this type.
bool IsMaskedKeyword(ReturnType type, int keyword);

// A text in place of a value, under the value's own data type. Names and codes of types Text, Digits and
// PostalCode keep their first character; a SIN becomes nine ordinal digits with a valid check digit, and an
// empty one stays empty. Texts of other types come back unchanged. `ordinal` is the member's place in the
// family, '1' for the head.
std::string MaskValueText(std::string_view text, DataType type, char ordinal);

struct MaskedColumns {
    std::string value;
    std::string secondText;

    bool operator==(const MaskedColumns&) const = default;
};

// Both columns of a value of a masked keyword, each whole under its own type. A keyword without a second
// column masks any second text under its data type, and the relationship (705) loses its second text,
// the number of the related member.
MaskedColumns MaskKeywordValue(int keyword, DataType type, DataType secondType, std::string_view value,
                               std::string_view secondText, char ordinal);

// The digit that stands for a member in masked values.
char OrdinalDigit(char ordinal);

// The row text of a value line: the name in 18 columns, then a number right-aligned in 11 or any other
// text after two blanks, then the second text.
std::string FormatAnonRowText(std::string_view name, std::string_view value, std::string_view secondText);

}  // namespace korvan
