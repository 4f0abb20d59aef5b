// The text of a value record: an optional "=" marker, the value, a blank and the second column, and then
// the annotations (note number, "!" and "?"), each introduced by the byte 0xF1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvan {

struct KwDataItem;

// Two columns part at the first blank, unless the first is a text, which may have blanks of its own.
enum class Columns { One, Two, TextAndAmount };

// The views lie in the text that was parsed.
struct ValueText {
    std::string_view value;
    std::optional<std::string_view> secondText;  // nothing when no blank follows the value
    bool accepted = false;
    int noteNumber = 0;
    bool exclamationMark = false;
    bool queryMark = false;
};

ValueText ParseValueText(std::string_view text, Columns columns);
// Where the annotations of a text without its origin mark begin: its length when it has none. What stands
// before them is the value of one column.
std::size_t AnnotationsStart(std::string_view text);

// The query mark of a value that heads other records (sub-values, linked rows) rides on the note
// annotation.
std::string FormatAnnotations(const KwDataItem& item, bool headsOtherRecords);

}  // namespace korvan
