/*
 * Marks values from the active row and records changes to a value's query and origin marks. A mark
 * command alters the store first, then has the document rebuild its rows and return to the row it
 * started from. Range takes two calls: the first leaves an anchor in the client's currentLocation,
 * the second takes it back and marks the shown fields between the two rows. The question and
 * equals toggles go through NoteEdit instead, which flags the client as modified.
 */
#include "editor/navigation/value_marks.h"

#include <utility>

#include "editor/navigation/entry_document.h"
#include "editor/navigation/field_navigation.h"
#include "kernel/catalogue/topic_table.h"
#include "kernel/store/marks.h"
#include "kernel/store/positions.h"
#include "kernel/store/value_queries.h"

namespace korvan {
namespace {

bool GroupOccurrenceIsEmpty(const KWT& store, KeywordRange group, int occurrence) {
    for (int index = group.first; index <= group.last; ++index)
        if (store.FindKwDataItem(InitKwDataIdx(index, occurrence)))
            return false;
    return true;
}

bool IsLinkedRow(const TaxReturn& taxReturn, const tagKwDataIdx_s& at) {
    return at.isKeyword() && taxReturn.dictionary()[at.kwIndex].isLinked();
}

// The catalogue index at which a row stands; for a header, that of its topic's first keyword.
int CatalogueIndex(const TaxReturn& taxReturn, const tagKwDataIdx_s& at) {
    const Topic* topic = at.isTopic() ? taxReturn.topics().GetItem(at.topicPos) : nullptr;
    return topic ? topic->firstIndex : at.kwIndex;
}

}  // namespace

void ValueMarks::RunMarkCommand(MarkCommand command) {
    const tagKwDataIdx_s active = document_.GetActiveKwDataIdx();
    // A reference, so the anchor set by one command is still in the client record when the next
    // one runs.
    tagKwDataIdx_s& anchor = return_.client.currentLocation;
    switch (command) {
    case MarkCommand::Toggle:
        if (IsKwDataMarked(return_.store, active))
            UnmarkKwData(return_.store, active);
        else
            MarkKwData(return_, active);
        break;
    case MarkCommand::CaretValues: MarkCaretValues(); break;
    case MarkCommand::Range:
        // A negative index means that no anchor is waiting. The exchange clears the anchor as it
        // hands it over, so a third press starts a new range.
        if (anchor.kwIndex < 0)
            SetAnchor(active);
        else
            MarkRange(std::exchange(anchor, kNoLocation), active);
        break;
    case MarkCommand::ClearAll:
        UnmarkAllKwData(return_.store);
        anchor = kNoLocation;
        break;
    }
    document_.RebuildRows();
    document_.MoveToKwDataIdx(active, RowSearch::Forward);
}

void ValueMarks::MarkCaretValues() {
    KWT& store = return_.store;
    for (int index = 1; index < store.keywordCount(); ++index) {
        for (const Side side : kBothSides) {
            for (const KwDataItem& item : store.list(index, side)) {
                if (!IsCaretMarkedNumber(item.value))
                    continue;
                MarkKwData(return_, item.address());
                // An amount cannot be carried over without the rest of its occurrence.
                if (side == Side::Comparison && store.dictionary()[index].inGroup() &&
                    GroupOccurrenceIsEmpty(store, store.dictionary().GetKeywordGroupRange(index),
                                           item.occurrence))
                    MarkGroupOccurrence(store, index, item.occurrence);
            }
        }
    }
}

// Outside a group the anchor is the row itself. Inside one the whole occurrence is marked and the
// anchor moves to the group's first keyword, or, for a linked row, to its owner. Without an owner
// it stays on the active row.
void ValueMarks::SetAnchor(const tagKwDataIdx_s& active) {
    tagKwDataIdx_s& anchor = return_.client.currentLocation;
    anchor = active;
    if (!return_.dictionary()[active.kwIndex].inGroup()) {
        MarkKwData(return_, active);
        return;
    }
    MarkGroupOccurrence(return_.store, active.kwIndex, active.occurrence);
    if (!IsLinkedRow(return_, active)) {
        anchor = InitKwDataIdx(return_.dictionary().GetKeywordGroupStart(active.kwIndex), active.occurrence);
    } else if (const auto owner = return_.owner(active.linkId)) {
        anchor = *owner;
        MarkKwData(return_, anchor);
    }
}

// Puts the two ends in catalogue order, because the walk only goes forward. With the anchor at
// index 40 and the active row at 25, it starts at 25 and ends at 40. A linked row is represented
// by its owner.
void ValueMarks::MarkRange(const tagKwDataIdx_s& anchor, const tagKwDataIdx_s& active) {
    const bool linked = IsLinkedRow(return_, active);
    const tagKwDataIdx_s other = linked ? return_.owner(active.linkId).value_or(active) : active;
    const bool upward = ComesFirst(other, anchor);
    const tagKwDataIdx_s end = RangeEnd(upward ? anchor : other, !linked);

    for (std::optional at = RangeStart(upward ? other : anchor); at;
         at = navigation_.GetNextShownField(*at)) {
        // Inside the end's group the occurrence decides, as the same indexes come round again in
        // each occurrence. If the group is 10 to 14 and the end is occurrence 2, keyword 10 of
        // occurrence 3 stops the walk although 10 is below 14.
        if (InSameGroup(*at, end) ? at->occurrence > end.occurrence : at->kwIndex > end.kwIndex)
            break;
        MarkKwData(return_, *at);
    }
}

bool ValueMarks::InSameGroup(const tagKwDataIdx_s& a, const tagKwDataIdx_s& b) const {
    return return_.dictionary().GetKeywordGroupRange(a.kwIndex).contains(b.kwIndex);
}

// Strict: two rows in the same occurrence of a group give false, which leaves the anchor as the
// start.
bool ValueMarks::ComesFirst(const tagKwDataIdx_s& a, const tagKwDataIdx_s& b) const {
    if (a.isTopic() && b.isTopic())
        return a.topicPos < b.topicPos;
    if (InSameGroup(a, b))
        return a.occurrence < b.occurrence;
    return CatalogueIndex(return_, a) < CatalogueIndex(return_, b);
}

tagKwDataIdx_s ValueMarks::RangeStart(const tagKwDataIdx_s& at) const {
    if (at.isTopic())
        return InitKwDataIdx(CatalogueIndex(return_, at), 1, 0);
    const KeywordDictionary& dictionary = return_.dictionary();
    if (dictionary[at.kwIndex].inGroup() && !dictionary[at.kwIndex].ownsLinkedRows)
        return InitKwDataIdx(dictionary.GetKeywordGroupStart(at.kwIndex), at.occurrence);
    return at;
}

// Only the index and the occurrence of the result count.
tagKwDataIdx_s ValueMarks::RangeEnd(tagKwDataIdx_s at, bool wholeGroup) const {
    // endIndex lies one past the topic's last keyword: 120 means that the topic ends at 119.
    if (const Topic* topic = at.isTopic() ? return_.topics().GetItem(at.topicPos) : nullptr)
        return InitKwDataIdx(topic->endIndex - 1, GetMaxGroupOccurrence(return_.store, topic->endIndex - 1));
    if (wholeGroup)
        at.kwIndex = return_.dictionary().GetKeywordGroupRange(at.kwIndex).last;
    return at;
}

void ValueMarks::ToggleValueQuestionMark() {
    ToggleQueryMark(return_.store, document_.GetActiveKwDataIdx());
    NoteEdit();
}

void ValueMarks::ToggleValueEqualsMark() {
    SetKwDataOrigin(return_, document_.GetActiveKwDataIdx(), OriginChange::Toggle);
    return_.client.changeBits.yearTracked = true;
    return_.client.changeBits.permanentTracked = true;
    NoteEdit();
}

// A mark is no change to the data, so a filed return takes it without a question.
void ValueMarks::NoteEdit() {
    CurrentClient_t& client = return_.client;
    client.modified = client.pluginSavePending = client.recheckNeeded = true;
}

}  // namespace korvan
