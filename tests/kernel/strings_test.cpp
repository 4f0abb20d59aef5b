/*
 * Checks the text helpers one by one: bounded copies, byte sets, replacement, markers and escapes,
 * wrapping, folded comparison, wildcards, masks and the stored form of imported values. They are
 * called directly, without a kernel. ANSI text has one byte per letter, so accented input goes
 * through `Utf8ToAnsi` or is written as hex escapes.
 */
#include "kernel/text/strings.h"

#include <gtest/gtest.h>

#include "kernel/text/folding.h"
#include "kernel/text/imported_text.h"
#include "kernel/text/masks.h"

namespace korvan {
namespace {

using namespace std::string_view_literals;

TEST(Strings, BoundedOperationsStayInsideTheText) {
    EXPECT_EQ(Substring("abc", 7, 2), "");
    // The size counts the terminator: 4 leaves room for three letters, and both 1 and 0 leave
    // none.
    EXPECT_EQ(CopyBounded("abcdef", 4), "abc");
    EXPECT_EQ(CopyBounded("abc", 1), "");
    EXPECT_EQ(CopyBounded("abc", 0), "");
    EXPECT_EQ(CopyBounded("a\0c"sv, 9), "a");
    EXPECT_EQ(RightJustify("42", 8, '0'), "00000042");
    EXPECT_EQ(RightJustify("12345", 3, '0'), "12345");
    EXPECT_EQ(SkipFirstWord("  12  two words"), "two words");
    EXPECT_EQ(SkipFirstWord("alone"), "");
}

// Accented letters and markers are bytes above 0x7F, which a char holds as negative numbers.
TEST(Strings, CharacterSetsTakeEveryByteAsItIs) {
    const struct {
        std::string_view text, set;
        bool consists;
    } sets[] = {
        {"", "abc", true},
        {"12-.(3)", "0123456789-.()", true},
        {"12a", "0123456789-.()", false},
        {"\xE9\xF1\xE9", "\xF1\xE9", true},
        {"\xE9", "ei", false},
        {"a\0b"sv, "ab", false},
    };
    for (const auto& [text, set, consists] : sets)
        EXPECT_EQ(ConsistsOf(text, set), consists) << text << " of " << set;

    EXPECT_TRUE(IsOneOf('\xF1', "x\xF1"));
    EXPECT_FALSE(IsOneOf('\0', "ab"));
    EXPECT_TRUE(IsBlankText("") && IsBlankText("   "));
    EXPECT_FALSE(IsBlankText(" \t") || IsBlankText("\xA0"));
    EXPECT_TRUE(IsAllDigits("0123"));
    EXPECT_FALSE(IsAllDigits("") || IsAllDigits("12 ") || IsAllDigits("\xB2"));
    EXPECT_EQ(LeadingDigits("123abc"), "123");
    // The literal is split because a hex escape takes every hex digit that follows, here the 3 as
    // well.
    EXPECT_EQ(LeadingDigits("\xB2"
                            "3"),
              "");
}

TEST(Strings, ReplacingContinuesBehindTheInsertionAndStopsAtTheCapacity) {
    EXPECT_EQ(ReplaceAll("a&b&", "&", "&amp;"), "a&amp;b&amp;");
    std::string text = "a&b&";
    // The first replacement gives 8 characters. The second would give 12, and with the terminator
    // 13, so it is refused and the first one stands.
    EXPECT_FALSE(ReplaceAllInBuffer(text, 12, "&", "&amp;"));
    EXPECT_EQ(text, "a&amp;b&");
}

TEST(Strings, TheLetterNTildeIsNoFreeTextMarker) {
    const std::string name = Utf8ToAnsi("Muñoz");
    EXPECT_EQ(FreeTextOf(name), std::nullopt);
    EXPECT_EQ(FreeTextOf(MakeFreeTextValue(99, name)), name);
}

TEST(Strings, SubstitutesYearMarkers) {
    EXPECT_EQ(SubstituteYear("{YEAR-1}/{YEAR}{year+2} - 7", 2025), "2024/20252027 - 7");
    EXPECT_EQ(SubstituteYear("{YEAR-1 open", 2025), "{YEAR-1 open");
}

TEST(Strings, DecodesPercentEscapesOnce) {
    // `%2541` gives `%41`, which must not be decoded a second time.
    EXPECT_EQ(DecodePercentEscapes("%41%2541%4A"), "A%41J");
    EXPECT_EQ(DecodePercentEscapes("%ab, 5%4"), "%, 5%4");
}

TEST(Strings, WrapsAtBlanksOnly) {
    EXPECT_EQ(WrapTextAtWidth("one two three four", 7, '\r'), "one two\rthree\rfour");
    EXPECT_EQ(WrapTextAtWidth("one\ntwo six ten", 7, '\r'), "one\ntwo six\rten");
    // A word longer than the width is kept whole on a line of its own.
    EXPECT_EQ(WrapTextAtWidth("unbreakable a", 4, '\r'), "unbreakable\ra");
    EXPECT_EQ(WrapTextAtWidth("one two\rsix ten", 7, '\r'), "one two\rsix ten");
}

TEST(Folding, ReadsBothCodePages) {
    const std::string ansi = Utf8ToAnsi("Éloïse à Façôù");
    EXPECT_EQ(FoldUpper(ansi), "ELOISE A FACOU");
    EXPECT_EQ(FoldUpper(AnsiToOem(ansi)), "ELOISE A FACOU");
    EXPECT_EQ(FoldUpper("\xD1\xF1\xFD"), "=  ");
}

TEST(Folding, Orders) {
    EXPECT_EQ(CompareFoldedN("abcX", "ABCY", 3), 0);
    EXPECT_EQ(CompareFoldedN("ab", "ABC"), -1);
    // The comparison ends at the quote mark, so the a and z behind it do not count.
    EXPECT_EQ(CompareFoldedN("d'a", "D\"z"), 0);
    EXPECT_EQ(CompareIgnoringSeparators("A.B-D", "abd"), 0);
    EXPECT_EQ(CompareIgnoringSeparators("AB.", "AB."), 0);
    // A separator left over at the end still decides: `AB.` comes after `AB` but before `ABC`.
    EXPECT_EQ(CompareIgnoringSeparators("AB.", "AB"), 1);
    EXPECT_EQ(CompareIgnoringSeparators("AB.", "ABC"), -1);
}

TEST(Folding, MatchesWildcards) {
    EXPECT_TRUE(MatchWildcardN("mtl1", "M?L*", 8));
    EXPECT_FALSE(MatchWildcardN("mtl1", "M?L", 8));
    EXPECT_TRUE(MatchOfficeCode("ab x", "AB y", 4));
    EXPECT_TRUE(MatchOfficeCode("abcd", "?B*", 4));
    EXPECT_FALSE(MatchOfficeCode("abc", "AB", 4));
    EXPECT_FALSE(MatchOfficeCode("a", "AB", 4));
}

TEST(Masks, ReshapeOrPointAtTheFault) {
    // The position counts from 1 in the typed text, and 0 means a match. In `12-3 456 789 ` the
    // dash at 3 stands where a digit is due; `123` fails at 4, one past its end. A failed text
    // comes back as typed, letter case included, apart from trailing blanks. When no alternative
    // between bars fits, the position is 1.
    const struct {
        std::string_view typed, mask, text;
        int errorPosition;
    } cases[] = {
        {"123456789", "123-456-789", "123-456-789", 0},
        {"123 456/789  ", "123-456-789", "123-456-789", 0},
        {"12-3 456 789 ", "123-456-789", "12-3 456 789", 3},
        {"123", "123-456-789", "123", 4},
        {"k1a2b3", "A1A 1A1", "K1A 2B3", 0},
        {"k1a2b34", "A1A 1A1", "k1a2b34", 7},
        {"6135550123", "(123) 456-7890", "(613) 555-0123", 0},
        {"1234", "123|1234|12345", "1234", 0},
        {"123456", "123|1234|12345", "123456", 1},
        {"a*", "??", "A*", 0},
        {"a", "??", "a", 2},
    };
    for (const auto& c : cases) {
        const MaskMatch match = MatchMask(c.typed, c.mask);
        EXPECT_EQ(match.text, c.text) << c.typed;
        EXPECT_EQ(match.errorPosition, c.errorPosition) << c.typed;
    }
}

TEST(ImportedText, TakesTheStoredForm) {
    using enum ImportedForm;
    // A SIN that already has separators and a date of six digits stay as they are; as a month and
    // year the same six digits get the day 00. Entities are decoded once, so `&amp;gt;` ends as
    // `&gt;`, and a code with a leading zero, one beyond a byte or an unfinished one is left
    // alone.
    const struct {
        ImportedForm form;
        std::string_view text, stored;
    } cases[] = {
        {Sin, "046454286", "046-454-286"},
        {Sin, "046 454 286", "046 454 286"},
        {PostalCode, "H2X1Y4", "H2X 1Y4"},
        {Phone, "1.613.555.0123 ext 45", "(613) 555-0123 #45"},
        {Phone, "555-0123", "555-0123"},
        {ImportedForm::Date, "15032020", "15-03-2020"},
        {ImportedForm::Date, "15/03/2020", "15-03-2020"},
        {ImportedForm::Date, "032020", "032020"},
        {MonthAndYear, "032020", "00-03-2020"},
        {MonthAndYear, "03/2020", "00-03-2020"},
        {MonthAndYear, "15032020", "15-03-2020"},
        {Plain, "&lt;R&#233;&amp;gt; &#065;&#256;&quot;&#2", "<R\xE9&gt; &#065;&#256;&quot;&#2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatImportedText(c.text, c.form, ReturnType::T1, 2024), c.stored);
    EXPECT_EQ(FormatImportedText("abcdef", Plain, ReturnType::T1, 2024, 4), "abc");
}

}  // namespace
}  // namespace korvan
