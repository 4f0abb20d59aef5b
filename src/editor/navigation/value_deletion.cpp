/*
 * Decides whether the value at an address may be removed, removes it and moves the editor to a
 * field nearby. DeleteValueAtPosition puts the checks of CanDeleteKeywordValue first, while
 * DiscardNewValue goes straight to the shared DeleteAndMoveOn. That function notes the
 * surroundings before the store changes, then resets the navigation, realigns the comparison data
 * and rebuilds the rows, and only then picks the new field, because the choice depends on all of
 * these.
 */
#include "editor/navigation/value_deletion.h"

#include <filesystem>

#include "editor/navigation/entry_document.h"
#include "editor/navigation/field_navigation.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/ordering.h"
#include "kernel/store/value_queries.h"

namespace korvan {
namespace {

constexpr int kStringConfirm25704 = 350;
constexpr int kStringNotInPlan = 511;
constexpr int kStringAttachmentStays = 59414;

void ReportAttachment(const EditorKernel& kernel, const KwDataItem& item) {
    const std::filesystem::path file = MakeAttachmentPath(kernel.taxReturn(), item.value);
    // With an error code the file test does not throw. A path that cannot be examined counts as no
    // file, and nothing is reported.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored))
        kernel.messenger().ShowMessageText(
            kernel.messenger().LoadString(kStringAttachmentStays, {Utf8ToAnsi(file.string())}));
}

void RealignComparison(TaxReturn& taxReturn, const tagKwDataIdx_s& at) {
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    if (taxReturn.store.valuesAt(at.kwIndex, Side::Comparison) && dictionary.HasKeywordSubType(at.kwIndex))
        AlignRhsOccurrences(taxReturn.store, at.kwIndex, at.occurrence);
    // Independent of the step above: a keyed keyword has its lines aligned even when the
    // comparison side has no values.
    if (dictionary[at.kwIndex].keyed)
        AlignRhsLines(taxReturn, at.kwIndex, at.occurrence);
}

tagKwDataIdx_s FieldAfterDeletion(const FieldNavigation& navigation, tagKwDataIdx_s at,
                                  const std::optional<tagKwDataIdx_s>& previous) {
    // The address can still be shown, as an empty field or with another value in it, and then the
    // selection does not move.
    if (navigation.IsShownField(at))
        return at;
    if (navigation.taxReturn().dictionary()[at.kwIndex].ownsLinkedRows)
        at.linkId = 0;
    if (const auto next = navigation.GetNextShownField(at))
        return *next;
    // This address was found before the deletion and may have been hidden since, so it is tested
    // again before use.
    if (previous && navigation.IsShownField(*previous))
        return *previous;
    return navigation.GetPreviousShownField(at).value_or(at);
}

bool DeleteAndMoveOn(TaxReturn& taxReturn, FieldNavigation& navigation, EntryDocument& document,
                     const tagKwDataIdx_s& at, const DeleteOptions& options) {
    // The previous field and the open group are both determined while the store is unchanged.
    const auto previous = navigation.GetPreviousShownField(at);
    const bool inOpenGroup = navigation.IsInOpenGroupInstance(at);
    // Nothing has been altered yet at this point, so a refusal leaves the open group, the cursor
    // and the rows as they were.
    if (taxReturn.store.DeleteKwDataLine(at, options) == Deletion::Refused)
        return false;
    if (inOpenGroup)
        navigation.CloseOpenGroup();
    // The cursor is tied to a keyword, occurrence and line, which may hold a different value or
    // none after the deletion.
    navigation.ResetSubFieldCursor();
    if (taxReturn.dictionary()[at.kwIndex].number == kw::GifiItem)
        document.StatementChanged();
    RealignComparison(taxReturn, at);

    document.RebuildRows();
    document.MoveToKwDataIdx(FieldAfterDeletion(navigation, at, previous), RowSearch::Forward);
    return true;
}

}  // namespace

bool PlanAllowsChange(const EditorKernel& kernel, const tagKwDataIdx_s& at, PlanRefusal refusal) {
    const TaxReturn& taxReturn = kernel.taxReturn();
    if (taxReturn.client.plan == 0)
        return true;
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    // The first keyword of the group decides for the whole group. For a linked row it is the
    // owner's keyword instead, and a row whose owner is not found may be changed.
    int deciding = dictionary.GetKeywordGroupStart(at.kwIndex);
    if (dictionary[at.kwIndex].isLinked()) {
        const auto owner = taxReturn.owner(at.linkId);
        if (!owner)
            return true;
        deciding = owner->kwIndex;
    }
    if (dictionary[deciding].rowClass == RowClass::Year)
        return true;
    // The setting affects only the message, not the answer.
    if (refusal == PlanRefusal::Explained)
        kernel.messenger().ShowMessageText(kernel.messenger().LoadString(kStringNotInPlan));
    return false;
}

bool IsNeverDeleted(int keywordNumber) {
    return keywordNumber == kw::LastName;
}

bool CanDeleteKeywordValue(const EditorKernel& kernel, const tagKwDataIdx_s& at, DeletionPrompts prompts) {
    const TaxReturn& taxReturn = kernel.taxReturn();
    const KeywordDefinition& keyword = taxReturn.dictionary()[at.kwIndex];
    if (IsNeverDeleted(keyword.number))
        return false;
    const KwDataItem* item = taxReturn.store.FindKwDataItem(at);
    // With no value stored there is nothing to protect, so the block list and the plan are not
    // consulted. True therefore does not mean that a value exists.
    if (!item)
        return true;
    // A blocked keyword is refused first, without the message about the plan.
    if (taxReturn.blocked.Contains(keyword.number) || !PlanAllowsChange(kernel, at, prompts.plan))
        return false;
    if (keyword.number == 25704)
        return kernel.messenger().prompts().AskOkCancel(kernel.messenger().LoadString(kStringConfirm25704));
    // Only informs the user that the file stays. The deletion is allowed either way.
    if (prompts.reportAttachment &&
        IsOneOf(keyword.kind, KeywordKind::Attachment, KeywordKind::OtherAttachment))
        ReportAttachment(kernel, *item);
    return true;
}

bool DeleteValueAtPosition(EditorKernel& kernel, FieldNavigation& navigation, EntryDocument& document,
                           tagKwDataIdx_s at) {
    TaxReturn& taxReturn = kernel.taxReturn();
    if (!taxReturn.store.valuesAt(at.kwIndex) || !CanDeleteKeywordValue(kernel, at))
        return false;

    if (!DeleteAndMoveOn(taxReturn, navigation, document, at, {}))
        return false;
    // Reached only after an actual deletion, so a refused one leaves the flag alone.
    taxReturn.client.checkClean = false;
    return true;
}

void DiscardNewValue(EditorKernel& kernel, FieldNavigation& navigation, EntryDocument& document,
                     tagKwDataIdx_s at) {
    // Asks nothing, ignores a refusal and leaves the client's checkClean flag as it is.
    DeleteAndMoveOn(kernel.taxReturn(), navigation, document, at, {.guarded = false});
}

}  // namespace korvan
