/*
 * Checks how coded values are offered, read and shown: which codes a keyword allows, how typed
 * text becomes a stored value and back, and how markup in a text is resolved. The lists are
 * compiled from the text below, and the table answers from the year, jurisdictions and edition of
 * the office around it. Tests change that state before they ask, or alter the file to see how the
 * table copes with bad offsets.
 */
#include <gmock/gmock.h>

#include "kernel/store/tax_return.h"
#include "platform/bytes.h"
#include "support/kernel/small_catalogue.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;

// Keywords 11 and 12 share the list fruit but differ in their selectors: 11 allows group A for
// selector 1 and the whole list for selector 2, while 12 has group A alone.
const CatalogueSources kSources{.keywords = R"(
    topic 1 t1 | Test | Essai
    group
      10 | code codes=1-3
      11 | code list=fruit for=1:A,2
      12 | code list=fruit for=1:A
    end
    20 | code years-back=3
    21 | code years-back=3 kind=50
    22 | code list=outline
    23 | code list=60
    24 | amount
)",
                                .lists = R"(
    list fruit 2 t1
      1  | Apple            | Pomme  | groups=A
      2  | (Peach)          | Pêche  | once
      3  | Crop of {YEAR-1} | {YEAR} | years=2021-
      4  | Fig              | Figue  | years=-2022
      5  | Maple            | Érable | only=1
      99 | Other            | Autre  | free-text
    list outline t1 open
      0   | Assets | Actif    | heading level=1
      100 | Cash   | Encaisse
    list edition 60 t1
      1 | Apple | Pomme
      2 | Two   | Deux
)"};

TEST(EnumerationTable, OffersTheCodesOfTheYearJurisdictionAndSelector) {
    SmallCatalogue small(kSources);
    const EnumerationTable& lists = small.enumerations();
    // In 2025 Fig is missing because it ended in 2022, and Maple because its jurisdiction is not
    // set. Selector 1 leaves just group A, and selector 3, which the keyword does not name, leaves
    // nothing.
    EXPECT_THAT(lists.AllowedEnumValues(small.index(11), 2), ElementsAre(1, 2, 3, 99));
    EXPECT_THAT(lists.AllowedEnumValues(small.index(11), 1), ElementsAre(1));
    EXPECT_THAT(lists.AllowedEnumValues(small.index(11), 3), ElementsAre());
    EXPECT_FALSE(lists.IsEnumValueValid(small.index(11), 5));
    // Sets bit 1, the jurisdiction that only=1 asks for, and code 5 becomes valid without a
    // restart.
    small.kernel().taxReturn().jurisdictionMask = 1U << 1;
    EXPECT_TRUE(lists.IsEnumValueValid(small.index(11), 5));

    // Peach is outside group A. Keyword 11 can still reach it through selector 2, but keyword 12
    // has no selector that leads to it.
    EXPECT_TRUE(lists.IsEnumValueEverAllowed(2, small.index(11)));
    EXPECT_FALSE(lists.IsEnumValueEverAllowed(2, small.index(12)));
    // The selector 1000000 lifts the group limit: code 2 passes here although keyword 12 otherwise
    // never allows it.
    EXPECT_TRUE(lists.IsEnumValueAllowedForSelector(small.index(12), 2, 1000000));
    EXPECT_TRUE(lists.IsEntryUnique(*lists.GetEnumEntryByCode(2, 2)));
    EXPECT_FALSE(lists.IsEntryUnique(*lists.GetEnumEntryByCode(2, 3)));
}

TEST(EnumerationTable, ACodeThatIsStillCurrentSurvivesIntoTheLastYear) {
    SmallCatalogue small(kSources, {.year = 2026});
    // Crop has an open end, 2021-, and stays valid in 2026, while Fig, with its end in 2022, does
    // not.
    EXPECT_TRUE(small.enumerations().IsEnumValueValid(small.index(11), 3));
    EXPECT_FALSE(small.enumerations().IsEnumValueValid(small.index(11), 4));
    EXPECT_TRUE(small.enumerations().IsEnumEntryForYear({.yearFlags = 1}));
}

TEST(EnumerationTable, YearRangesEndWithTheTaxYearOnlyForTheirKind) {
    SmallCatalogue small(kSources);
    // Three years back from 2025 are 2022 to 2024, without the tax year itself. Kind 50 in the
    // next line has the same start but includes 2025.
    EXPECT_THAT(small.enumerations().AllowedEnumValues(small.index(20), 0), ElementsAre(2022, 2023, 2024));
    EXPECT_EQ(small.enumerations().GetEnumYearRange(small.index(21), 243), (YearRange{2022, 2025}));
    EXPECT_EQ(small.enumerations().GetEnumFieldWidth(243), 5);
    EXPECT_EQ(small.enumerations().GetCodedValueText("2023", small.index(20)).text, "2023");
}

TEST(EnumerationTable, TextsBecomeStoredValuesAndBack) {
    SmallCatalogue small(kSources);
    const struct {
        int keyword;
        // The text as typed, the value it is stored as, and the text shown for that value. Case,
        // outer blanks and brackets do not matter when matching. Text that is not in the list goes
        // after the free-text code 99, cut to 75 characters, and a number unknown to the open list
        // 22 is kept as typed.
        std::string typed, stored, shown;
    } cases[] = {
        {11, "apple", "1", "Apple"},
        {11, " peach", "2", "(Peach)"},
        {11, "(Crop of 2024)", "3", "Crop of 2024"},
        {11, "Kiwi", "99\xF1  Kiwi", "Kiwi"},
        {11, std::string(90, 'x'), "99\xF1  " + std::string(75, 'x'), std::string(75, 'x')},
        {22, "100", "100", "Cash"},
        {22, "555", "555", "555"},
    };
    for (const auto& [keyword, typed, stored, shown] : cases) {
        EXPECT_EQ(small.enumerations().BuildCodedValue(typed, small.index(keyword)).value, stored);
        EXPECT_EQ(small.enumerations().GetCodedValueText(stored, small.index(keyword)).text, shown);
    }
    EXPECT_EQ(small.enumerations().BuildCodedValue("  ", small.index(11)).value, "");
    // Cash is found by its text when code 100 is passed along as the third argument.
    EXPECT_EQ(small.enumerations().BuildCodedValue("Cash", small.index(22), 100).value, "100");
    EXPECT_TRUE(small.enumerations().BuildCodedValue("Kiwi", small.index(10)).unlisted);
    // The open list keeps 555 and shows it, but found still tells the caller that there is no
    // entry for it.
    EXPECT_FALSE(small.enumerations().GetCodedValueText("555", small.index(22)).found);
}

TEST(EnumerationTable, ABadNumberIsRefusedAndReported) {
    SmallCatalogue small(kSources);
    // With this mode the reports arrive as messages, which the end of the test compares.
    small.kernel().settings().reportMode = 'D';
    // List numbers run below size(), so this is the first number that is too high.
    const int past = small.enumerations().size();
    EXPECT_TRUE(small.enumerations().EntriesForYear(past).empty());
    EXPECT_FALSE(small.enumerations().GetEnumFieldWidth(0));
    // 24 is no list here, so the code itself comes back as text.
    EXPECT_EQ(small.enumerations().EnumCodeToText(24, 7).text, "7");
    // Exactly two reports, in the order of the calls; the width of list 0 is refused without one.
    EXPECT_THAT(small.prompts.messages,
                ElementsAre("Got err 1270, ErrObject = 64, ErrType =" + std::to_string(past) + ", ",
                            "Got err 1135, ErrObject = 64, ErrType =24, "));
}

TEST(EnumerationTable, AnEditionRenamesOnlyItsOwnList) {
    SmallCatalogue small(kSources);
    // Code 1 is Apple in both lists, so the checks show that the edition changes the name in list
    // 60 and leaves list 2 alone.
    small.office.utility.edition = 2;
    EXPECT_EQ(small.enumerations().GetEnumValueText(60, 1), "Quenthal");
    EXPECT_EQ(small.enumerations().GetEnumValueText(2, 1), "Apple");
}

TEST(EnumerationTable, AnEntryThatPointsOutsideTheFileIsEmptyAndExistsEverywhere) {
    SmallCatalogue small(kSources);
    // An entry takes 22 bytes, so 22 + 8 is byte 8 of the second entry. The three changes put a
    // text offset beyond the end, let a jurisdiction list run over the end and set a text length
    // to zero.
    small.Alter([](SystemFileContent& file) {
        Bytes& entries = file.sections[SysSection::EnumEntries];
        StoreAt<std::uint16_t>(entries, 6, 0xFFFF);  // the first entry's text
        StoreAt<std::uint16_t>(entries, 10, 6);      // its jurisdictions, across the pool's end
        StoreAt<std::uint8_t>(entries, 22 + 8, 0);   // the second entry's length
    });
    // The two texts are joined, so the result is empty only if both are.
    EXPECT_EQ(small.enumerations().GetEnumValueText(2, 1) + small.enumerations().GetEnumValueText(2, 2), "");
    // A jurisdiction list that cannot be read counts as no restriction, so the code stays valid.
    EXPECT_TRUE(small.enumerations().IsEnumValueValid(small.index(11), 1));
}

// The byte 0x98 stands for the tax year and may carry an offset: -1 gives 2024 and +10 gives 2035.
// A slash ends it, so the "-1" after the slash stays as text. The Quebec part between <Q and /> is
// kept or dropped by the argument, and without its closing mark it is left as it stands.
TEST(TextMarkup, OfAnEntryIsResolved) {
    const std::tuple<std::string, QuebecParts, std::string> cases[] = {
        {"\x98-1, \x98+10, \x98/-1, \x98", QuebecParts::Drop, "2024, 2035, 2025-1, 2025"},
        {"Kept~Pcut", QuebecParts::Drop, "Kept"},
        {"A~pcut~/pB", QuebecParts::Drop, "AB"},
        {"A~PB~EC~/E", QuebecParts::Drop, "A~PBC"},
        {"T4<Q/RL-1/> slip", QuebecParts::Keep, "T4/RL-1 slip"},
        {"T4<Q/RL-1/> slip", QuebecParts::Drop, "T4 slip"},
        {"@a@\x82  ", QuebecParts::Drop, "a@é"},
        {"<Q open", QuebecParts::Drop, "<Q open"},
    };
    for (const auto& [stored, quebec, shown] : cases)
        EXPECT_EQ(AnsiToUtf8(RenderEntryText(stored, 2025, quebec)), shown);
}

}  // namespace
}  // namespace korvan::test
