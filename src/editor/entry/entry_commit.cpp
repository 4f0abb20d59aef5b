// Storing the entry and its note. Every question is asked before the first change, so a refusal leaves the
// value store and the notes as they were.
#include "editor/entry/entry_checks.h"
#include "editor/entry/entry_line.h"
#include "editor/navigation/entry_document.h"
#include "editor/navigation/field_navigation.h"
#include "editor/navigation/value_deletion.h"
#include "editor/rules/entry_triggers.h"
#include "kernel/applicability/value_checks.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/ordering.h"
#include "kernel/store/para_access.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "records/client/client_hooks.h"
#include "records/groups/group_sorting.h"
#include "records/groups/value_maintenance.h"

namespace korvan {
namespace {

constexpr int kStringStoreZero = 339;
constexpr int kStringBecomeHead = 439;
constexpr int kStringDropsValues = 58822;
constexpr int kAttachedNoteWidth = 78;
constexpr int kAttachedNoteKind = 99;
constexpr Phrase kTooManyNotes{"This keyword cannot take any more notes.",
                               "Ce mot-clé ne peut pas recevoir d'autres notes."};
constexpr Phrase kNameKept{"The name cannot be left empty; it has been kept as it was.",
                           "Le nom ne peut pas rester vide\u00A0; il a été gardé tel quel."};
constexpr Phrase kNoteCut{"The note was too long; its end has been cut off.",
                          "La note était trop longue\u00A0; sa fin a été coupée."};

// A masked field keeps its separators when nothing is typed, so text such as "  -  -  " counts as
// empty for those types. For the other types only text of no length does.
bool IsEmptyValue(std::string_view text, DataType type) {
    const bool masked = IsOneOf(type, DataType::Date, DataType::Sin, DataType::PostalCode, DataType::DateText,
                                DataType::Phone, DataType::DayMonth, DataType::MonthYear);
    return masked ? ConsistsOf(text, " -/_()") : text.empty();
}

// The comparison value that can stand in for an owner which the return lacks.
const KwDataItem* OwnerToCarryOver(const TaxReturn& taxReturn, const tagKwDataIdx_s& owner) {
    // Null when there is no comparison value, when the owner is an amount, or when the value does
    // not pass the check for this return.
    const KwDataItem* item = taxReturn.store.FindKwDataItem(owner, Side::Comparison);
    const bool usable = item &&
                        taxReturn.dictionary().GetKeywordDataType(owner.kwIndex) != DataType::Amount &&
                        CheckKwDataItem(taxReturn, owner, *item, true);
    return usable ? item : nullptr;
}

// False, after a message, for a linked row that has no owner to hang under.
bool CheckOwner(const EditorKernel& kernel, const tagKwDataIdx_s& at) {
    const TaxReturn& taxReturn = kernel.taxReturn();
    const std::optional<tagKwDataIdx_s> owner = taxReturn.owner(at.linkId);
    // An unlinked row passes at once. A linked one passes if its owner is stored or could be
    // copied from the comparison side; nothing is copied yet, as CarryOwnerOver does that when the
    // row is stored.
    if (!taxReturn.dictionary()[at.kwIndex].isLinked() ||
        (owner && (taxReturn.store.FindKwDataItem(*owner) || OwnerToCarryOver(taxReturn, *owner))))
        return true;
    const std::string name = taxReturn.dictionary().GetKeywordName(owner ? owner->kwIndex : 0);
    kernel.messenger().ShowMessageText(
        kernel.messenger().GetMessageText(static_cast<int>(NewEntryRefusal::NeedsOwner)) + " (" + name + ')');
    return false;
}

// False when the owner is missing and could not be made.
bool CarryOwnerOver(ClientRecords& records, TaxReturn& taxReturn, const tagKwDataIdx_s& row) {
    const std::optional<tagKwDataIdx_s> owner = taxReturn.owner(row.linkId);
    // An owner already in the store needs no work, while a link without any owner is a failure.
    if (!owner || taxReturn.store.FindKwDataItem(*owner))
        return owner.has_value();
    const KwDataItem* comparison = OwnerToCarryOver(taxReturn, *owner);
    const std::optional<ValueTexts> texts =
        comparison ? CopyKwValueTexts(records, *comparison) : std::nullopt;
    // The owner goes to the same address that it has on the comparison side, so the row's link
    // finds it there.
    return texts &&
           taxReturn.store.InsertKwDataItem(comparison->address(), {texts->value, texts->secondText});
}

// Compares the second text where the keyword has a subtype, and otherwise the value. Amounts,
// decimals and notes never count as different, nor does an empty comparison text, and "Ontario"
// equals "ONTARIO".
bool DiffersFromComparison(const KWT& store, const KwDataItem& item) {
    const KeywordDictionary& dictionary = store.dictionary();
    const bool bySecond = dictionary.HasKeywordSubType(item.kwIndex);
    const DataType type =
        bySecond ? dictionary.GetKeywordSubType(item.kwIndex) : dictionary.GetKeywordDataType(item.kwIndex);
    const KwDataItem* comparison = store.FindKwDataItem(item.address(), Side::Comparison);
    if (!comparison || IsOneOf(type, DataType::Amount, DataType::Decimal, DataType::Note))
        return false;
    const std::string& theirs = bySecond ? comparison->secondText : comparison->value;
    return !theirs.empty() && !EqualsIgnoringCase(theirs, bySecond ? item.secondText : item.value);
}

}  // namespace

// There are four outcomes. Without an edit nothing happens; a failed check returns the refused
// column and keeps the edit; a change that is declined or cannot be stored reloads the old value;
// and a stored or deleted value reports a change and runs the triggers.
CommitResult EntryLine::CommitEntryLine(Messages messages) {
    if (!state_.edited || !state_.targetPosition.isKeyword()) {
        state_.newRowPending = false;
        return {};
    }
    // A missing owner skips the checks and falls through to the reload, because no correction of
    // the fields could make the row valid.
    const bool hasOwner = CheckOwner(kernel_, state_.targetPosition);
    if (hasOwner && !CheckEntryBeforeCommit(context(), records_, state_, messages))
        return {.accepted = false, .failedField = state_.columnOf(state_.active)};

    // Asked before the filed-return guard, which counts the return as changed once it lets a change through.
    const bool stored =
        hasOwner && !RefusesToEmpty(messages) && MayChangeValue() && StoreEntryValue(Marks::Drop);
    // Cleared before the reload as well as after a successful store, so neither path leaves the
    // line marked as edited.
    state_.edited = false;
    state_.newRowPending = false;
    if (!stored) {
        LoadEntryValue(state_.targetPosition);
        return {.reloaded = true};
    }
    state_.startedEmpty = false;
    state_.dittoSource.reset();

    // The triggers may move the selection, and with it the entry line.
    const EntryContext entered = context();
    // After a deletion the target has keyword index 0, so there is no keyword left to run triggers
    // for.
    if (entered.target.isKeyword())
        RunKeywordEntryTriggers(entered, records_, document_);
    return {.changed = true};
}

// True means that the change must not go on. It concerns only keywords that are never deleted, and
// only when the text to be stored is empty.
bool EntryLine::RefusesToEmpty(Messages messages) const {
    const tagKwDataIdx_s at = state_.targetPosition;
    if (!IsNeverDeleted(kernel_.dictionary()[at.kwIndex].number) ||
        !IsEmptyValue(StoredText(FieldId::Value), state_.valueField.format.type))
        return false;
    // The message says that the old value was kept, so it is posted only if there is one. A new
    // row left empty is refused silently.
    if (messages == Messages::Shown && kernel_.taxReturn().store.FindKwDataItem(at))
        kernel_.messenger().PostMessageText(kNameKept.in(kernel_.globals().language));
    return true;
}

// The plan is tested first, so a change that it forbids never reaches the filed-return guard.
bool EntryLine::MayChangeValue() const {
    return PlanAllowsChange(kernel_, state_.targetPosition, PlanRefusal::Explained) &&
           kernel_.taxReturn().store.ConfirmFiledReturnChange(state_.targetPosition.kwIndex);
}

// Gives the text in the form the store takes, which can differ from what the field shows. An
// overlong text replaces the field's own, and a non-empty code field is encoded as a free text or
// a listed code.
std::string EntryLine::StoredText(FieldId id) const {
    const EntryField& field = state_.field(id);
    const std::optional<std::string>& overlong =
        id == FieldId::Third ? state_.overlongThird : state_.overlongValue;
    // A third part that is switched off stores nothing, even if its field still holds text.
    if (id == FieldId::Third && !state_.thirdPartInUse)
        return {};
    if (overlong || field.empty() || field.format.type != DataType::Code)
        return overlong.value_or(field.text());
    const EnumerationTable& enumerations = kernel_.enumerations();
    const int kwIndex = state_.targetPosition.kwIndex;
    return state_.freeTextActive
               ? enumerations.BuildFreeTextValue(field.text(), kwIndex).value
               : enumerations.BuildCodedValue(field.text(), kwIndex, field.chosenCode).value;
}

// Marks::Drop is the path of an ordinary commit, which asks for confirmation. Marks::Keep is the
// path of a note being saved, which carries the existing marks over and asks nothing.
bool EntryLine::StoreEntryValue(Marks marks) {
    TaxReturn& taxReturn = kernel_.taxReturn();
    const tagKwDataIdx_s at = state_.targetPosition;
    const std::string text = StoredText(FieldId::Value);
    const std::string secondText = StoredText(FieldId::Third);
    // While a note is being saved, an empty value is still stored so that the note has something
    // to hang on. In an ordinary commit an empty value means deletion, with or without a note.
    const bool holdsNote = marks == Marks::Keep && state_.noteNumber != 0;
    if (IsEmptyValue(text, state_.valueField.format.type) && !holdsNote)
        return DeleteEntryValue();

    NewValue value{.value = text, .secondText = secondText, .noteNumber = state_.noteNumber};
    const KwDataItem* old = taxReturn.store.FindKwDataItem(at);
    if (marks == Marks::Keep && old) {
        // An accepted value stays accepted when only its note changes; any other origin becomes
        // Entered.
        value.origin = old->origin == Origin::Accepted ? Origin::Accepted : Origin::Entered;
        value.exclamationMark = old->exclamationMark;
        value.queryMark = old->queryMark;
    } else if (marks == Marks::Drop) {
        // Set before ConfirmValue, which does not ask about a zero on a statement line that bears
        // this mark.
        value.exclamationMark =
            isStatementLine() &&
            document_.IsGifiTotalCode(TextToInt(secondText), GifiScheduleOf(GetEntryGroupCode()));
        if (!ConfirmValue(value, old))
            return false;
    }
    return PutValue(at, value);
}

bool EntryLine::isStatementLine() const {
    return targetKeyword() == kw::GifiItem && IsBusiness(kernel_.globals().returnType);
}

// Puts the questions that apply one after another, and the first one declined stops the store. It
// changes nothing itself.
bool EntryLine::ConfirmValue(const NewValue& value, const KwDataItem* old) const {
    const auto confirm = [this](int string) {
        return kernel_.messenger().prompts().AskOkCancel(kernel_.messenger().LoadString(string));
    };
    const TaxReturn& taxReturn = kernel_.taxReturn();
    const int code =
        GetItemCodeByDef(value.value, value.secondText, kernel_.dictionary()[state_.targetPosition.kwIndex]);
    // Code 0 stands for no code, and then no section values can be at stake.
    if (code != 0 && WouldCodeDropSectionValues(taxReturn, state_.targetPosition, code) &&
        !confirm(kStringDropsValues))
        return false;
    // Asked only when the role changes to code 1. Storing a 1 over an existing 1 passes without a
    // question.
    if (taxReturn.returnType() == ReturnType::T1 && targetKeyword() == kw::Role && code == 1 &&
        !(old && old->integer() == 1))
        return confirm(kStringBecomeHead);
    // A zero on a statement line needs confirmation, unless it belongs to a total code. All other
    // lines pass here.
    return !isStatementLine() || value.exclamationMark || TextToInt(value.value) != 0 ||
           confirm(kStringStoreZero);
}

// The address is taken by value because a new linked row is given its occurrence here. False means
// that nothing was stored for the row.
bool EntryLine::PutValue(tagKwDataIdx_s at, const NewValue& value) {
    TaxReturn& taxReturn = kernel_.taxReturn();
    KWT& store = taxReturn.store;
    const KeywordDefinition& keyword = kernel_.dictionary()[at.kwIndex];
    // The owner must exist before the row that hangs under it is stored.
    if (keyword.isLinked() && !CarryOwnerOver(records_, taxReturn, at))
        return false;
    // Occurrence 0 marks a linked row that has no place yet. It goes after the last one: with a
    // highest occurrence of 3, it becomes 4.
    if (keyword.isLinked() && at.occurrence == 0)
        at.occurrence = GetMaxGroupOccurrence(store, at.kwIndex) + 1;

    const KwDataItem* item =
        store.FindKwDataItem(at) ? store.ReplaceKwDataItem(at, value) : store.InsertKwDataItem(at, value);
    // Neither the replacement nor the insertion gave an item, so the link and the target position
    // are left alone.
    if (!item) {
        kernel_.messenger().ShowMessageById(static_cast<int>(NewEntryRefusal::NoRoom));
        return false;
    }
    // The link learns its occurrence only once the row is really in the store.
    if (keyword.isLinked())
        store.links().SetKwLinkOccurrence(at.linkId, at.occurrence);
    // A value that starts a repeating group or owns linked rows can decide which other values of
    // its section apply, so those that no longer do are dropped now.
    if (keyword.inGroup() &&
        (keyword.ownsLinkedRows || kernel_.dictionary().IsRepeatingGroupStart(at.kwIndex)))
        DropInapplicableSectionValues(taxReturn, item->address());
    AlignWithComparison(*item);
    // Read after the alignment, which may have renumbered the item; an address taken earlier could
    // point to another row.
    state_.targetPosition = item->address();
    return true;
}

// Renumbers the item where it stands.
void EntryLine::AlignWithComparison(const KwDataItem& item) {
    // Three cases are aligned: a keyword outside groups that has a subtype, a group value that
    // differs from its comparison value, and a keyed keyword inside a group. Only the second can
    // move the whole group occurrence.
    TaxReturn& taxReturn = kernel_.taxReturn();
    const KeywordDefinition& keyword = kernel_.dictionary()[item.kwIndex];
    if (!keyword.inGroup()) {
        if (kernel_.dictionary().HasKeywordSubType(item.kwIndex))
            AlignRhsOccurrences(taxReturn.store, item.kwIndex, item.occurrence);
    } else if (DiffersFromComparison(taxReturn.store, item)) {
        // Noted before sorting, because item.occurrence may change under it. If occurrence 2 was
        // open and becomes 4, the group is opened again as 4 and the user stays in the same
        // instance.
        const OpenGroupInstance open = navigation_.openGroup();
        const bool wasOpen = open.groupId == keyword.groupId && open.occurrence == item.occurrence;
        SortAndRenumberGroupOccurrences(taxReturn, item.kwIndex, item.occurrence);
        navigation_.ResetSubFieldCursor();
        if (wasOpen)
            navigation_.SetOpenGroupInstance(open.groupId, item.occurrence, open.linkId);
    } else if (keyword.keyed) {
        AlignRhsLines(taxReturn, item.kwIndex, item.occurrence);
    }
}

bool EntryLine::DeleteEntryValue() {
    TaxReturn& taxReturn = kernel_.taxReturn();
    const tagKwDataIdx_s at = state_.targetPosition;
    // Permission is settled before the store is touched, and a refusal by the store itself also
    // ends here with the fields intact.
    if (!CanDeleteKeywordValue(kernel_, at) || taxReturn.store.DeleteKwDataLine(at) == Deletion::Refused)
        return false;

    // Must be read before the next line clears the target, since the answer depends on the
    // target's keyword.
    const bool wasStatementLine = isStatementLine();
    // The occurrence is kept while the keyword is cleared, so the line no longer stands for a
    // stored value. The steps below use the copy in at.
    state_.targetPosition = InitKwDataIdx(0, at.occurrence);
    state_.valueField.Clear();
    state_.thirdField.Clear();
    if (wasStatementLine)
        document_.StatementChanged();
    if (kernel_.dictionary()[at.kwIndex].keyed)
        AlignRhsLines(taxReturn, at.kwIndex, at.occurrence);
    return true;
}

bool EntryLine::isNoteKeyword() const {
    return state_.valueField.format.type == DataType::Note;
}

// A note keyword holds the note's number as its value; other keywords carry it beside the value.
// Zero means no note in both cases.
int EntryLine::entryNoteNumber() const {
    return isNoteKeyword() ? TextToInt(GetEntryValueText()) : state_.noteNumber;
}

// Empty when no keyword is targeted or the entry has no note, so SaveEntryNote and RemoveEntryNote
// also use it to ask whether a note exists.
std::optional<EntryNoteRef> EntryLine::GetEntryNoteRef() const {
    if (!state_.targetPosition.isKeyword() || entryNoteNumber() == 0)
        return std::nullopt;
    return EntryNoteRef{entryNoteNumber(),
                        GetParaRecordType(kernel_.dictionary()[state_.targetPosition.kwIndex].rowClass)};
}

// A new note's number is only proposed: the value takes it when the note is saved.
std::optional<EntryNoteParams> EntryLine::GetEntryNoteParams() {
    if (!state_.targetPosition.isKeyword())
        return std::nullopt;
    const KeywordDefinition& keyword = kernel_.dictionary()[state_.targetPosition.kwIndex];
    int number = entryNoteNumber();
    if (number == 0) {
        number = kernel_.notes().GetFreeNoteNumber(keyword);
        // Numbers for attached notes end at kLastAttachedNote; a note keyword is not bound by that
        // limit.
        if (!isNoteKeyword() && number > kLastAttachedNote) {
            kernel_.messenger().ShowMessageText(kTooManyNotes.in(kernel_.globals().language));
            return std::nullopt;
        }
        // A new note will change the value, so permission is asked before the user starts writing.
        // Opening an existing note needs none.
        if (!MayChangeValue())
            return std::nullopt;
    }
    // A proposed number has no text yet, so the note is created if absent. Failure here is
    // reported as no parameters.
    const std::optional<std::string> text =
        kernel_.notes().LoadText(NoteOf(keyword, number), CParaAccess::IfAbsent::Create);
    if (!text)
        return std::nullopt;
    // A note keyword brings its own width and enumeration, while an attached note uses the fixed
    // ones.
    return isNoteKeyword() ? EntryNoteParams{*text, number, keyword.limits.width, keyword.enumeration}
                           : EntryNoteParams{*text, number, kAttachedNoteWidth, kAttachedNoteKind};
}

// Saving an empty text removes the note, and succeeds at once if there was none. Otherwise the
// order is to check the typed entry, settle the number and permissions, store the text, and then
// store the value that refers to it.
bool EntryLine::SaveEntryNote(std::string_view text) {
    if (text.empty())
        return !GetEntryNoteRef() || RemoveEntryNote();
    // The value is stored again with its note, so what has been typed must pass first.
    if (state_.edited && !isNoteKeyword() &&
        !CheckEntryBeforeCommit(context(), records_, state_, Messages::Shown))
        return false;
    // This also loads the note. StoreText below is given no number, so it relies on that load
    // having come first.
    const std::optional<EntryNoteParams> note = GetEntryNoteParams();
    if (!note || !CheckOwner(kernel_, state_.targetPosition) || !MayChangeValue())
        return false;

    const CParaAccess::Stored stored = kernel_.notes().StoreText(text, note->width);
    if (stored == CParaAccess::Stored::Failed)
        return false;
    // A shortened note still counts as stored: the user is told, and the save goes on.
    if (stored == CParaAccess::Stored::Cut)
        kernel_.messenger().ShowMessageText(kNoteCut.in(kernel_.globals().language));
    if (isNoteKeyword()) {
        // Cleared because StoredText would otherwise prefer the old overlong text to the title set
        // on the next line.
        state_.overlongValue.reset();
        state_.valueField.SetTextCut(kernel_.notes().GetTitle(
            NoteOf(kernel_.dictionary()[state_.targetPosition.kwIndex], note->noteNumber), 50));
    } else {
        // Set before StoreEntryValue, which copies the number into the new value and uses it to
        // keep an empty value from being deleted.
        state_.noteNumber = note->noteNumber;
    }
    state_.newRowPending = false;
    state_.edited = false;
    // What was typed is stored together with the note, so the edit flags above are already cleared
    // and no second commit is needed.
    return StoreEntryValue(Marks::Keep);
}

bool EntryLine::RemoveEntryNote() {
    // Fails when there is no note to remove; SaveEntryNote treats that case as success before it
    // calls here.
    if (!GetEntryNoteRef() || !MayChangeValue())
        return false;
    // A note keyword's value is nothing but its note.
    if (isNoteKeyword())
        return DeleteEntryValue();

    // The value itself stays in the store and only its note is released. The line's own number is
    // then cleared, so that a later commit does not attach the old note again.
    if (KwDataItem* item = kernel_.taxReturn().store.FindKwDataItem(state_.targetPosition))
        kernel_.taxReturn().store.ReleaseItemNote(*item);
    state_.noteNumber = 0;
    return true;
}

}  // namespace korvan
