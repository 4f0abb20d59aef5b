/*
 * Carries out what the user does to enter, fill and leave a field. The document decides what comes
 * next, the editors hold the text being typed, and the dialogs supply longer choices. Dialogs run
 * while the view stays alive, so state is checked again after they return. Rows can shift when
 * something is stored, so a row that must be found again is remembered by its data position.
 */
#include "views/editors/field_entry.h"

#include "editor/document/ckw_doc.h"
#include "gifi/statement_keywords.h"
#include "kernel/store/tax_return.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/strings.h"
#include "platform/files.h"
#include "platform/utility.h"
#include "views/editors/field_editors.h"
#include "views/rows/view_dialogs.h"
#include "views/rows/view_features.h"

namespace korvan {
namespace {

using enum EntryControlKind;

constexpr int kMissingAttachmentString = 58819;
constexpr int kStatementNotes = 26912;
constexpr int kWideNoteWidth = 78;

// Where the setup keeps a text for each letter.
constexpr std::size_t kEnglishPresets = 1064;
constexpr std::size_t kFrenchPresets = 3912;
constexpr std::size_t kPresetLength = 40;

}  // namespace

bool FieldEntry::SelectRowAtColumn(int row, int column) {
    // The position is taken before saving because a row number may not survive it. If row 12 is
    // meant and saving adds a row above it, 12 names another entry, and looking up the position
    // gives 13.
    const std::optional<tagKwDataIdx_s> position = doc_.KwNoToKwDataIdx(row);
    if (!position)
        return false;
    // A move within the active row does not save it.
    if (row == doc_.GetActiveKwNo())
        return doc_.MoveToFieldOnCurrentRow(column);

    const RowSave saved = doc_.SaveRowChanges(true);
    if (!saved)
        return false;
    // Storing the row that is left can add or remove rows above the one that is meant.
    if (doc_.KwNoToKwDataIdx(row) != position)
        row = doc_.KwDataIdxToKwNo(*position, RowSearch::Forward);
    doc_.ChangeSelectionToKwNo(row, column);
    return true;
}

bool FieldEntry::OnEditField() {
    if (!doc_.isLoaded() || !doc_.entryLine().IsEntryKeywordRequired())
        return false;
    switch (doc_.GetCurrentFieldType()) {
    // ShowFieldEditor falls back to CodeList when the list has no lines, so an empty list counts
    // as not opened.
    case DataType::Code: editors_.ShowFieldEditor(CodeCombo); return editors_.isCodeListOpen();
    case DataType::Note: OpenParagraphEditor(); return true;
    // True means that the field has a dialog, even if the user cancelled it. Browse, in contrast,
    // passes on whether the dialog did its work.
    case DataType::Special: OpenCodeDialog(); return true;
    default: return false;
    }
}

bool FieldEntry::Browse() {
    if (editors_.kind() == OpenList)
        return OpenCodeDialog();
    return editors_.kind() == Attachment && BrowseForFile();
}

void FieldEntry::FinishField(AfterRow after) {
    const Transition transition = doc_.FieldTransition();
    if (transition.rowToGo) {
        // A row to go to takes precedence over a finished row. Its list or dialog opens only if
        // the row being left could be saved.
        if (SelectRowAtColumn(*transition.rowToGo, 1))
            OnEditField();
    } else if (transition.rowFinished && after == AfterRow::MoveOn) {
        doc_.ChangeSelectionNextKwNo(Step::Forward);
    }
}

void FieldEntry::OnCodeListSelEndOk() {
    // Free text swaps the list for a text editor in the same field. The two import actions leave
    // the field alone.
    switch (doc_.PostEnumUITransition()) {
    case CodeChoiceAction::None: FinishField(AfterRow::MoveOn); break;
    case CodeChoiceAction::TypeFreeText: editors_.ShowFieldEditor(Text); break;
    case CodeChoiceAction::GifiImport:
    case CodeChoiceAction::LinkedImport: break;
    }
}

void FieldEntry::Ditto() {
    // Closing first drops a line chosen in the list but not yet taken. The kind is then CodeList,
    // which the test below turns back into an open list, loaded after the document's ditto.
    editors_.CloseCodeList();
    const std::optional<std::string> text = doc_.Ditto().text;
    if (!text)
        return;
    if (editors_.kind() == CodeList)
        editors_.ShowFieldEditor(CodeCombo);
    else if (!IsOneOf(editors_.kind(), DayMonth, MonthYear))
        editors_.Replace({*text});
}

void FieldEntry::InsertPreset(char letter) {
    CRoamEdit* edit = editors_.activeEdit();
    if (!edit)
        return;
    const std::size_t presets = doc_.client().language == Language::French ? kFrenchPresets : kEnglishPresets;
    // Slots lie 41 apart, one more than the length read. In French, "c" gives 3912 + 41 * 2 =
    // 3994. The letter must be A to Z in either case, as the offset is unsigned.
    const std::size_t offset = presets + (kPresetLength + 1) * (ToUpper(letter) - 'A');
    const std::string preset = doc_.kernel().setup().ReadText(offset, kPresetLength).value_or("");

    // The start is noted before inserting, which replaces a selection and moves the cursor. From
    // position 5, a preset of 8 characters ends at 13, and those 8 are then selected, so that
    // typing replaces them. Masked fields get no selection.
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    edit->Insert(TrimTrailingBlanks(preset));
    if (!FindInputMask(editors_.kind()))
        edit->setSelection(start, edit->cursorPosition() - start);
    doc_.kernel().host().application->SetStatusText({});
}

bool FieldEntry::MayChange() const {
    return doc_.taxReturn().store.ConfirmFiledReturnChange(doc_.entryLine().GetEntryKeywordIndex());
}

bool FieldEntry::OpenCodeDialog() {
    // The tree is the whole of the key's work: the caret goes back to where it was, and does not move on. It
    // asks the filed-return guard itself once the preparer has changed an item, so that looking changes
    // nothing.
    if (features_.statements && isStatementItem()) {
        EditStatementItems();
        return true;
    }
    // The guard comes before the dialog, so that a refusal does not cost the user a choice already
    // made.
    if (!MayChange())
        return false;
    const std::optional<EditorText> choice = dialogs_.ChooseCode(doc_.LoadHugeEnumTree());
    // The kind is tested again because the active editor may have changed while the dialog was up;
    // the choice must not land in another kind of field.
    if (!choice || editors_.kind() != OpenList)
        return false;
    editors_.Replace(*choice);
    // The code goes to the entry line as well as the editor, so the two agree.
    doc_.entryLine().SetActiveFieldEnumEntry(choice->chosenCode);
    return true;
}

bool FieldEntry::isStatementItem() const {
    return IsBusiness(doc_.taxReturn().returnType()) &&
           doc_.kernel().dictionary()[doc_.entryLine().GetEntryKeywordIndex()].enumeration == kGifiCodeList;
}

void FieldEntry::EditStatementItems() {
    // The position is kept because editing the items can change the row numbers; afterwards it is
    // turned back into a row and selected in the same column.
    const tagKwDataIdx_s position = doc_.entryLine().GetEntryPosition();
    // Text typed before the tree opened no longer counts as a change.
    editors_.ClearEditorModified();
    features_.statements->EditStatementItems();
    doc_.ChangeSelectionToKwNo(doc_.KwDataIdxToKwNo(position, RowSearch::Forward), doc_.GetActiveCol(),
                               RowScroll::IntoPlace);
}

bool FieldEntry::BrowseForFile() {
    // With unsaved typing in the field the file dialog does not open, and Browse returns false.
    if (editors_.IsEditorModified() || !MayChange())
        return false;
    const std::optional<std::string> path = dialogs_.ChooseFile(editors_.GetEditorText().text);
    if (!path || editors_.kind() != Attachment)
        return false;
    editors_.Replace({*path});
    return true;
}

void FieldEntry::OpenParagraphEditor() {
    const std::optional<EntryNoteParams> note = doc_.GetParaParams();
    // A second call while an editor is running does nothing, so paragraph_ refers to one editor at
    // a time.
    if (!note || paragraph_)
        return;
    const TaxReturn& taxReturn = doc_.taxReturn();
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    const int kwIndex = doc_.entryLine().GetEntryKeywordIndex();
    const bool statementNotes = dictionary[kwIndex].number == kStatementNotes &&
                                IsBusiness(taxReturn.returnType()) && taxReturn.taxYear() >= 2004;

    const std::unique_ptr<ParagraphEditor> editor = dialogs_.MakeParagraphEditor({
        .title = dictionary.GetKeywordName(kwIndex) + kColon.in(taxReturn.language()) +
                 dictionary.ReadKeywordDescription(kwIndex, doc_.entryLine().GetEntryGroupCode()),
        .text = note->text,
        .width = note->width,
        .mostLines = note->kind,
        .wide = statementNotes || note->width == kWideNoteWidth,
    });
    // The pointer is set just for the length of Run, which lets TakeChangedParagraph collect
    // unsaved text from outside. It is cleared before the editor is destroyed at the end of this
    // method.
    paragraph_ = editor.get();
    const bool accepted = editor->Run();
    paragraph_ = nullptr;
    // Text is saved only if the editor was accepted and its text had changed.
    if (const std::optional<std::string> text = editor->TakeChangedText(); accepted && text)
        doc_.ParaSave(*text);
}

std::optional<std::string> FieldEntry::TakeChangedParagraph() {
    return paragraph_ ? paragraph_->TakeChangedText() : std::nullopt;
}

void FieldEntry::OpenAttachment() {
    // The path comes from the stored row and not from the editor, so typing that has not been
    // saved is not considered.
    const std::optional<RawRowData> stored = doc_.GetRawRowData(doc_.GetActiveKwDataIdx());
    if (!stored || stored->value.empty())
        return;
    const EditorKernel& kernel = doc_.kernel();
    const std::filesystem::path file = MakeAttachmentPath(doc_.taxReturn(), stored->value);
    // A missing file is reported with its full path; a file that exists but cannot be opened gives
    // just a beep.
    if (!FileExists(file))
        kernel.messenger().ShowMessageText(kernel.messenger().LoadString(kMissingAttachmentString) + '\n' +
                                           PathText(file));
    else if (!kernel.host().utility->OpenFileInAssociatedApp(file))
        kernel.host().application->Beep();
}

}  // namespace korvan
