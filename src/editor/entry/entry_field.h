// One text field of the entry line: its text and cursor, what kind of value it takes and where it
// stands on the 80-column line. A field only edits; field_validation.h judges its text.
//
// A text may be set that is longer than the field's width. It stays whole, so that it can be checked
// as it was typed, until the next refresh cuts it.
#pragma once

#include <string>
#include <string_view>

#include "kernel/catalogue/keyword_definition.h"

namespace korvan {

// An amount that is kept in whole dollars.
inline constexpr DataType kWholeAmount = DataType::Special;

// Printable characters are their own key codes; an extended key is 256 plus its scan code.
namespace field_key {
constexpr int kBackspace = 8;
constexpr int kHome = 327;
constexpr int kLeft = 331;
constexpr int kRight = 333;
constexpr int kEnd = 335;
constexpr int kDelete = 339;
constexpr int kCtrlEnd = 373;
}  // namespace field_key

enum class KeyResult { Handled = 7, NextField = 10, PreviousField = 19, NotHandled = 99 };

// What a field takes.
struct FieldFormat {
    DataType type = DataType::Text;
    int keywordIndex = 0;
    KeywordKind keywordKind = KeywordKind::None;
    double minimum = 0;
    double maximum = 0;
    int groupCode = 0;      // of a coded field: selects among the groups of its entries
    bool listMode = false;  // of a coded field

    bool hasRange() const { return maximum > minimum; }
};

// The message that stands above a field.
struct FieldPrompt {
    int message = 0;
    int column = 0;
    bool shown = false;
};

class EntryField {
public:
    EntryField(int column, int capacity, bool upperCase);

    // Without trailing blanks.
    std::string text() const;
    bool empty() const { return text().empty(); }
    int length() const;
    // False, and the field is unchanged, when the text is longer than the capacity.
    bool SetText(std::string_view text);
    // Takes as much of the text as the capacity allows.
    void SetTextCut(std::string_view text);
    void Clear() { SetText({}); }

    int capacity() const { return capacity_; }
    int width() const { return width_; }
    int column() const { return column_; }
    // The width is cut to the capacity.
    void SetPosition(int column, int width);

    int cursor() const { return cursor_; }
    void SetCursor(int cursor);

    bool IsRequiredAndBlank() const { return required && empty(); }

    // The text passed validation and has not changed since.
    bool validated() const { return validated_; }
    void SetValidated(bool validated) { validated_ = validated; }

    bool active() const { return active_; }
    void Enter();
    void Leave();
    void Refresh();

    // Typing overwrites; there is no insert mode.
    KeyResult HandleKey(int key);

    FieldFormat format;
    FieldPrompt prompt;
    bool required = false;
    int chosenCode = 0;  // the code picked from the field's list

private:
    KeyResult MoveRight();
    KeyResult TypeCharacter(char character);
    void CutAtCursor();
    void EraseAtCursor();

    std::string text_;
    int capacity_;
    int width_;
    int column_;
    int cursor_ = 0;
    bool upperCase_;
    bool active_ = false;
    bool validated_ = false;
};

}  // namespace korvan
