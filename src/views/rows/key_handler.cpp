/*
 * Translates key presses into calls on the document, the view, the field entry and the row
 * actions. A key from the view enters through OnKeyPress, which splits it into typed characters
 * for OnChar and other keys for OnKeyDown. An in-place editor hands its keys to HandleEditorKey
 * and HandleEditorCharacter, which first settle what becomes of the field and then share the same
 * two methods. The class keeps no state of its own beyond references to its targets, which must
 * outlive it.
 */
#include "views/rows/key_handler.h"

#include <QKeyEvent>

#include "editor/document/ckw_doc.h"
#include "kernel/store/values.h"
#include "kernel/text/strings.h"
#include "views/editors/field_editors.h"
#include "views/editors/field_entry.h"
#include "views/rows/keyword_lookup.h"
#include "views/rows/msg_tip.h"
#include "views/rows/row_actions.h"
#include "views/rows/row_view.h"

namespace korvan {
namespace {

bool HasControl(const QKeyEvent& event) {
    return event.modifiers() & Qt::ControlModifier;
}

// Qt reports Shift+Tab as Key_Backtab, so that key counts as shifted whatever its modifiers say.
bool HasShift(const QKeyEvent& event) {
    return event.modifiers() & Qt::ShiftModifier || event.key() == Qt::Key_Backtab;
}

}  // namespace

bool KeyHandler::OnKeyPress(const QKeyEvent& event) {
    OnKeyActivity();
    if (!to_.doc.isLoaded())
        return false;
    // A typed character is not tried as a key afterwards: when OnChar has no use for it, the
    // answer is false.
    const std::optional<char> character = TypedCharacter(event);
    return character ? OnChar(*character) : OnKeyDown(event);
}

bool KeyHandler::OnKeyDown(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (HasControl(event))
            return false;
        const Step step = HasShift(event) ? Step::Back : Step::Forward;
        // Tab goes on to a neighbouring row when the column cannot change. Left and Right below
        // ignore that result and ask for no other row.
        if (!to_.doc.ChangeColNext(step))
            to_.view.SelectNextRow(step);
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2: OpenOrMoveOn(event); break;
    case Qt::Key_Backspace:
        // Without Control the key does nothing but still counts as handled, as does Home below.
        if (HasControl(event))
            to_.doc.DeleteCurrentRow();
        break;
    case Qt::Key_Escape: to_.doc.RowChangesCancel(); break;
    case Qt::Key_Home:
        if (HasControl(event))
            to_.view.SelectRow(0);
        break;
    case Qt::Key_Left: to_.doc.ChangeColNext(Step::Back); break;
    case Qt::Key_Right: to_.doc.ChangeColNext(Step::Forward); break;
    case Qt::Key_F5:
        to_.actions.Mark(event.modifiers() & Qt::AltModifier ? MarkCommand::ClearAll : MarkCommand::Range);
        break;
    case Qt::Key_F6:
        to_.actions.ToggleExpansionHere(HasShift(event) ? ExpansionMode::Collapse : ExpansionMode::Toggle);
        break;
    case Qt::Key_F11: to_.lookup.OpenKeywordNameDialog(); break;
    default: return to_.view.HandleNavigationKey(event.key(), event.modifiers());
    }
    return true;
}

void KeyHandler::OpenOrMoveOn(const QKeyEvent& event) {
    // OnEditField is tried only without Control and Shift, and its true ends the matter. Otherwise
    // a topic header is toggled, and the key on another row goes to the view's navigation.
    if (HasControl(event) || HasShift(event) || to_.entry.OnEditField())
        return;
    if (to_.doc.GetCurrentFieldType() == DataType::TopicHeader)
        to_.actions.ToggleExpansionHere(ExpansionMode::Toggle);
    else
        to_.view.HandleNavigationKey(event.key(), event.modifiers());
}

// The order of the tests matters only where they overlap, as the first match wins. A letter opens
// the name dialog with itself as the start; the view passed there points at this parameter and is
// valid only during the call.
bool KeyHandler::OnChar(char character) {
    if (character == ' ')
        to_.entry.OnEditField();
    else if (IsDittoCharacter(character))
        to_.entry.Ditto();
    else if (character == '=')
        to_.actions.ToggleEqualsMark();
    else if (character == '?')
        to_.actions.ToggleQuestionMark();
    else if (IsLetter(character))
        to_.lookup.OpenKeywordNameDialog({&character, 1});
    else
        return false;
    return true;
}

void KeyHandler::OnKeyActivity() {
    to_.tip.Hide();
}

void KeyHandler::OnRefusedKey() {
    to_.doc.kernel().host().application->Beep();
}

// Return, Enter and F2 finish the open field here instead of going to OnKeyDown, which would ask
// for the field to be opened again. With Control or Shift the entry stays on its row.
void KeyHandler::HandleEditorKey(const QKeyEvent& event) {
    if (!IsOneOf<int>(event.key(), Qt::Key_Return, Qt::Key_Enter, Qt::Key_F2)) {
        OnKeyDown(event);
        return;
    }
    // Browse is tried only while the text is unmodified; when it returns false, the field is
    // finished as usual.
    if (!to_.editors.IsEditorModified() && to_.entry.Browse())
        return;
    to_.entry.FinishField(HasControl(event) || HasShift(event) ? FieldEntry::AfterRow::Stay
                                                               : FieldEntry::AfterRow::MoveOn);
}

void KeyHandler::HandleEditorCharacter(char character) {
    // The caret is taken before the test for a modified text, so it works in either case. For
    // other characters a modified text must first pass FieldTransition, and the character is
    // dropped unless that finishes the row.
    if (character == '^')
        to_.actions.Mark(MarkCommand::CaretValues);
    else if (!to_.editors.IsEditorModified() || to_.doc.FieldTransition().rowFinished)
        OnChar(character);
}

void KeyHandler::OnPresetLetter(char letter) {
    to_.entry.InsertPreset(letter);
}

void KeyHandler::OnBrowse() {
    to_.entry.Browse();
}

void KeyHandler::OnCodeListSelEndOk() {
    to_.entry.OnCodeListSelEndOk();
}

void KeyHandler::OnCodeListSelEndCancel() {
    to_.editors.CloseCodeList();
}

}  // namespace korvan
