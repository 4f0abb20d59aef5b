// The commands that open and close groups, topics and sub-fields at the document's active row. Each
// rebuilds the rows and selects the position that it returns.
#pragma once

#include "kernel/store/kw_data_idx.h"

namespace korvan {

class EditorKernel;
class EntryDocument;
class FieldNavigation;

enum class ExpansionMode { Toggle = 0, Collapse = 1 };
enum class ExpansionChange { Closed = -1, None = 0, Opened = 1 };

struct Expansion {
    tagKwDataIdx_s position;
    ExpansionChange change = ExpansionChange::None;
};

class RowCommands {
public:
    RowCommands(EditorKernel& kernel, FieldNavigation& navigation, EntryDocument& document)
        : kernel_(kernel), navigation_(navigation), document_(document) {}

    // Collapse closes what is open or, when nothing is, the topic of the active row.
    Expansion ToggleGroupExpansion(ExpansionMode mode);
    // Opens the sub-fields of the active value, or closes them from one of them. A refusal is explained.
    Expansion StepIntoSubFields();

    // Only marks the topic expanded.
    void OpenTopicOfPosition(const tagKwDataIdx_s& at);
    // Rebuilds the rows and selects this one, or the nearest before it.
    void RestoreRowPositions(const tagKwDataIdx_s& active);

private:
    bool OpenInstanceOf(const tagKwDataIdx_s& at);
    tagKwDataIdx_s NearestShownField(const tagKwDataIdx_s& at) const;
    Expansion Finish(const tagKwDataIdx_s& position, ExpansionChange change);

    EditorKernel& kernel_;
    FieldNavigation& navigation_;
    EntryDocument& document_;
};

}  // namespace korvan
