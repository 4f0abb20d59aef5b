/*
 * Filters what is typed, composed or pasted into the active field and passes other keys to an
 * EditorListener. keyPressEvent sorts the keys; typed text runs through OnTyped and OnCharacter to
 * Insert, which hands each character to the virtual Put and restores the field if one is refused.
 * CCurrencyEdit narrows Put to the characters of a sum. CMaskRoamEdit keeps no mask state of its
 * own: it builds a MaskedText from the widget for each edit and writes the outcome back with Show.
 */
#include "views/editors/roam_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "kernel/text/strings.h"
#include "views/editors/editor_listener.h"
#include "views/qt_text.h"

namespace korvan {
namespace {

constexpr int kLongestField = 255;

// AltGr arrives as Ctrl and Alt together.
bool TypesText(const QKeyEvent& event) {
    const bool control = event.modifiers() & Qt::ControlModifier;
    const bool alt = event.modifiers() & Qt::AltModifier;
    return control == alt && !event.text().isEmpty() && event.text().front().isPrint();
}

}  // namespace

std::optional<char> TypedCharacter(const QKeyEvent& event) {
    if (!TypesText(event) || !IsEditorText(event.text()))
        return std::nullopt;
    return ToEditorText(event.text()).front();
}

// '@' lies on the key that types the double quote on other keyboards.
bool IsDittoCharacter(char character) {
    return IsOneOf(character, "\"'@");
}

CRoamEdit::CRoamEdit(EditorListener& listener, QWidget* parent) : QLineEdit(parent), listener_(listener) {
    setFrame(false);
    setTextMargins(1, 0, 0, 0);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);  // the view's menu serves
    hide();
    // setText does not emit textEdited, which is why Replace clears chosenCode itself.
    connect(this, &QLineEdit::textEdited, this, [this] { chosenCode = 0; });
}

void CRoamEdit::Load(EntryControlKind kind, std::string_view text, EntryMode entryMode) {
    refusal_.End();
    kind_ = kind;
    entryMode_ = entryMode;
    // RedirectLetters therefore has to be called after Load, not before it.
    lettersRedirected_ = false;
    Replace(text);
    // Has to follow Replace, which marks the text as modified; IsCommand and the double click
    // depend on the flag being clear.
    setModified(false);
}

void CRoamEdit::Replace(std::string_view text) {
    chosenCode = 0;
    setText(ToQString(text));
    setModified(true);
    PlaceCaret();
}

void CRoamEdit::Insert(std::string_view text) {
    const QString before = this->text();
    const bool wasModified = isModified();
    const int from = selectionFrom();
    const int to = selectionTo();
    // Put changes the field as it goes and none_of stops at the first refusal. With a limit of 5
    // and the caret after "abcd", inserting "xy" adds the x, is refused the y and goes back to
    // "abcd". An ignored character does not undo the rest.
    if (std::ranges::none_of(text, [this](char character) { return Put(character) == Keystroke::Refused; }))
        return;
    setText(before);
    // setText clears the modified flag and moves the caret, so both are restored after it.
    setModified(wasModified);
    setSelection(from, to - from);
    Refuse();
}

void CRoamEdit::Paste() {
    const QString pasted = QGuiApplication::clipboard()->text().simplified();
    if (IsEditorText(pasted))
        Insert(ToEditorText(pasted));
    else
        Refuse();
}

std::string CRoamEdit::editorText() const {
    return ToEditorText(text());
}

void CRoamEdit::SetColours(const QColor& text, const QColor& background) {
    QPalette colours = palette();
    colours.setColor(QPalette::Text, text);
    colours.setColor(QPalette::Base, background);
    setPalette(colours);
}

bool CRoamEdit::isFull() const {
    // Selected characters are not counted, since the next character replaces them. A limit of 0
    // falls back to kLongestField.
    return text().size() - selectionLength() >= (limit_ > 0 ? limit_ : kLongestField);
}

// A file's name is taken as it is typed, since its case may matter. Typing over a text that is there leaves
// its case to the preparer, even in the mode that starts an empty field with a capital.
char CRoamEdit::Capitalised(char character) const {
    const bool capital = entryMode_ == EntryMode::Capitals ||
                         (entryMode_ == EntryMode::CapitalFirstLetter && text().isEmpty());
    return capital && kind_ != EntryControlKind::Attachment ? ToUpper(character) : character;
}

bool CRoamEdit::IsCommand(char character) const {
    // Once the field is modified these characters are ordinary text. Pasted ones are too, since
    // Paste goes straight to Insert.
    return !isModified() && (IsDittoCharacter(character) || IsOneOf(character, "=?^"));
}

Keystroke CRoamEdit::Put(char character) {
    if (isFull())
        return Keystroke::Refused;
    insert(ToQString(std::string(1, Capitalised(character))));
    return Keystroke::Taken;
}

bool CRoamEdit::IsForView(const QKeyEvent& event) const {
    const bool control = event.modifiers() & Qt::ControlModifier;
    const bool selecting = event.modifiers() & Qt::ShiftModifier;
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return !control;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_F2:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F11: return true;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace: return control;
    case Qt::Key_Left: return !selecting && cursorPosition() == 0;
    // A freshly loaded field is selected to its end, so Right leaves it at once. Left tests the
    // caret, which selectAll puts at the end, so in a field with text it first moves within the
    // editor.
    case Qt::Key_Right: return !selecting && selectionTo() == text().size();
    default: return false;
    }
}

void CRoamEdit::keyPressEvent(QKeyEvent* event) {
    refusal_.EndOnKey(*event);
    listener_.OnKeyActivity();
    // The order of the tests matters: HandleEditingKey comes before IsForView so that the masked
    // editor can use Tab to reach a description before the view takes it to leave the field.
    if (TypesText(*event)) {
        // The keypad's decimal key types a comma on a French keyboard.
        const bool decimalKey = kind_ == EntryControlKind::Amount && event->key() == Qt::Key_Comma &&
                                event->modifiers() & Qt::KeypadModifier;
        OnTyped(decimalKey ? "." : event->text());
    } else if (event->matches(QKeySequence::Paste)) {
        Paste();
    } else if (event->matches(QKeySequence::Cut)) {
        Cut();
    } else if (HandleEditingKey(*event)) {
        return;
    } else if (IsForView(*event)) {
        listener_.HandleEditorKey(*event);
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

// Accented letters that are composed with a dead key come this way.
void CRoamEdit::inputMethodEvent(QInputMethodEvent* event) {
    // An event without a commit string only reports a composition in progress. The base class is
    // not called, so that committed text passes the same filter as typed text.
    if (event->commitString().isEmpty())
        return;
    refusal_.End();
    listener_.OnKeyActivity();
    OnTyped(event->commitString());
}

void CRoamEdit::Refuse() {
    refusal_.Show();
    listener_.OnRefusedKey();
}

void CRoamEdit::OnTyped(const QString& text) {
    if (!IsEditorText(text))
        return Refuse();
    // Each character gets its own Insert, so a refusal in a longer commit leaves the characters
    // before it in place.
    for (const char character : ToEditorText(text))
        OnCharacter(character);
}

void CRoamEdit::OnCharacter(char character) {
    // The redirection is used up by the first character, letter or not. It is tested before
    // IsCommand because CCurrencyEdit treats letters as commands while unmodified.
    if (std::exchange(lettersRedirected_, false) && IsLetter(character))
        listener_.OnPresetLetter(character);
    else if (IsCommand(character))
        listener_.HandleEditorCharacter(character);
    else if (character == ' ' && kind_ == EntryControlKind::OpenList)
        listener_.OnBrowse();
    else
        Insert({&character, 1});
}

// The middle button would paste past the filter.
void CRoamEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::MiddleButton)
        QLineEdit::mouseReleaseEvent(event);
}

void CRoamEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (!isModified())
        listener_.OnBrowse();
}

void CRoamEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    refusal_.Paint(painter);
}

CCurrencyEdit::CCurrencyEdit(EditorListener& listener, QWidget* parent) : CRoamEdit(listener, parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool CCurrencyEdit::IsCommand(char character) const {
    return IsDittoCharacter(character) ||
           (!isModified() && (IsLetter(character) || IsOneOf(character, "=?")));
}

// The separators of the number format are read as the screen shows them.
Keystroke CCurrencyEdit::Put(char character) {
    const bool separator =
        character != '\0' && (character == format_.decimal || character == format_.thousands);
    // A comma, for instance, is taken only when the number format uses it; the point is taken
    // under any format.
    return separator || IsOneOf(character, "1234567890.-+*/() ") ? CRoamEdit::Put(character)
                                                                 : Keystroke::Refused;
}

MaskedText CMaskRoamEdit::current() const {
    // kind() must have a mask, as the pointer is not tested. The widget's selection is used as
    // offsets into editorText(), so the two texts must match character for character.
    return {*FindInputMask(kind()), editorText(), selectionFrom(), selectionTo()};
}

Keystroke CMaskRoamEdit::Show(const MaskedText& masked, Keystroke result) {
    if (result == Keystroke::Refused)
        return result;
    // Read before setText, which clears the flag. An ignored key does not set it, but its
    // selection is still applied below, as when the caret moves to the description.
    const bool modified = isModified() || result == Keystroke::Taken;
    setText(ToQString(masked.text()));
    setModified(modified);
    setSelection(masked.selectionStart(), masked.selectionEnd() - masked.selectionStart());
    return result;
}

// A letter typed over a date with its description keeps the date and replaces the description. A key that
// types nothing, such as a separator, leaves what the field holds as it was.
Keystroke CMaskRoamEdit::Put(char character) {
    const InputMask& mask = *FindInputMask(kind());
    const bool wholly = hasSelectedText() && selectedText() == text();
    // With "01-02-2020" wholly selected and "dd-mm-yyyy" as the empty text, typing 3 gives
    // "3d-mm-yyyy". Typed over the old text instead, it would blank the year and lose the "yyyy"
    // that stands for the tax year.
    const bool anew = wholly && !(mask.hasFreeTail() && !IsDigit(character)) && !emptyText_.empty();
    MaskedText masked = anew ? MaskedText(mask, emptyText_, 0, 0) : current();
    // Only the tail can grow; inside the shape a character overwrites a position, so the limit
    // does not matter there.
    if (masked.isInTail() && isFull())
        return Keystroke::Refused;
    const Keystroke result =
        masked.Type(kind() == EntryControlKind::PostalCode ? ToUpper(character) : Capitalised(character));
    // When starting anew, masked holds the prompt, so showing it after an ignored "-" would wipe
    // the date.
    return anew && result != Keystroke::Taken ? result : Show(masked, result);
}

Keystroke CMaskRoamEdit::Edit(Keystroke (MaskedText::*edit)()) {
    MaskedText masked = current();
    const Keystroke result = (masked.*edit)();
    return Show(masked, result);
}

void CMaskRoamEdit::Cut() {
    if (!hasSelectedText())
        return;
    // Copied first, because Delete blanks the selection. It goes through the mask because the base
    // cut would close the gap and shift the separators.
    copy();
    Edit(&MaskedText::Delete);
}

bool CMaskRoamEdit::HandleEditingKey(const QKeyEvent& event) {
    const InputMask& mask = *FindInputMask(kind());
    const int tail = static_cast<int>(mask.pattern.size());
    const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
    MaskedText masked = current();
    const bool beforeTail = mask.hasFreeTail() && !masked.isInTail();

    if (event.key() == Qt::Key_Backspace && !(event.modifiers() & Qt::ControlModifier)) {
        Edit(&MaskedText::Backspace);
    } else if (event.key() == Qt::Key_Delete) {
        Edit(&MaskedText::Delete);
    } else if (plain && beforeTail &&
               (event.key() == Qt::Key_Tab ||
                (event.key() == Qt::Key_Right && cursorPosition() == tail - 1))) {
        // Selects the description so that typing replaces it. A second Tab finds the caret in the
        // tail, is not handled here and goes to the view.
        masked.SelectTail();
        Show(masked, Keystroke::Ignored);
    } else if (plain && event.key() == Qt::Key_Home && mask.hasFreeTail() && cursorPosition() > tail) {
        // Home first stops where the description starts; pressed again there, it falls through to
        // QLineEdit and goes to the start of the date.
        setCursorPosition(tail);
    } else {
        return false;
    }
    return true;
}

}  // namespace korvan
