/*
 * Changes what the navigation shows, by way of its open group instance, its sub-field cursor and
 * the topic marks, and then settles on a position that fits the new state. The two expansion
 * commands take the document's active address, change that state and leave through Finish. Finish
 * rebuilds the rows before it selects one, because the old rows still reflect the earlier state.
 */
#include "editor/navigation/row_commands.h"

#include "editor/navigation/entry_document.h"
#include "editor/navigation/field_navigation.h"
#include "kernel/catalogue/topic_table.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/linked_rows.h"
#include "kernel/store/tax_return.h"

namespace korvan {
namespace {

int RefusalMessage(SubFieldResult refusal) {
    // The other refusals follow 825 in enum order, from 826 for NoJurisdiction to 829 for NoValue.
    // TooEarly has the value 5 and would give 830, so it is singled out.
    return refusal == SubFieldResult::TooEarly ? 919 : 825 + static_cast<int>(refusal);
}

}  // namespace

Expansion RowCommands::ToggleGroupExpansion(ExpansionMode mode) {
    tagKwDataIdx_s active = document_.GetActiveKwDataIdx();
    // A copy, because the instance that was open before is still needed after SetOpenGroupInstance
    // has replaced it.
    const OpenGroupInstance open = navigation_.openGroup();
    const bool toggle = mode == ExpansionMode::Toggle;
    if (toggle && OpenInstanceOf(active))
        return Finish(active, ExpansionChange::Opened);

    // Collapsing on the open link closes just its rows; the owner's group stays open.
    const bool onlyLink = !toggle && open.linkId != 0 && open.linkId == active.linkId;
    navigation_.SetOpenGroupInstance(onlyLink ? open.groupId : 0, open.occurrence, 0);
    navigation_.ResetSubFieldCursor();

    TopicTable& topics = kernel_.topics();
    if (active.isTopic() && active.topicPos != 0) {
        // Toggle flips the mark, while Collapse clears it whatever it was.
        topics.SetMarked(active.topicPos, toggle && !topics.IsMarked(active.topicPos));
    } else if (!toggle && open.groupId == 0) {
        // Nothing was open, so the topic itself is closed. Its own row is selected, since the
        // active field may no longer be shown.
        const int topic = topics.FindTopicOfKeyword(active.kwIndex);
        topics.SetMarked(topic, false);
        active = {.topicPos = static_cast<std::uint16_t>(topic)};
    } else {
        active = NearestShownField(active);
    }
    return Finish(active, onlyLink ? ExpansionChange::None : ExpansionChange::Closed);
}

// False when the position is in no group, or its instance is open already.
bool RowCommands::OpenInstanceOf(const tagKwDataIdx_s& at) {
    const KWT& store = kernel_.taxReturn().store;
    const OpenGroupInstance wanted{GetOwnerGroupId(store, at), GetOwnerOccurrence(store, at), at.linkId};
    const OpenGroupInstance& open = navigation_.openGroup();
    // A position without a link counts as open whichever link is open. With group 7, occurrence 2
    // and link 5 open, a row of that occurrence without a link is open already, but a row under
    // link 6 is not.
    const bool isOpen = open.groupId == wanted.groupId && open.occurrence == wanted.occurrence &&
                        (wanted.linkId == 0 || open.linkId == wanted.linkId);
    if (wanted.groupId == 0 || isOpen)
        return false;
    navigation_.SetOpenGroupInstance(wanted.groupId, wanted.occurrence, wanted.linkId);
    return true;
}

// Stays in the position's occurrence when that still shows anything.
tagKwDataIdx_s RowCommands::NearestShownField(const tagKwDataIdx_s& at) const {
    if (navigation_.IsShownField(at))
        return at;
    const KeywordDictionary& dictionary = kernel_.dictionary();
    const auto next = navigation_.GetNextShownField(at);
    if (next && next->occurrence == at.occurrence &&
        dictionary[next->kwIndex].groupId == dictionary[at.kwIndex].groupId)
        return *next;
    // Searching back from the next field, or from beyond the catalogue when there is none, finds
    // the nearest field before the position.
    return navigation_.GetPreviousShownField(next.value_or(InitKwDataIdx(dictionary.size())))
        .value_or(InitKwDataIdx(dictionary.firstOwnIndex(), 0, 0));
}

Expansion RowCommands::StepIntoSubFields() {
    tagKwDataIdx_s active = document_.GetActiveKwDataIdx();
    // Has to be read before the reset, which leaves no value under the cursor.
    const bool wasInside = navigation_.IsUnderSubFieldCursor(active);
    navigation_.ResetSubFieldCursor();
    if (!wasInside) {
        const SubFieldResult result = navigation_.OpenSubFieldCursor(active);
        if (result == SubFieldResult::Opened) {
            // From the value itself the selection moves on to the field that now follows it. An
            // address that already names a part stays where it is.
            if (active.part == 0)
                active = navigation_.GetNextShownField(active).value_or(active);
            return Finish(active, ExpansionChange::Opened);
        }
        kernel_.messenger().ShowMessageById(RefusalMessage(result));
    }
    // The sub-fields are closed or were refused, so the selection goes back to the whole value.
    active.part = 0;
    return Finish(active, wasInside ? ExpansionChange::Closed : ExpansionChange::None);
}

void RowCommands::OpenTopicOfPosition(const tagKwDataIdx_s& at) {
    TopicTable& topics = kernel_.topics();
    topics.SetMarked(topics.FindTopicOfKeyword(at.kwIndex), true);
}

void RowCommands::RestoreRowPositions(const tagKwDataIdx_s& active) {
    document_.RebuildRows();
    document_.MoveToKwDataIdx(active, RowSearch::Backward);
}

Expansion RowCommands::Finish(const tagKwDataIdx_s& position, ExpansionChange change) {
    RestoreRowPositions(position);
    return {position, change};
}

}  // namespace korvan
