// Deleting a value, and the guard that every deletion asks first.
#pragma once

#include "kernel/store/kw_data_idx.h"

namespace korvan {

class EditorKernel;
class EntryDocument;
class FieldNavigation;

// A plan may change only the data of its year.
enum class PlanRefusal { Silent, Explained };
[[nodiscard]] bool PlanAllowsChange(const EditorKernel& kernel, const tagKwDataIdx_s& at,
                                    PlanRefusal refusal);

struct DeletionPrompts {
    PlanRefusal plan = PlanRefusal::Explained;
    bool reportAttachment = true;  // say that an attached file stays on disk
};

// The client's name may be corrected but never removed.
[[nodiscard]] bool IsNeverDeleted(int keywordNumber);

// One keyword always asks before its value goes, whatever the prompts say.
[[nodiscard]] bool CanDeleteKeywordValue(const EditorKernel& kernel, const tagKwDataIdx_s& at,
                                         DeletionPrompts prompts = {});

// Deletes the line, rebuilds the rows and selects the nearest. False, with nothing changed, when the
// keyword has no value or the deletion is refused.
bool DeleteValueAtPosition(EditorKernel& kernel, FieldNavigation& navigation, EntryDocument& document,
                           tagKwDataIdx_s at);
// The same for an empty value that has only just been added. It was never part of the return, so nothing
// is asked and nothing counts as changed.
void DiscardNewValue(EditorKernel& kernel, FieldNavigation& navigation, EntryDocument& document,
                     tagKwDataIdx_s at);

}  // namespace korvan
