// Ending a field, committing, cancelling and deleting a row, and starting a new one.
#include "editor/document/ckw_doc.h"
#include "editor/navigation/value_deletion.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/strings.h"
#include "records/client/scoped_flag.h"
#include "records/groups/group_sorting.h"

namespace korvan {
namespace {

// Moves typed text into the return in two stages: FieldEnd hands the editor's text to the entry
// line, and SaveRowChanges commits the entry line to the store. FieldTransition joins the two and
// says where to go next. After a commit FollowCommit rebuilds the rows and brings selection and
// entry line back together. Commands that start, copy or choose an entry build on these steps. The
// flags endingField_ and committing_ keep a stage from being entered again while it runs.
constexpr std::size_t kLongestFieldText = 255;
constexpr int kSlipKind = 12461;

// A code that stands for a keyword of its own.
struct Redirection {
    int keyword;
    int code;
    int target;
    int firstYear = 0;
};

// Keyword and code must both match: code 7 leads to 13814 under keyword 14187 but to 16136 under
// 11028. A firstYear of 0 admits all years, whereas code 38 of the first rule is redirected from
// 2016 on and not in a 2015 return.
constexpr Redirection kRedirections[] = {
    {.keyword = kSlipKind, .code = 38, .target = 15963, .firstYear = 2016},
    {.keyword = 12002, .code = 6, .target = 14187},
    {.keyword = 14187, .code = 7, .target = 13814},
    {.keyword = 11028, .code = 7, .target = 16136},
    {.keyword = 11028, .code = 8, .target = 16419},
};

// The name of the keyword that is to be entered instead of this text.
std::optional<std::string> RedirectionOf(const TaxReturn& taxReturn, int kwIndex, std::string_view text) {
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    const int keyword = dictionary[kwIndex].number;
    if (keyword == kSlipKind && NamesEmploymentSlip(text))
        return "T4";
    for (const Redirection& rule : kRedirections) {
        // A target that this dictionary lacks disables its rule, and the text is then refused like
        // any other.
        const std::optional<int> target = dictionary.FindKeywordIndex(rule.target);
        if (rule.keyword == keyword && target && taxReturn.taxYear() >= rule.firstYear &&
            taxReturn.enumerations().EnumTextToCode(text, kwIndex) == rule.code)
            return dictionary.GetKeywordName(*target);
    }
    return std::nullopt;
}

// Place 1 is the one choice for a business. Places 2 and 3 serve the remaining return types and
// are passed on as 1 and 2; the others need a T1. Combinations not listed do nothing.
void RunLinkedImport(LinkedImports& imports, ReturnType type, const LinkedImportChoice& choice) {
    const bool individual = type == ReturnType::T1;
    const int occurrence = choice.occurrence;
    if (IsBusiness(type)) {
        if (choice.place == 1)
            imports.ImportRelatedPartyT2(occurrence);
    } else if (choice.place == 2 || choice.place == 3) {
        imports.ImportT1Adjustment(occurrence, choice.place - 1);
    } else if (individual) {
        switch (choice.place) {
        case 1: imports.ImportRelatedPartyT1(occurrence); break;
        case 4: imports.ImportRc65(occurrence); break;
        case 5: imports.ImportOtherDependant(occurrence); break;
        case 6: imports.ImportDisabilityCertificate(occurrence); break;
        }
    }
}

Messages MessagesIf(bool interactive) {
    return interactive ? Messages::Shown : Messages::Silent;
}

}  // namespace

// True means that nothing is left in the editor to take over, either because nothing was typed or
// because the entry line accepted it. A nested call gets false.
bool CCkwDoc::FieldEnd(bool interactive) {
    if (endingField_)
        return false;
    if (!isLoaded() || !view_->IsEditorModified())
        return true;

    const EditorText typed = view_->GetEditorText();
    // Longer text is cut, not refused: of 300 characters the first 255 are offered.
    const std::string_view text = Substring(typed.text, 0, kLongestFieldText);
    // The flag lives as long as this if statement and is down again before the refusal is handled
    // below.
    if (const ScopedFlag ending(endingField_);
        entryLine().EndEntryField(text, typed.chosenCode, MessagesIf(interactive))) {
        view_->ClearEditorModified();
        return true;
    }
    // The row is cancelled before the other keyword is requested, so the refused text does not
    // linger in it. The answer is still false, since this field did not take the text.
    if (const auto other = RedirectionOf(taxReturn(), GetActiveKwDataIdx().kwIndex, text)) {
        RowChangesCancel();
        view_->PostNewKeyword(*other);
    } else {
        ShowEditorAfterRefusal();
    }
    return false;
}

// A code list comes back as a combo box; other controls return as they were.
void CCkwDoc::ShowEditorAfterRefusal() {
    const EntryControlKind kind = activeControlKind();
    view_->ShowFieldEditor(kind == EntryControlKind::CodeList ? EntryControlKind::CodeCombo : kind);
}

// So that no field end can take it for another row's or another client's.
void CCkwDoc::DropTypedText() {
    view_->ClearEditorModified();
    if (view_->IsEditorModified())  // a code list with a chosen line counts as modified while it is open
        view_->ShowFieldEditor(EntryControlKind::CodeList);
}

// An empty result means that something was refused and the user stays put. Otherwise fieldEnded is
// set, and rowFinished is added once no further column of this row is due.
Transition CCkwDoc::FieldTransition() {
    if (!isLoaded())
        return {};
    EntryLine& entry = entryLine();
    entry.ClearEnumFilterLocation();
    // Read before the commit, which can move the selection; it serves as the fallback when the
    // commit stores nothing new.
    tagKwDataIdx_s position = GetActiveKwDataIdx();
    if (!FieldEnd(true))
        return {};

    if (entry.IsSecondFieldPendingUnedited() || entry.IsSecondFieldFilledAfterEdit()) {
        ActivateColumn(2);
        return {.fieldEnded = true};
    }
    if (const std::optional<int> column = entry.GetNextEntryColumn()) {
        // Compared before ActivateColumn, while activeColumn_ is still the column being left. From
        // column 1 to 2 the user stays on the row; from 2 back to 1 the row counts as finished,
        // unless a coded third part is missing.
        const bool staysOnRow = *column > activeColumn_ || entry.IsCodedThirdPartMissing();
        ActivateColumn(*column);
        if (staysOnRow)
            return {.fieldEnded = true};
    } else {
        const RowSave saved = SaveRowChanges(true);
        if (!saved)
            return {};
        position = saved.stored.value_or(position);
    }
    return {.fieldEnded = true, .rowFinished = true, .rowToGo = RowOfMissingSelector(position)};
}

// A value may be entered before the one that selects it: its group's first keyword, or its owner.
std::optional<int> CCkwDoc::RowOfMissingSelector(const tagKwDataIdx_s& position) {
    const KeywordDictionary& dictionary = kernel_.dictionary();
    const KeywordDefinition& keyword = dictionary[position.kwIndex];
    if (!keyword.inGroup())
        return std::nullopt;

    const int first = dictionary.GetKeywordGroupStart(position.kwIndex);
    // A linked value looks for its owner. Another grouped value looks for the group's first
    // keyword in its own occurrence, so a value in occurrence 2 asks for the first keyword of
    // occurrence 2. An optional key is not asked for.
    std::optional<tagKwDataIdx_s> selector;
    if (keyword.isLinked())
        selector = taxReturn().owner(position.linkId);
    else if (first != position.kwIndex && dictionary[first].kind != KeywordKind::OptionalKey)
        selector = InitKwDataIdx(first, position.occurrence);
    if (!selector || taxReturn().store.FindKwDataItem(*selector))
        return std::nullopt;

    // Points the code filter at the value already entered; the next FieldTransition clears it
    // again.
    if (!keyword.isLinked())
        entryLine().SetEnumFilterLocation(position);
    return KwDataIdxToKwNo(*selector, RowSearch::Forward);
}

// Accepted without a change is an ordinary success, also when no return is loaded. A call during
// another commit is refused.
RowSave CCkwDoc::SaveRowChanges(bool interactive) {
    if (!isLoaded())
        return {.accepted = true};
    if (committing_ || !FieldEnd(interactive))
        return {};

    // Held to the end of the method, so a call that comes back here while FollowCommit updates the
    // view is refused.
    const ScopedFlag committing(committing_);
    const CommitResult commit = entryLine().CommitEntryLine(MessagesIf(interactive));
    const tagKwDataIdx_s stored = entryLine().GetEntryTargetPosition();
    if (!commit.accepted) {
        // The cursor moves to the column that failed, except when the name failed or the entry
        // line has no target; then just the view is refreshed.
        if (stored.isKeyword() && commit.failedField != EntryColumn::Name) {
            activeColumn_ = static_cast<int>(commit.failedField);
            entryLine().SelectEntryField(activeColumn_);
            ShowEditorAfterRefusal();
        }
        UpdateAllViewsKw();
        return {};
    }
    if (commit.changed) {
        FollowCommit(stored);
        view_->CloseWarningsWindow();
        // The position stays empty when the commit removed its own row, and FieldTransition then
        // falls back on the one it had.
        return {.accepted = true,
                .changed = true,
                .stored = stored.isKeyword() ? std::optional(stored) : std::nullopt};
    }
    if (commit.reloaded) {
        Update();
        ActivateColumn(activeColumn_);
    }
    return {.accepted = true};
}

// A commit can add rows, renumber occurrences or remove its own row. The selection and the entry line
// follow, so that whatever is typed next lands where it is shown.
void CCkwDoc::FollowCommit(const tagKwDataIdx_s& stored) {
    tagKwDataIdx_s position = stored;
    RowScroll scroll = RowScroll::IfNeeded;
    if (!stored.isKeyword()) {
        // The commit removed its row. The table is still the old one here, so the neighbour is
        // read before Update: after row 5 it is row 4, and row 1 has none above and uses itself.
        position = rows_.at(activeRow_ > 1 ? activeRow_ - 1 : activeRow_).value_or(tagKwDataIdx_s{});
    } else if (kernel_.dictionary().IsRepeatingGroupStart(stored.kwIndex) ||
               kernel_.dictionary()[stored.kwIndex].ownsLinkedRows) {
        if (OpenGroupOf(stored))
            scroll = RowScroll::IntoPlace;
    }
    Update();
    activeRow_ = KwDataIdxToKwNo(position, RowSearch::Forward);

    const tagKwDataIdx_s active = GetActiveKwDataIdx();
    // An entry line that already stands on the active row is left as it is; opening it again is
    // needed only when the two have parted.
    if (entryLine().GetEntryPosition() == active && entryLine().GetEntryTargetPosition() == active)
        UpdateAllViewsKw(scroll);
    else
        OpenActiveRow(activeColumn_, scroll);
}

void CCkwDoc::RowChangesCancel() {
    if (!isLoaded())
        return;
    DropTypedText();
    entryLine().CancelEntryChanges();
    OpenActiveRow(activeColumn_);
}

void CCkwDoc::DeleteCurrentRow() {
    if (!isLoaded())
        return;
    DropTypedText();
    const bool wasJustAdded = entryLine().CancelEntryChanges();
    // Cancelling a row that was just added is the whole deletion. The || stops there, so
    // DeleteValueAtPosition does not run on whatever row is active next.
    if (wasJustAdded || DeleteValueAtPosition(kernel_, navigation(), *this, GetActiveKwDataIdx()))
        view_->RefreshWarningsWindow();
    else
        OpenActiveRow(activeColumn_);
}

// Copies within the line where the entry line can; otherwise it commits and starts a new
// occurrence that takes the current one as its source.
DittoResult CCkwDoc::Ditto() {
    if (!isLoaded())
        return {};
    if (entryLine().CanDittoInLine())
        return {.done = true, .text = entryLine().FillFromDittoSource()};
    if (!SaveRowChanges(true))
        return {};

    // Looked up after the commit, which may have renumbered the occurrences.
    const tagKwDataIdx_s source = DittoGroupStart(taxReturn().store, GetActiveKwDataIdx());
    const std::optional<tagKwDataIdx_s> added = entryLine().StartNewOccurrenceFrom(source);
    if (!added) {
        OpenActiveRow(activeColumn_);
        return {};
    }
    ShowNewEntry(*added, RowScroll::IntoPlace);
    entryLine().SetDittoSource(source);
    return {.done = true};
}

NewKeywordResult CCkwDoc::NewKwString(std::string_view name) {
    if (!isLoaded() || !SaveRowChanges(true))
        return NewKeywordResult::Refused;
    const NewEntry entry = entryLine().OpenNewKeywordEntry(name);
    // A keyword that is already entered is no failure: its position is shown and the caller learns
    // that nothing new was opened.
    if (!entry && entry.refusal != NewEntryRefusal::AlreadyEntered) {
        OpenActiveRow(activeColumn_);
        return NewKeywordResult::Refused;
    }
    const bool inGroup = kernel_.dictionary()[entry.position.kwIndex].inGroup();
    ShowNewEntry(entry.position, inGroup ? RowScroll::WithinGroup : RowScroll::IntoPlace);
    return entry ? NewKeywordResult::Opened : NewKeywordResult::ShowsExisting;
}

// Typed text goes first, because revealing the position changes which row is active and the text
// belongs to the old one.
void CCkwDoc::ShowNewEntry(const tagKwDataIdx_s& position, RowScroll scroll) {
    DropTypedText();
    activeRow_ = RevealKwDataIdx(position, RowSearch::Backward);
    OpenActiveRow(1, scroll);
}

// Free text is tested first and leaves the editor untouched. The two imports drop the typed text
// before they run, so it is not entered afterwards as a value.
CodeChoiceAction CCkwDoc::PostEnumUITransition() {
    if (!isLoaded() || !view_->IsEditorModified())
        return CodeChoiceAction::None;
    const std::string text = view_->GetEditorText().text;
    if (entryLine().IsFreeTextChoice(text))
        return CodeChoiceAction::TypeFreeText;

    if (features.statements && entryLine().IsGifiImportChoice(text)) {
        DropTypedText();
        features.statements->ImportGifiIntoKeywords();
        return CodeChoiceAction::GifiImport;
    }
    if (!features.linkedImports)
        return CodeChoiceAction::None;
    const std::optional<LinkedImportChoice> choice = entryLine().RunLinkedImportChoice(text);
    if (!choice)
        return CodeChoiceAction::None;
    DropTypedText();
    // The choice is already in the entry line, so rows and selection catch up before the import
    // starts to work on the return.
    FollowCommit(entryLine().GetEntryTargetPosition());
    RunLinkedImport(*features.linkedImports, taxReturn().returnType(), *choice);
    return CodeChoiceAction::LinkedImport;
}

bool CCkwDoc::ParaSave(std::string_view text) {
    return isLoaded() && FollowNoteChange(entryLine().SaveEntryNote(text));
}

bool CCkwDoc::ParaRemove() {
    return isLoaded() && FollowNoteChange(entryLine().RemoveEntryNote());
}

// A stored note may alter the rows like a commit and is followed the same way. On failure the rows
// are rebuilt without moving the entry line.
bool CCkwDoc::FollowNoteChange(bool stored) {
    if (stored)
        FollowCommit(entryLine().GetEntryTargetPosition());
    else
        Update();
    return stored;
}

}  // namespace korvan
