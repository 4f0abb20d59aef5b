/*
 * Replays scripted keystrokes against masked entry fields, one table row per case. A stored value
 * becomes on-screen text through TextForMask, MaskedText applies the keys to it, and TextFromMask
 * turns what is left back into a stored value. Each row then compares the text with its caret,
 * that stored value and the number of refused keys.
 */
#include "views/editors/input_mask.h"

#include <gtest/gtest.h>

namespace korvan::test {
namespace {

using enum EntryControlKind;

// In `keys`, '<' is Backspace and '>' is Delete. In `shown`, '|' is the caret.
struct Typing {
    EntryControlKind kind;
    std::string_view field;
    std::string_view keys;
    std::string_view shown;
    std::string_view result;
    // Keys that answered Refused: in "150620245" the first eight digits fill the date, so the
    // ninth counts one and leaves the text unchanged.
    int refusals = 0;
    bool selected = false;  // the field opens with all of it selected, ready to be typed over
};

TEST(InputMask, TypingKeepsTheShape) {
    const Typing cases[] = {
        {Date, "", "15062024", "15-06-2024|", "15-06-2024"},
        {Date, "", "15/06/2024", "15-06-2024|", "15-06-2024"},
        {Date, "", "1-6-2024", "01-06-2024|", "01-06-2024"},
        {Date, "", "12-", "12-|mm-yyyy", "12-mm-yyyy"},
        {Date, "", "x", "|dd-mm-yyyy", "", 1},
        {Date, "", "150620245", "15-06-2024|", "15-06-2024", 1},
        {Date, "01-02-2020", "31", "31-|02-2020", "31-02-2020"},
        {Date, "", "1506<<<", "1| -  -yyyy", "1 -  -yyyy"},
        {Date, "", "15<<<", "|  -mm-yyyy", ""},
        {Date, "01-02-2020", ">", "| 1-02-2020", " 1-02-2020"},
        {DayMonth, "", "1506", "15-06|", "15-06-2025"},
        {DayMonth, "15-06-2024", "", "|15-06", "15-06-2025"},
        {MonthYear, "", "062024", "06-2024|", "00-06-2024"},
        {MonthYear, "00-06-2024", "7-", "07-|2024", "00-07-2024"},
        {DateText, "", "15062024 Dr Roy", "15-06-2024 Dr Roy|", "15-06-2024 Dr Roy"},
        {DateText, "", "15062024", "15-06-2024 |<description>", "15-06-2024"},
        {DateText, "", "Dr", "dd-mm-yyyy Dr|", "dd-mm-yyyy Dr"},
        {DateText, "01-02-2020 Dr Roy", "31", "31-|02-2020 Dr Roy", "31-02-2020 Dr Roy"},
        {DateText, "01-02-2020 Dr Roy", "Clinic", "01-02-2020 Clinic|", "01-02-2020 Clinic", 0, true},
        {Sin, "", "046 454-286", "046-454-286|", "046-454-286"},
        {Sin, "", "04a", "04|_-___-___", "04_-___-___", 1},
        {PostalCode, "", "K1A0B1", "K1A 0B1|", "K1A 0B1"},
        {PostalCode, "", "1K1A 0B1", "K1A 0B1|", "K1A 0B1", 1},
    };
    for (const Typing& typing : cases) {
        SCOPED_TRACE(std::string(typing.field) + " then " + std::string(typing.keys));
        const InputMask& mask = *FindInputMask(typing.kind);
        const std::string shown = TextForMask(mask, typing.field, Language::English);
        // Unless the row asks for a selection, both ends are 0, so typing starts at the first
        // character and overwrites: "31" over 01-02-2020 gives 31-02-2020.
        MaskedText text(mask, shown, 0, typing.selected ? static_cast<int>(shown.size()) : 0);
        int refusals = 0;
        for (const char key : typing.keys)
            refusals += (key == '<'   ? text.Backspace()
                         : key == '>' ? text.Delete()
                                      : text.Type(key)) == Keystroke::Refused;

        EXPECT_EQ(std::string(text.text()).insert(text.selectionStart(), "|"), typing.shown);
        // The 2025 passed here supplies the year that a day-and-month field does not show, so
        // 15-06-2024 comes back as 15-06-2025 even with no key pressed.
        EXPECT_EQ(TextFromMask(mask, text.text(), Language::English, 2025), typing.result);
        EXPECT_EQ(refusals, typing.refusals);
    }
}

}  // namespace
}  // namespace korvan::test
