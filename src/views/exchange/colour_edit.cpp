#include "views/exchange/colour_edit.h"

#include <QApplication>
#include <QKeyEvent>

#include "kernel/text/strings.h"
#include "views/editors/roam_edit.h"
#include "views/qt_text.h"

namespace korvan {
namespace {

// A typed character that the editor's texts cannot hold, such as a Greek letter: no mask lets it through.
bool TypesForeignCharacter(const QKeyEvent& event) {
    const bool control = event.modifiers() & Qt::ControlModifier;
    const bool alt = event.modifiers() & Qt::AltModifier;
    return control == alt && !event.text().isEmpty() && event.text().front().isPrint() &&
           !IsEditorText(event.text());
}

}  // namespace

ColourEditKey JudgeColourEditKey(ColourEditMask mask, bool upperCase, char character) {
    if (upperCase)
        character = ToUpper(character);
    const bool digit = IsDigit(character);
    switch (mask) {
    case ColourEditMask::None: return {character};
    case ColourEditMask::LettersAndDigits:
        if (digit || IsLetter(character))
            return {character};
        return {std::nullopt, true};
    case ColourEditMask::Amount:
        if (digit || character == '.' || character == ',' || character == '-')
            return {character};
        return {};
    case ColourEditMask::DigitsAndMinus:
        if (digit || character == '-')
            return {character};
        return {};
    }
    return {};
}

CColourEdit::CColourEdit(QWidget* parent) : QLineEdit(parent) {
    SetDefaultColours(false);
}

void CColourEdit::SetColours(const QColor& text, const QColor& background) {
    text_ = text;
    background_ = background;
    QPalette colours = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Text, text);
        colours.setColor(group, QPalette::Base, background);
    }
    setPalette(colours);
    update();
}

void CColourEdit::SetDefaultColours(bool readOnlyLook) {
    const QPalette system = QApplication::palette();
    SetColours(system.color(QPalette::WindowText),
               system.color(readOnlyLook ? QPalette::Button : QPalette::Base));
}

void CColourEdit::keyPressEvent(QKeyEvent* event) {
    const std::optional<char> character = TypedCharacter(*event);
    if (!character) {
        if (mask_ == ColourEditMask::None || !TypesForeignCharacter(*event))
            return QLineEdit::keyPressEvent(event);
        if (mask_ == ColourEditMask::LettersAndDigits)
            QApplication::beep();
        return event->accept();
    }
    const ColourEditKey key = JudgeColourEditKey(mask_, upperCase_, *character);
    if (key.beeps)
        QApplication::beep();
    if (!key.typed)
        return event->accept();
    if (*key.typed == *character)
        return QLineEdit::keyPressEvent(event);
    QKeyEvent changed(event->type(), event->key(), event->modifiers(), ToQString(std::string(1, *key.typed)),
                      event->isAutoRepeat(), static_cast<quint16>(event->count()));
    QLineEdit::keyPressEvent(&changed);
}

}  // namespace korvan
