// The view's commands that change which rows there are or how they are marked. Each first commits the row
// being entered, does nothing when that is refused, and leaves the selection on the value that had it.
#pragma once

#include <functional>

#include "editor/document/editor_view.h"
#include "editor/navigation/row_commands.h"
#include "editor/navigation/value_marks.h"
#include "kernel/store/kw_data_item.h"

namespace korvan {

class CCkwDoc;

class RowActions {
public:
    explicit RowActions(CCkwDoc& doc) : doc_(doc) {}

    void ToggleExpansionHere(ExpansionMode mode);
    void StepIntoSubFields();
    void CollapseAllTopics();
    void SwitchDarurOravuMode();
    // After the preparer has chosen the client's topics.
    void FollowInterviewSetup();

    void Mark(MarkCommand command);
    void ToggleEqualsMark();
    void ToggleQuestionMark();
    void RemoveNote();
    void DeleteMarked();
    void MergeComparison();

    // Rebuilds the rows after a change that leaves the active value in the return.
    void RebuildInPlace(bool expandTopicsWithData = false);
    // Runs an operation that may renumber occurrences, then rebuilds the rows with the active value's new
    // place active, unless the operation answers that it changed nothing. `kept` names the lists whose
    // values the operation leaves in memory.
    void RebuildAround(const std::function<bool()>& operation, Sides kept, RowScroll scroll,
                       bool expandTopicsWithData = false);

private:
    bool CommitRow();
    void Select(const tagKwDataIdx_s& position, RowScroll scroll);
    void ToggleOnActiveValue(void (ValueMarks::*toggle)());

    CCkwDoc& doc_;
};

}  // namespace korvan
