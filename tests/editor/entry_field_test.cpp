// Editing a field by keys, and the check of its text by type.
#include "editor/entry/entry_field.h"

#include <gmock/gmock.h>

#include "editor/entry/field_validation.h"
#include "support/kernel/test_return.h"

namespace korvan::test {
namespace {

using namespace field_key;
using enum DataType;
using enum KeyResult;

TEST(EntryField, KeysEditItInOverwriteMode) {
    // Only the result of the last key is compared. With room for five characters, "ABCDE" is full:
    // kEnd stops on the last cell, 4, so 'x' and then 'y' both land there and leave "ABCDY". In
    // "A" the cursor can go past the end to 2, and typing 'b' there fills the gap with a blank: "A
    // B". A keyword name does not allow that; there kRight at the end, or a blank, goes on to the
    // next field, and the blank also cuts what follows the cursor.
    const struct {
        DataType type;
        const char* before;
        std::vector<int> keys;
        const char* after;
        int cursor;
        KeyResult last;
    } cases[] = {
        {Text, "ABC", {kRight, 'x'}, "AXC", 2, Handled},
        {Text, "ABCDE", {kEnd, 'x', 'y'}, "ABCDY", 4, Handled},
        {Text, "ABCDE", {kEnd, kRight}, "ABCDE", 4, NextField},
        {Text, "A", {kEnd, kRight, 'b'}, "A B", 3, Handled},
        {KeywordName, "A", {kEnd, kRight}, "A", 1, NextField},
        {KeywordName, "ABC", {kRight, ' '}, "A", 1, NextField},
        {Text, "ABC", {kRight, ' '}, "A C", 2, Handled},
        {Text, "ABC", {kEnd, kLeft, kBackspace}, "AC", 1, Handled},
        {Text, "ABC", {kBackspace}, "ABC", 0, PreviousField},
        {Text, "ABC", {kEnd, kDelete, kHome, kDelete}, "BC", 0, Handled},
        {Text, "ABC", {kRight, kCtrlEnd}, "A", 1, Handled},
        {Text, "", {130}, "E", 1, Handled},
        {Text, "ABC", {127, 129, 328}, "ABC", 0, NotHandled},
    };
    for (const auto& c : cases) {
        // The address of the case minus the start of the array gives its index, which names the
        // failing row.
        SCOPED_TRACE(&c - cases);
        EntryField field(1, 5, true);
        field.format.type = c.type;
        field.SetText(c.before);
        KeyResult last{};
        for (const int key : c.keys)
            last = field.HandleKey(key);
        EXPECT_EQ(std::tuple(field.text(), field.cursor(), last), std::tuple(c.after, c.cursor, c.last));
    }
}

TEST(EntryField, KeepsALongTextWholeUntilItIsRefreshed) {
    EntryField field(1, 8, false);
    // The field can hold eight characters but shows three. Eight are kept whole, the ninth is cut
    // and reported by false, and only Refresh() cuts the text to the shown width.
    field.SetPosition(1, 3);
    EXPECT_TRUE(field.SetText("abcdefgh"));
    EXPECT_FALSE(field.SetText("abcdefghi"));
    EXPECT_EQ(field.text(), "abcdefgh");
    field.Refresh();
    EXPECT_EQ(field.text(), "abc");
}

// Builds a field wide enough that no text in these tables is cut. The limits of -100 and 5000 are
// what the range cases run into: 5000.01 is too high, -101 too low.
EntryField FieldWith(DataType type, std::string_view text, KeywordKind kind = KeywordKind::None) {
    EntryField field(1, 80, false);
    field.format = {.type = type, .keywordKind = kind, .minimum = -100, .maximum = 5000};
    field.SetText(text);
    return field;
}

TEST(FieldValidation, AnAcceptedTextTakesItsStoredForm) {
    // Amounts may be typed as sums and are stored with two decimals, and the rounding has to be
    // decimal: 1.005+1 is 2.005 and becomes 2.01, where plain binary rounding would give 2.00.
    // AnyDecimals lets 1.234 through, rounded to 1.23; without it a third decimal is refused. A
    // mask left unfilled, such as "___-___-___", counts as empty, and a zero date does too.
    const struct {
        DataType type;
        const char* typed;
        const char* stored;
        KeywordKind kind = KeywordKind::None;
    } cases[] = {
        {Amount, "100*1.05", "105.00"},
        {Amount, "- 12", "-12.00"},
        {Amount, "1.005+1", "2.01"},
        {Amount, "1.234", "1.23", KeywordKind::AnyDecimals},
        {kWholeAmount, "12.50", "13"},
        {Decimal, "1.5", "1.50"},
        {Decimal, "1.2345", "1.2345"},
        {Percent, "7.5", "7.5"},
        {Integer, "9999", "9999", KeywordKind::FamilyRole},
        {Digits, "0099999", "0099999"},
        {Date, "00-00-0000", ""},
        {DayMonth, "__-__-2025", ""},
        {MonthYear, "00-09-2025", "00-09-2025"},
        {DateText, "Clinic", "Clinic"},
        {Sin, "___-___-___", ""},
        {Sin, "000000000", "000-000-000"},
        {Phone, "(___) ___-____", ""},
    };
    TestReturn t1;
    for (const auto& c : cases) {
        EntryField field = FieldWith(c.type, c.typed, c.kind);
        EXPECT_TRUE(ValidateFieldValue(t1.kernel, field, Messages::Shown)) << c.typed;
        EXPECT_EQ(field.text(), c.stored);
    }
    // t1 serves the whole table, so this one check covers every case: an accepted text raises no
    // prompt.
    EXPECT_THAT(t1.prompts.shown, testing::IsEmpty());
}

// A refused date keeps what was typed, without what the typing left of the field's prompt.
TEST(FieldValidation, ARefusalNamesItsFaultAndKeepsTheText) {
    // Letters left over from the prompt are cut at the end of a date, so "31-02-25yy" becomes
    // "31-02-25", but are blanked in the middle, so "32-mm-2025" becomes "32-  -2025" and the year
    // stays in its place. The lone 'o' in "31-02-2o25" was typed, not left over, and is kept.
    const struct {
        DataType type;
        const char* typed;
        int message;
        KeywordKind kind = KeywordKind::None;
        const char* kept = nullptr;  // when not what was typed
    } cases[] = {
        {Amount, "1234.567", 21},
        {Amount, "12..5", 27},
        {Amount, "1,20", 22},
        {Amount, "-/2", 22},
        {Amount, "(1+2", 26},
        {Amount, "1/0", 31},
        {Amount, "5000.01", 37},
        {Amount, "-101", 38},
        {Percent, "1+2", 22},
        {Integer, "1.5", 22},
        {Date, "00-01-2025", 204},
        {DayMonth, "32-01-2025", 16},
        {MonthYear, "00-13-2025", 17},
        {Sin, "04645428", 172},
        {PostalCode, "K1A 01B", 208},
        {Text, "A*B", 487, KeywordKind::ForbiddenCharacters},
        {Date, "31-02-25yy", 204, {}, "31-02-25"},
        {Date, "31-13-25aa", 204, {}, "31-13-25"},
        {Date, "31-02-yyyy", 204, {}, "31-02-"},
        {DayMonth, "32-mm-2025", 16, {}, "32-  -2025"},
        {DateText, "31-13-25yy Dr Roy", 204, {}, "31-13-25   Dr Roy"},
        {Date, "31-02-2o25", 204},
    };
    TestReturn t1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EntryField field = FieldWith(c.type, c.typed, c.kind);
        // The silent check comes first on purpose. Exactly one message may have been shown after
        // both calls, so any prompt from this one would fail the test. The second call also starts
        // from the text that this one left behind.
        EXPECT_FALSE(ValidateFieldValue(t1.kernel, field, Messages::Silent));
        EXPECT_FALSE(ValidateFieldValue(t1.kernel, field, Messages::Shown));
        EXPECT_EQ(field.text(), c.kept ? c.kept : c.typed);
        const std::string message = t1.kernel.messenger().GetMessageText(c.message);
        // Every string starts with an empty one, so without this a message number that has no text
        // would pass the comparison below.
        ASSERT_NE(message, "");
        EXPECT_THAT(t1.prompts.TakeShown(), testing::ElementsAre(testing::StartsWith(message)));
    }
}

// What the screen shows can be typed back: in French "5 655,00", in English "5,655.00". Where a blank both
// groups and marks the decimals, an amount shows "1 234 56", and a percentage "1 250" is 1.250.
TEST(FieldValidation, ANumberIsReadInTheFormatInWhichNumbersAreShown) {
    constexpr NumberFormat kFrench{',', ' '};
    constexpr NumberFormat kEnglish{'.', ','};
    constexpr NumberFormat kBlanks{' ', ' '};
    // The cursor is where the fault must be pointed out, counted from 0: in "1 234,567" it is 8,
    // the third decimal, and in "1 234,5$" it is 7, the dollar sign. French also accepts a decimal
    // point, as in "4655.50". With blanks for both separators, an amount takes "1 234 56" as
    // 1234.56 but "1 250" as 1250.00, since three digits are not cents.
    const struct {
        NumberFormat format;
        DataType type;
        const char* typed;
        const char* stored;  // empty when refused
        int message = 0;
        int cursor = 0;
    } cases[] = {
        {kFrench, Amount, "4655,50", "4655.50"},     {kFrench, Amount, "1 234,56", "1234.56"},
        {kFrench, Amount, "(1200+300)/2", "750.00"}, {kFrench, Amount, "(1 200 + 300,5)/2", "750.25"},
        {kFrench, Amount, "4655.50", "4655.50"},     {kFrench, Percent, "12,5", "12.5"},
        {kFrench, Decimal, "1,2345", "1.2345"},      {kFrench, Integer, "1 000", "1000"},
        {kFrench, Digits, "1 000", "", 22, 2},       {kFrench, Amount, "1 234,567", "", 21, 8},
        {kFrench, Amount, "1 234,5$", "", 22, 7},    {kFrench, Integer, "1,5", "", 22, 1},
        {kEnglish, Amount, "1,234.56", "1234.56"},   {kEnglish, Percent, "1,5", "", 22, 1},
        {kEnglish, Amount, "1O0", "", 22, 1},        {kBlanks, Amount, "1 234 56", "1234.56"},
        {kBlanks, Amount, "1 250", "1250.00"},       {kBlanks, Percent, "1 250", "1.250"},
        {kBlanks, Decimal, "1 350", "1.350"},        {kBlanks, Integer, "1 234", "1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new return for each case, because the separators are settings of its kernel and would
        // carry over to the next one.
        TestReturn t1;
        std::tie(t1.kernel.settings().decimalSeparator, t1.kernel.settings().thousandsSeparator) =
            std::pair(c.format.decimal, c.format.thousands);
        EntryField field = FieldWith(c.type, c.typed);
        EXPECT_EQ(ValidateFieldValue(t1.kernel, field, Messages::Shown), c.message == 0);
        EXPECT_EQ(field.text(), c.message == 0 ? c.stored : c.typed);
        if (c.message != 0) {
            EXPECT_EQ(field.cursor(), c.cursor);
            EXPECT_THAT(
                t1.prompts.TakeShown(),
                testing::ElementsAre(testing::StartsWith(t1.kernel.messenger().GetMessageText(c.message))));
        }
    }
}

TEST(FieldValidation, ADoubtfulValueIsAskedAboutUntilItIsAccepted) {
    // The SIN fails its check digit: with every second digit doubled, 0+8+6+8+5+8+2+7+7 makes 51,
    // which is not a multiple of ten. The percentage is above the field's maximum of 5000, but its
    // kind allows that to be confirmed.
    for (EntryField field :
         {FieldWith(Sin, "046454287"), FieldWith(Percent, "6000", KeywordKind::PercentConfirmable)}) {
        TestReturn t1;
        // Three checks, but only two questions: No refuses the value, Yes accepts it, and the
        // third check passes on that Yes without asking again.
        t1.prompts.answers = {false, true};
        EXPECT_FALSE(ValidateFieldValue(t1.kernel, field, Messages::Shown));
        EXPECT_TRUE(ValidateFieldValue(t1.kernel, field, Messages::Shown));
        EXPECT_TRUE(ValidateFieldValue(t1.kernel, field, Messages::Shown));
        EXPECT_EQ(t1.prompts.shown.size(), 2U);
        EXPECT_THAT(t1.prompts.proposals, testing::Each(Proposal::No)) << "Yes keeps what failed the check";
    }
}

}  // namespace
}  // namespace korvan::test
