/*
 * Carries out row commands by changing the document or its kernel, then, where rows may move,
 * rebuilding them and selecting the old place again. The place is held as a tagKwDataIdx_s,
 * because doc_.Update can give the same value another row number; Select looks up the new number
 * afterwards. RebuildInPlace serves changes that leave that position valid, RebuildAround those
 * that may shift it.
 */
#include "views/rows/row_actions.h"

#include "editor/document/ckw_doc.h"
#include "kernel/catalogue/topic_table.h"
#include "kernel/store/tax_return.h"
#include "kernel/store/value_queries.h"
#include "records/groups/value_maintenance.h"

namespace korvan {
namespace {

constexpr int kFirstDarurOravuYear = 2003;
constexpr int kMergedFromTransferFile = 7;

}  // namespace

bool RowActions::CommitRow() {
    return doc_.isLoaded() && doc_.SaveRowChanges(true);
}

void RowActions::Select(const tagKwDataIdx_s& position, RowScroll scroll) {
    doc_.ChangeSelectionToKwNo(doc_.KwDataIdxToKwNo(position, RowSearch::Backward), doc_.GetActiveCol(),
                               scroll);
}

// The position is read before Update and looked up after it; a row number kept across the rebuild
// could point at another value.
void RowActions::RebuildInPlace(bool expandTopicsWithData) {
    const tagKwDataIdx_s position = doc_.GetActiveKwDataIdx();
    doc_.Update(true, expandTopicsWithData);
    Select(position, RowScroll::IntoPlace);
}

void RowActions::RebuildAround(const std::function<bool()>& operation, Sides kept, RowScroll scroll,
                               bool expandTopicsWithData) {
    bool changed = false;
    // KeepPlaceThrough returns the position, so the operation's own answer comes out through
    // `changed`. On false the rows and the selection stay untouched.
    const tagKwDataIdx_s position = doc_.KeepPlaceThrough([&] { changed = operation(); }, kept);
    if (!changed)
        return;
    doc_.Update(true, expandTopicsWithData);
    Select(position, scroll);
}

void RowActions::ToggleExpansionHere(ExpansionMode mode) {
    if (!CommitRow())
        return;
    // The selection goes where the command says, which need not be the row that was active before.
    const tagKwDataIdx_s position = doc_.rowCommands().ToggleGroupExpansion(mode).position;
    doc_.ChangeSelectionToKwNo(doc_.KwDataIdxToKwNo(position, RowSearch::Forward), 2, RowScroll::IntoPlace);
}

void RowActions::StepIntoSubFields() {
    if (!CommitRow())
        return;
    const tagKwDataIdx_s position = doc_.rowCommands().StepIntoSubFields().position;
    doc_.ChangeSelectionToKwNo(doc_.KwDataIdxToKwNo(position, RowSearch::Forward), 2);
}

void RowActions::CollapseAllTopics() {
    if (!CommitRow())
        return;
    doc_.kernel().topics().ClearMarks();
    RebuildInPlace();
}

void RowActions::SwitchDarurOravuMode() {
    if (!CommitRow())
        return;
    KernelGlobals& globals = doc_.kernel().globals();
    const bool offered = globals.taxYear >= kFirstDarurOravuYear;
    const bool on = offered && globals.darurOravuMode <= 0;
    // From 2003 on, 0 or -1 becomes 1, and 1 becomes -1 if darurOravuRead is set, else 0. In 2002
    // the result is 0 whatever the mode was.
    globals.darurOravuMode = on ? 1 : offered && globals.darurOravuRead ? -1 : 0;

    tagKwDataIdx_s position = doc_.GetActiveKwDataIdx();
    if (on) {
        TopicTable& topics = doc_.kernel().topics();
        // The saved selection is applied only while none has been changed, so that it does not
        // overwrite a newer one.
        if (!topics.selectionChanged())
            topics.ApplySavedSelection(GetMemberRole(doc_.taxReturn()));
        // A keyword gives way to its topic, and the topic is marked before Update so that the
        // rebuild takes the mark into account.
        if (position.isKeyword())
            position = {.topicPos = static_cast<std::uint16_t>(topics.FindTopicOfKeyword(position.kwIndex))};
        topics.SetMarked(position.topicPos, true);
    }
    doc_.Update();
    Select(position, RowScroll::IntoPlace);
}

void RowActions::FollowInterviewSetup() {
    // Switches only from 0, since a call at 1 would turn the mode off again.
    if (doc_.kernel().globals().darurOravuMode == 0)
        SwitchDarurOravuMode();
    CurrentClient_t& client = doc_.client();
    client.changeBits.permanentTracked = true;
    client.modified = client.pluginSavePending = true;
    RebuildInPlace();
}

void RowActions::Mark(MarkCommand command) {
    if (CommitRow())
        doc_.marks().RunMarkCommand(command);
}

void RowActions::ToggleEqualsMark() {
    ToggleOnActiveValue(&ValueMarks::ToggleValueEqualsMark);
}

void RowActions::ToggleQuestionMark() {
    ToggleOnActiveValue(&ValueMarks::ToggleValueQuestionMark);
}

// Taking the toggle as a member pointer lets both marks share these guards. A topic header is no
// keyword and has no value to mark, and a mark moves no rows, so one row's update is enough.
void RowActions::ToggleOnActiveValue(void (ValueMarks::*toggle)()) {
    if (!CommitRow() || !doc_.GetActiveKwDataIdx().isKeyword())
        return;
    (doc_.marks().*toggle)();
    doc_.view().OnUpdate({doc_.GetActiveKwNo()});
    doc_.view().CloseWarningsWindow();
}

void RowActions::RemoveNote() {
    if (CommitRow())
        doc_.ParaRemove();
}

void RowActions::DeleteMarked() {
    if (!CommitRow())
        return;
    // The marked values go, and the rest renumber to close the gaps.
    RebuildAround(
        [this] {
            DeleteMarkedValues(doc_.records());
            // Answers true even if nothing was marked, so the rows are rebuilt either way.
            return true;
        },
        Sides::Both, RowScroll::IfNeeded);
}

void RowActions::MergeComparison() {
    if (!CommitRow())
        return;
    // The comparison data is read again afterwards, and sorted with the merged values.
    const auto merge = [this] {
        MergeRhsListIntoCurrent(doc_.records());
        if (doc_.kernel().globals().rhsMode == RhsMode::TransferFile)
            doc_.records().loaded().mergeState = kMergedFromTransferFile;
        return true;
    };
    RebuildAround(merge, Sides::Current, RowScroll::IntoPlace);
}

}  // namespace korvan
