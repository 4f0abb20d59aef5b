// A line edit with text and background colours of its own, which may take only some characters. The CRA
// dialogs show the social insurance numbers in it with the read-only look, and a number that cannot be
// sent white on red.
//
// Only typed characters are filtered; pasted text, Backspace and the keys that move the caret pass.
#pragma once

#include <QColor>
#include <QLineEdit>
#include <optional>

namespace korvan {

enum class ColourEditMask { None, LettersAndDigits, Amount, DigitsAndMinus };

struct ColourEditKey {
    std::optional<char> typed;  // nothing when the key is dropped
    bool beeps = false;
};
// What becomes of one typed character.
ColourEditKey JudgeColourEditKey(ColourEditMask mask, bool upperCase, char character);

class CColourEdit : public QLineEdit {
public:
    explicit CColourEdit(QWidget* parent = nullptr);

    void SetColours(const QColor& text, const QColor& background);
    // Window text on the window colour or, with the read-only look, on the colour of a button.
    void SetDefaultColours(bool readOnlyLook);
    void SetMask(ColourEditMask mask) { mask_ = mask; }
    void SetUpperCase(bool upperCase) { upperCase_ = upperCase; }

    QColor textColour() const { return text_; }
    QColor backgroundColour() const { return background_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor text_;
    QColor background_;
    ColourEditMask mask_ = ColourEditMask::None;
    bool upperCase_ = false;
};

}  // namespace korvan
