// Sets the entry line's fields up for a keyword, and tells the view which editor a column needs.
//
// The fields are laid out on a line of 80 columns. That line is never drawn, but a field's width on it
// is the length to which validation cuts its text.
#pragma once

#include "kernel/catalogue/keyword_definition.h"

namespace korvan {

class EditorKernel;
class TaxReturn;
struct EntryLineState;
struct tagKwDataIdx_s;

enum class EntryControlKind {
    Text = 1,
    Amount = 2,
    CodeList = 3,
    CodeCombo = 4,  // a code list shown again after a refusal
    Note = 5,
    Date = 6,
    Sin = 7,
    PostalCode = 8,
    Unavailable = 9,
    OpenList = 10,
    DateText = 11,
    Attachment = 12,
    DayMonth = 13,
    MonthYear = 14,
};

void LayOutEntryFields(const EditorKernel& kernel, EntryLineState& state, int kwIndex);

// For screen column 1 or 2.
EntryControlKind GetEntryControlKind(const TaxReturn& taxReturn, const tagKwDataIdx_s& at, int column);
// The message that names a type of value; 0 when there is none. `split` is for a value that also takes
// a sub-value for each of the client's jurisdictions.
int GetEntryPromptTextId(const TaxReturn& taxReturn, DataType type, int kwIndex, bool split = false);
bool GetEnumListMode(const TaxReturn& taxReturn, int kwIndex);

}  // namespace korvan
