#include <gmock/gmock.h>

#include "platform/bytes.h"
#include "support/kernel/small_catalogue.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;

const CatalogueSources kSources{.keywords = R"(
    topic 1 t1 t5013 | Test | Essai
    107 | sin header required=2 tracked alias=Social/Social:3 | Sin | NAS | Number | Numéro
    20  | decimal kind=44 min=-5 max=9 years=2021-2024 only=1,17 count=3 | EighteenCharacters | Déduction | x | x
    group 257
      30 | code codes=1-4 owns=9 | Slip | Feuillet | Slip of {YEAR-1} <Q or RL-1 /> only | Feuillet
      31 | amount+code codes=1-2 for=1,3 split=1 | Pay | Paie | Pay (box 14, box A1) | Paie (cases 14, 15)
        when 3 | Other pay (box 28) | Autre paie
      32 | text except=2 owns=9 column=2
    end
    group 9 linked
      40 | date
      41 | amount columns=2
    end
    22010 | text
    15035 | text required=1 tracked
)"};

TEST(KeywordDictionary, HoldsWhatTheSourceSays) {
    SmallCatalogue small(kSources);
    const KeywordDictionary& dictionary = small.dictionary();

    const KeywordDefinition& sin = dictionary[small.index(107)];
    EXPECT_EQ(sin.dataType, DataType::Sin);
    EXPECT_EQ(sin.rowClass, RowClass::Header);
    EXPECT_EQ(sin.requiredLevel, 2);
    EXPECT_TRUE(sin.tracked);
    ASSERT_EQ(dictionary.aliases().size(), 1U);
    EXPECT_EQ(dictionary.aliases()[0].index, small.index(107));
    EXPECT_EQ(dictionary.aliases()[0].presetCode(), 3);

    const KeywordDefinition& number = dictionary[small.index(20)];
    EXPECT_EQ(std::tuple(number.limits.minimum, number.limits.maximum, number.limits.count),
              std::tuple(-5., 9., 3));
    EXPECT_EQ(number.jurisdictions, 1U << 1 | 1U << 17);
    EXPECT_EQ(dictionary.GetKeywordDataType(small.index(20)), DataType::Integer);
    EXPECT_EQ(dictionary.GetKeywordFieldWidth(small.index(20)), 12);

    EXPECT_TRUE(dictionary.limits(small.index(30)).isUnlimited());
    EXPECT_TRUE(dictionary[small.index(31)].isSplitByJurisdiction());
    EXPECT_TRUE(dictionary.IsSecondColumnEditable(small.index(31)));
    EXPECT_EQ(dictionary.GetKeywordSubFieldWidth(small.index(31))->width, 45);
    EXPECT_EQ(dictionary.GetKeywordName(small.index(32)), "K32");
}

TEST(KeywordDictionary, ABadIndexOrNumberFindsNothing) {
    SmallCatalogue small(kSources);
    const KeywordDictionary& dictionary = small.dictionary();
    for (const int bad : {-1, 0, dictionary.size(), 1 << 30}) {
        EXPECT_EQ(dictionary.GetKeywordDataType(bad), DataType::None);
        EXPECT_EQ(dictionary.limits(bad).count, 0);
        EXPECT_EQ(dictionary.GetKeywordName(bad) + dictionary.ReadKeywordDescription(bad), "");
        EXPECT_TRUE(dictionary.GetLinkOwnersOfKeyword(bad).empty());
        EXPECT_FALSE(dictionary.IsRowStartKeyword(bad));
        EXPECT_FALSE(dictionary.FindKeywordIndex(bad));
    }
}

TEST(KeywordDictionary, YearBitsCoverEightYearsAndClampBeyondThem) {
    for (const auto& [year, mask, exists] : {std::tuple(2001, 128, false),
                                             {2021, 32, true},
                                             {2024, 4, true},
                                             {2025, 2, false},
                                             {2026, 1, false}}) {
        SmallCatalogue small(kSources, {.year = year});
        EXPECT_EQ(small.dictionary().yearMask(), mask) << year;
        EXPECT_EQ(small.dictionary().existsInTaxYear(small.index(20)), exists) << year;
    }
}

TEST(KeywordDictionary, FindsNamesWhateverTheirCaseAccentsOrTail) {
    SmallCatalogue english(kSources);
    EXPECT_EQ(english.dictionary().FindKeywordByName("eighteencharacters and more"), english.index(20));
    EXPECT_FALSE(english.dictionary().FindKeywordByName("Eighteen"));
    EXPECT_EQ(english.dictionary().GetKeywordInOtherLanguage(english.index(107))->description,
              Utf8ToAnsi("Numéro"));

    SmallCatalogue french(kSources, {.language = Language::French});
    french.office.host.profile["Editor/KeywordsUpper"] = "1";
    EXPECT_EQ(french.dictionary().FindKeywordByName("deduction"), french.index(20));
    EXPECT_EQ(french.dictionary().GetKeywordName(french.index(20)), Utf8ToAnsi("DÉDUCTION"));
    EXPECT_EQ(french.dictionary().GetKeywordInOtherLanguage(french.index(107))->name, "Sin");
}

TEST(KeywordDictionary, LinkedGroupsComeFirstAndKnowTheirOwners) {
    SmallCatalogue small(kSources);
    const KeywordDictionary& dictionary = small.dictionary();
    EXPECT_EQ(dictionary.GetKeywordGroupRange(small.index(41)), (KeywordRange{1, 2}));
    EXPECT_EQ(dictionary.firstOwnIndex(), small.index(107));
    ASSERT_EQ(dictionary.groups().size(), 1U);
    EXPECT_EQ(dictionary.groups()[0], (KeywordRange{small.index(30), small.index(32)}));
    EXPECT_TRUE(dictionary.IsRepeatingGroupStart(small.index(30)));
    EXPECT_FALSE(dictionary.IsRepeatingGroupStart(small.index(40)));
    EXPECT_THAT(dictionary.GetLinkOwnersOfKeyword(small.index(40)),
                ElementsAre(small.index(30), small.index(32)));
    EXPECT_THAT(dictionary.GetLinkOwnersOfKeyword(small.index(41)), ElementsAre(small.index(32)));
    EXPECT_FALSE(dictionary.AppliesInColumn(small.index(41), 1));
    EXPECT_TRUE(dictionary.AppliesInColumn(small.index(41), 2));
}

// A link counts for a linked keyword by the keyword's entry in the link table: none, or one beyond the
// applicability pool, applies; one at the pool's very end does not, whatever the byte there holds.
TEST(KeywordDictionary, ALinkCountsByTheEntryOfTheLinkedKeyword) {
    for (const auto& [beyondEnd, owners] : {std::pair(0, 1U), {1, 2U}}) {
        SmallCatalogue small(kSources);
        small.Alter([&](SystemFileContent& file) {
            Bytes& section = file.sections[SysSection::Keywords];
            const std::size_t rows = LoadAt<std::uint32_t>(section, 12);
            const std::size_t limits = 20 + rows * (KeywordSection::kRowSize + 2);
            const std::size_t pool = limits + 1 + (section[limits] + 1U) * KeywordSection::kLimitsSize;
            const std::uint16_t poolSize = LoadAt<std::uint16_t>(section, pool);
            section[pool + 2 + poolSize - 1] = '*';
            // Keyword 41 is the last of the linked group, so its entry ends the section.
            ASSERT_TRUE(StoreAt<std::uint16_t>(section, section.size() - 2, poolSize + beyondEnd));
        });
        EXPECT_EQ(small.dictionary().GetLinkOwnersOfKeyword(small.index(41)).size(), owners) << beyondEnd;
    }
}

TEST(KeywordDictionary, ACodeBeyondThePoolApplies) {
    SmallCatalogue small(kSources);
    const auto applying = [&](int number) {
        std::vector<int> codes;
        for (const int code : {1, 2, 3, 4, 70000, INT32_MAX})
            if (small.dictionary().AppliesForCode(small.index(number), code))
                codes.push_back(code);
        return codes;
    };
    EXPECT_THAT(applying(31), ElementsAre(1, 3, 70000, INT32_MAX));
    EXPECT_THAT(applying(32), ElementsAre(1, 3, 4, 70000, INT32_MAX));
}

TEST(KeywordDictionary, AJurisdictionWordAcrossThePoolsEndMeansEverywhere) {
    SmallCatalogue small({.keywords = "topic 1 t1 | A | A\n 10 | text only=3"});
    small.Alter([](SystemFileContent& file) { ++file.sections[SysSection::Keywords][20 + 18 + 12]; });
    EXPECT_EQ(small.dictionary().GetKeywordJurisdictionMask(1), 1U);
}

TEST(KeywordDictionary, ReturnTypeAndEditionChangeSomeKeywords) {
    SmallCatalogue partnership(kSources, {.type = ReturnType::T5013});
    EXPECT_EQ(partnership.dictionary().GetKeywordDataType(partnership.index(22010)), DataType::Amount);
    EXPECT_EQ(partnership.dictionary()[partnership.index(15035)].requiredLevel, 1);

    SmallCatalogue custom(kSources);
    custom.office.utility.edition = 2;
    EXPECT_EQ(custom.dictionary().GetKeywordDataType(custom.index(22010)), DataType::Text);
    EXPECT_EQ(custom.dictionary()[custom.index(15035)].requiredLevel, 2);
    EXPECT_FALSE(custom.dictionary()[custom.index(15035)].tracked);
}

TEST(KeywordDictionary, DescriptionsFollowTheYearTheProvinceAndTheSelector) {
    SmallCatalogue small(kSources);
    const KeywordDictionary& dictionary = small.dictionary();
    EXPECT_EQ(dictionary.ReadKeywordDescription(small.index(30)), "Slip of 2024 or RL-1 only");
    EXPECT_EQ(dictionary.ReadKeywordDescription(small.index(30), 1, QuebecParts::Drop), "Slip of 2024 only");
    EXPECT_EQ(dictionary.ReadKeywordDescription(small.index(31), 3), "Other pay (box 28)");

    const auto box = [&](int selector, BoxChoice choice) {
        const auto found = dictionary.GetKeywordBoxReference(small.index(31), selector, choice);
        return found ? found->text + (found->provincial ? " provincial" : "") : "none";
    };
    EXPECT_EQ(box(1, BoxChoice::First), "14");
    EXPECT_EQ(box(1, BoxChoice::Second), "A1 provincial");
    EXPECT_EQ(box(3, BoxChoice::First), "28");
    EXPECT_EQ(box(3, BoxChoice::Second), "none");
}

TEST(BoxReference, IsReadFromADescription) {
    const std::tuple<std::string, Language, SlipBoxes> cases[] = {
        {"Income (boxes 14, 15)", Language::English, {"14+", ""}},
        {"Gain in column 3", Language::English, {"3", ""}},
        {"Portion of box 16 (box B2)", Language::English, {"", "B2"}},
        {"Box 1234567", Language::English, {"12345", ""}},
        {"Mailbox number, box 4", Language::English, {}},
        {"Revenu (case 14) (case A-1)", Language::French, {"14", ""}},
        {"Portions de la case 16", Language::French, {}},
        {"box", Language::English, {}},
    };
    for (const auto& [description, language, boxes] : cases)
        EXPECT_EQ(ParseBoxReferences(description, language), boxes) << description;
}

TEST(KeywordDictionary, ReadsTheLayoutOfEarlyFiles) {
    SmallCatalogue small(kSources, {.year = 2026});
    small.Alter([](SystemFileContent& file) {
        ByteWriter keywords;
        keywords.u16(24).u16(2).zeros(18);
        keywords.i16(77).u16(0).u16(1).zeros(8).u16(0x02C0).u16(0);
        keywords.u16(0).u16(1).u8(0).zeros(18).u16(0).u16(0).u16(0).u16(1).text("", 13).text("Old", 13);
        file.version = 3;
        file.sections = {
            {SysSection::Keywords, keywords.take()},
            {SysSection::Aliases, ByteWriter().u16(1).text("Older", 14).i16(1).i16(-4).take()},
            {SysSection::EnumIndex,
             ByteWriter().u16(2).u16(1).u16(5).zeros(8).u16(0).u16(1).u16(3).u16(0).take()},
            {SysSection::EnumEntries, ByteWriter().u16(4).u16(0).u16(2).u8(4).zeros(5).take()},
            {SysSection::EnumTexts, ByteWriter().text("..Yes", 5).u16(0).take()},
        };
    });
    ASSERT_TRUE(small.kernel().started());
    EXPECT_EQ(small.dictionary().yearMask(), 32);
    EXPECT_EQ(small.dictionary().FindKeywordByName("old"), small.index(77));
    EXPECT_EQ(small.dictionary().aliases()[0].presetCode(), 4);
    EXPECT_EQ(small.enumerations().EnumCodeToText(77, 4).text, "Yes");
}

}  // namespace
}  // namespace korvan::test
