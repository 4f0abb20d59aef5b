// Typing into a field of fixed shape: a date, a social insurance number, a postal code.
//
// Typing overwrites and steps over the separators, so the text keeps its shape. An empty field shows a prompt
// such as "dd-mm-yyyy", which is overwritten like any other text; a year left as "yyyy" means the tax year.
#pragma once

#include <string>
#include <string_view>

#include "editor/entry/entry_layout.h"
#include "platform/types.h"

namespace korvan {

struct InputMask {
    EntryControlKind kind;
    std::string_view pattern;  // '0' a digit, 'L' a letter; anything else stands as it is
    Phrase prompt;

    // A date with a description: free text follows the pattern.
    bool hasFreeTail() const { return kind == EntryControlKind::DateText; }
};

// Null for a kind that has none.
const InputMask* FindInputMask(EntryControlKind kind);

// What the editor shows for a field's text, and the field's text for what it shows.
std::string TextForMask(const InputMask& mask, std::string_view field, Language language);
std::string TextFromMask(const InputMask& mask, std::string_view shown, Language language, int taxYear);

enum class Keystroke { Taken, Ignored, Refused };

// A text with its selection, which is the caret when it is empty.
class MaskedText {
public:
    MaskedText(const InputMask& mask, std::string text, int selectionStart, int selectionEnd);

    const std::string& text() const { return text_; }
    int selectionStart() const { return start_; }
    int selectionEnd() const { return end_; }
    bool isInTail() const { return mask_.hasFreeTail() && start_ >= shapeSize(); }

    Keystroke Type(char character);
    Keystroke Backspace();
    Keystroke Delete();
    void SelectTail();

private:
    int shapeSize() const { return static_cast<int>(mask_.pattern.size()); }
    bool isLiteral(int position) const;
    Keystroke Judge(char character, int position) const;
    Keystroke TypeInShape(char character);
    Keystroke TypeInTail(char character);
    void Blank(int from, int to);

    const InputMask& mask_;
    std::string text_;
    int start_;
    int end_;
};

}  // namespace korvan
