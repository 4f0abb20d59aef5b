/*
 * Edits the text of one field, one key at a time. HandleKey first cuts the text to the width and
 * pulls the cursor back inside it; the private helpers rely on this, because they use the cursor
 * as a position in the string. A key is either handled here, or the result sends the caller to a
 * neighbouring field or hands the key back. Typing, erasing and cutting at the cursor drop the
 * validated mark.
 */
#include "editor/entry/entry_field.h"

#include <algorithm>

#include "kernel/text/folding.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

// The accented letters of a French keyboard, as the OEM code page numbers them.
bool IsAccentedLetterKey(int key) {
    return key == 128 || (key >= 130 && key <= 133) || (key >= 135 && key <= 138) || key == 144 || key == 147;
}

bool IsCharacterKey(int key) {
    return (key >= ' ' && key <= '~') || IsAccentedLetterKey(key);
}

}  // namespace

EntryField::EntryField(int column, int capacity, bool upperCase)
    : capacity_(capacity), width_(capacity), column_(column), upperCase_(upperCase) {}

std::string EntryField::text() const {
    return std::string(TrimTrailingBlanks(text_));
}

int EntryField::length() const {
    return std::min(static_cast<int>(text_.size()), width_);
}

bool EntryField::SetText(std::string_view text) {
    if (std::ssize(text) > capacity_)
        return false;
    text_ = text;
    validated_ = false;
    return true;
}

void EntryField::SetTextCut(std::string_view text) {
    // The cut comes first, so SetText cannot refuse the text.
    SetText(text.substr(0, capacity_));
}

void EntryField::SetPosition(int column, int width) {
    column_ = column;
    width_ = std::clamp(width, 0, capacity_);
}

void EntryField::SetCursor(int cursor) {
    cursor_ = std::max(cursor, 0);
}

void EntryField::Enter() {
    active_ = true;
    cursor_ = 0;
    Refresh();
}

void EntryField::Leave() {
    active_ = false;
    Refresh();
}

void EntryField::Refresh() {
    // length() never exceeds the text's own size, so this can shorten the text but not pad it.
    text_.resize(length());
    if (active_ && cursor_ > length())
        cursor_ = 0;
}

KeyResult EntryField::HandleKey(int key) {
    text_.resize(length());
    cursor_ = std::min(cursor_, length());
    switch (key) {
    case field_key::kBackspace:
    case field_key::kLeft:
        if (cursor_ == 0)
            return KeyResult::PreviousField;
        // Backspace is a step left and then a delete, so at position 0 it erases nothing and
        // leaves the field.
        --cursor_;
        if (key == field_key::kBackspace)
            EraseAtCursor();
        return KeyResult::Handled;
    case field_key::kHome: cursor_ = 0; return KeyResult::Handled;
    case field_key::kRight: return MoveRight();
    // A full field keeps the cursor on its last character: in a width of 5, five characters put it
    // at 4 and three put it at 3.
    case field_key::kEnd: SetCursor(std::min(length(), width_ - 1)); return KeyResult::Handled;
    case field_key::kDelete: EraseAtCursor(); return KeyResult::Handled;
    case field_key::kCtrlEnd: CutAtCursor(); return KeyResult::Handled;
    default: return IsCharacterKey(key) ? TypeCharacter(static_cast<char>(key)) : KeyResult::NotHandled;
    }
}

KeyResult EntryField::MoveRight() {
    if (cursor_ + 1 >= width_)
        return KeyResult::NextField;
    if (cursor_ == length()) {
        if (format.type == DataType::KeywordName)
            return KeyResult::NextField;
        // The cursor may not stand past the end of the text, so a blank is added for it to step
        // over; text() trims it off again.
        text_ += ' ';
    }
    ++cursor_;
    return KeyResult::Handled;
}

KeyResult EntryField::TypeCharacter(char character) {
    if (character == ' ' && format.type == DataType::KeywordName) {
        CutAtCursor();
        return KeyResult::NextField;
    }
    if (cursor_ < width_) {
        // At the end of the text there is nothing to replace, and the character is appended.
        text_.replace(cursor_, 1, 1, upperCase_ ? FoldUpper(character) : character);
        validated_ = false;
    }
    // In the last position the cursor stays, so further typing overwrites the last character. A
    // width of 0 gives -1 here, which SetCursor raises to 0.
    SetCursor(std::min(cursor_ + 1, width_ - 1));
    return KeyResult::Handled;
}

void EntryField::CutAtCursor() {
    text_.resize(cursor_);
    validated_ = false;
}

void EntryField::EraseAtCursor() {
    text_.erase(cursor_, 1);
    validated_ = false;
}

}  // namespace korvan
