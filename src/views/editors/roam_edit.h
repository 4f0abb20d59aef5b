// The line editors that roam over the active field. Each filters what is typed or pasted into it, and hands
// the keys that are not for it to its listener.
#pragma once

#include <QLineEdit>
#include <optional>
#include <string>
#include <string_view>

#include "editor/entry/entry_layout.h"
#include "kernel/setup/editor_settings.h"
#include "views/editors/input_mask.h"
#include "views/editors/refusal_sign.h"

namespace korvan {

class EditorListener;

// The one printable character that a key types, in the editor's encoding.
std::optional<char> TypedCharacter(const QKeyEvent& event);
bool IsDittoCharacter(char character);

class CRoamEdit : public QLineEdit {
public:
    CRoamEdit(EditorListener& listener, QWidget* parent);

    // The entry picked from a large code list; typing forgets it.
    int chosenCode = 0;

    // Unmodified, and ready to be typed over.
    void Load(EntryControlKind kind, std::string_view text, EntryMode entryMode);
    // As if it had been typed.
    void Replace(std::string_view text);
    // At the caret: all of it or, when a character is refused, none.
    void Insert(std::string_view text);
    std::string editorText() const;

    // In characters. A longer text that was loaded is not cut.
    void SetLimit(int limit) { limit_ = limit; }
    void SetColours(const QColor& text, const QColor& background);
    // The next letter stands for its preset text.
    void RedirectLetters() { lettersRedirected_ = true; }

    virtual void Cut() { cut(); }
    void Paste();
    bool isShowingRefusal() const { return refusal_.isShown(); }

protected:
    EntryControlKind kind() const { return kind_; }
    int selectionFrom() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
    int selectionTo() const { return hasSelectedText() ? selectionEnd() : cursorPosition(); }
    bool isFull() const;
    char Capitalised(char character) const;

    virtual void PlaceCaret() { selectAll(); }
    virtual bool IsCommand(char character) const;
    virtual Keystroke Put(char character);
    // True when it dealt with a key that types nothing.
    virtual bool HandleEditingKey(const QKeyEvent& /*event*/) { return false; }

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsForView(const QKeyEvent& event) const;
    void Refuse();
    void OnTyped(const QString& text);
    void OnCharacter(char character);

    EditorListener& listener_;
    EntryControlKind kind_ = EntryControlKind::Text;
    EntryMode entryMode_ = EntryMode::AsTyped;
    int limit_ = 0;
    bool lettersRedirected_ = false;
    RefusalSign refusal_{*this};
};

// Takes a number or a sum to work out, written as numbers are shown.
class CCurrencyEdit final : public CRoamEdit {
public:
    CCurrencyEdit(EditorListener& listener, QWidget* parent);

    void SetNumberFormat(NumberFormat format) { format_ = format; }

private:
    bool IsCommand(char character) const override;
    Keystroke Put(char character) override;

    NumberFormat format_;
};

// For the kinds that have an InputMask. It opens with what it holds selected, as the other editors do, and
// a date typed over the selection starts from the field's empty look, so that a year left out is still the
// tax year.
class CMaskRoamEdit final : public CRoamEdit {
public:
    using CRoamEdit::CRoamEdit;

    void Cut() override;
    // What the field shows when it is empty: its prompt.
    void SetEmptyText(std::string text) { emptyText_ = std::move(text); }

private:
    Keystroke Put(char character) override;
    bool HandleEditingKey(const QKeyEvent& event) override;

    MaskedText current() const;
    Keystroke Edit(Keystroke (MaskedText::*edit)());
    Keystroke Show(const MaskedText& masked, Keystroke result);

    std::string emptyText_;
};

}  // namespace korvan
