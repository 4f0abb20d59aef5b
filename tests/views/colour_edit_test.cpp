/*
 * Types into the coloured edit field and checks which characters its mask lets through, when it
 * beeps and which colours it shows. The mask judges keystrokes one at a time, so a refused
 * character is dropped and typing goes on. Text inserted by the program does not pass through it.
 */
#include <gmock/gmock.h>

#include <QKeyEvent>
#include <QTest>

#include "views/exchange/colour_edit.h"

namespace korvan::test {
namespace {

using Mask = ColourEditMask;

// One run of typing: the keys sent, and the text that is left once the mask and the change of case
// have acted on them.
struct Typing {
    Mask mask;
    bool upperCase;
    const char* keys;
    const char* shown;
};

TEST(ColourEdit, EachMaskLetsThroughOnlyItsCharacters) {
    // Under DigitsAndMinus "-12.5" becomes "-125": the point is lost, but the digit after it still
    // arrives.
    const Typing cases[] = {
        {Mask::None, false, "a%.-9 ", "a%.-9 "},        {Mask::LettersAndDigits, true, "ab1%c", "AB1C"},
        {Mask::LettersAndDigits, false, "aB-", "aB"},   {Mask::Amount, false, "-1,234.5x", "-1,234.5"},
        {Mask::DigitsAndMinus, false, "-12.5", "-125"}, {Mask::None, true, "q", "Q"},
    };
    for (const Typing& typing : cases) {
        // The field is made anew for each case, as typed text would otherwise pile up.
        CColourEdit edit;
        edit.SetMask(typing.mask);
        edit.SetUpperCase(typing.upperCase);
        QTest::keyClicks(&edit, typing.keys);
        EXPECT_EQ(edit.text().toStdString(), typing.shown) << typing.keys;
    }
}

TEST(ColourEdit, ACharacterOutsideTheEditorsTextsPassesOnlyWithoutAMask) {
    const auto type = [](CColourEdit& edit) {
        QTest::keyClicks(&edit, "1");
        // The key event is built by hand so that it can carry the omega as its text. The "1" and
        // "2" around it show that the field still takes keys afterwards.
        QKeyEvent omega(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x03A9)));
        QCoreApplication::sendEvent(&edit, &omega);
        QTest::keyClicks(&edit, "2");
        return edit.text();
    };
    for (const Mask mask : {Mask::LettersAndDigits, Mask::Amount, Mask::DigitsAndMinus}) {
        CColourEdit edit;
        edit.SetMask(mask);
        EXPECT_EQ(type(edit), "12") << static_cast<int>(mask);
    }
    CColourEdit open;
    EXPECT_EQ(type(open), QString("1") + QChar(0x03A9) + "2");
}

// All three masks refuse their character here, but two do so silently. The last line shows that an
// accepted letter makes no sound either.
TEST(ColourEdit, OnlyTheLetterAndDigitMaskBeeps) {
    EXPECT_TRUE(JudgeColourEditKey(Mask::LettersAndDigits, false, '%').beeps);
    EXPECT_FALSE(JudgeColourEditKey(Mask::Amount, false, '%').beeps);
    EXPECT_FALSE(JudgeColourEditKey(Mask::DigitsAndMinus, false, '.').beeps);
    EXPECT_FALSE(JudgeColourEditKey(Mask::LettersAndDigits, false, 'x').beeps);
}

TEST(ColourEdit, BackspaceAndPastePass) {
    CColourEdit edit;
    edit.SetMask(Mask::DigitsAndMinus);
    QTest::keyClicks(&edit, "123");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "12");
    // Typed, both letters and the point would be refused under this mask; inserted, they stay.
    edit.insert("a.b");
    EXPECT_EQ(edit.text(), "12a.b");
}

TEST(ColourEdit, ColoursReachThePalette) {
    CColourEdit edit;
    edit.SetColours(Qt::white, Qt::red);
    // The text colour is checked in the disabled group and the background in the active one, so
    // the colours can't be set for a single state.
    EXPECT_EQ(edit.palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Base), QColor(Qt::red));
    // Going back to the defaults has to drop the white and red set above.
    edit.SetDefaultColours(true);
    EXPECT_EQ(edit.backgroundColour(), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(edit.textColour(), QApplication::palette().color(QPalette::WindowText));
}

}  // namespace
}  // namespace korvan::test
