// The rules that single keywords, or kinds of keyword, have for their text. They run at a commit, after
// the check by data type: once for the value field and once for a third field that is in use.
#pragma once

#include <optional>
#include <string>

#include "editor/entry/entry_context.h"
#include "editor/entry/entry_line_state.h"
#include "editor/entry/field_validation.h"

namespace korvan {

class ClientRecords;

struct TypedValue {
    FieldId field = FieldId::Value;  // the one being judged
    std::string valueText;           // without trailing blanks, and a code as its display text
    std::string thirdText;
    int valueWidth = 0;
    int chosenCode = 0;  // picked from an open list
    DataType activeType = DataType::None;

    const std::string& text() const { return field == FieldId::Third ? thirdText : valueText; }
};

struct ValueVerdict {
    int refusal = 0;                     // the message number; 0 when the text is accepted
    std::optional<std::string> text;     // the judged field's text in its normal form
    std::optional<int> cursor;           // in the value field
    std::optional<bool> thirdPartInUse;  // when the value decides whether the row has one
};

// Judges the context's target. Asks its own warnings, and posts its own refusal unless it is to be silent.
ValueVerdict ValidateKeywordValue(const EntryContext& context, ClientRecords& records,
                                  const TypedValue& typed, Messages messages);

}  // namespace korvan
