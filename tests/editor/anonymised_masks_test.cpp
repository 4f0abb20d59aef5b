/*
 * Checks how names, numbers and addresses are disguised for an anonymised export. MaskValueText
 * disguises one text by its data type, MaskKeywordValue applies this to both columns of an entry,
 * IsMaskedKeyword decides which entries are disguised at all, and FormatAnonRowText lays out a row
 * of the result.
 */
#include "editor/batch/anonymised_masks.h"

#include <gtest/gtest.h>

namespace korvan {
namespace {

// A text keeps its first character, takes the ordinal in second place and repeats its first letter
// in the rest, or A if it starts with a digit. Lengths, blanks and hyphens stay. A SIN gets eight
// times the ordinal and a new check digit: eight ones have the Luhn sum 12, so 8 completes it to
// 20. The ordinal ':' is the character after '9', that is, the tenth member.
TEST(AnonymisedMasks, EachTypeIsMaskedByItsOwnRule) {
    const struct {
        std::string_view text;
        DataType type;
        char ordinal;
        std::string_view masked;
    } cases[] = {
        {"SMITH-JONES", DataType::Text, '2', "S2SSS-SSSSS"},
        {"48 Larkspur Crescent", DataType::Text, '1', "41 AAAAAAAA AAAAAAAA"},
        {"K7M 4B6", DataType::PostalCode, '3', "K3K 3K3"},
        {"(819) 777-1234 #12", DataType::Phone, '2', "(222) 222-2222 #22"},
        {"B\xC9LANGER \xC9lise", DataType::Text, '1', "B1BBBBBB BBBBB"},  // accented letters too
        {"046-454-286", DataType::Sin, '1', "111-111-118"},
        {"046-454-294", DataType::Sin, '2', "222-222-226"},
        {"", DataType::Sin, '1', ""},                 // nothing to hide, and no number made up
        {"123456", DataType::Digits, ':', "100000"},  // past the ninth member the digit is 0
        {"X", DataType::Text, '1', "X"},
        {"", DataType::Text, '1', ""},
        {"1500.00", DataType::Amount, '1', "1500.00"},
        {"Head of family", DataType::Code, '1', "Head of family"},
    };
    for (const auto& [text, type, ordinal, masked] : cases)
        EXPECT_EQ(MaskValueText(text, type, ordinal), masked) << text;
}

// Each column whole under its own type, so that no word of a several-word name stays readable.
TEST(AnonymisedMasks, BothColumnsOfAValueAreMaskedWhole) {
    // Keyword 102 has no second type, yet its second text must still come back disguised. For 705
    // the code stays readable while its digits are dropped altogether.
    const struct {
        int keyword;
        DataType type;
        DataType secondType;
        std::string_view value;
        std::string_view secondText;
        MaskedColumns masked;
    } cases[] = {
        {20600, DataType::Text, DataType::Text, "Luc Rivard", "Marie Rivard", {"L1L LLLLLL", "M1MMM MMMMMM"}},
        {30141, DataType::Sin, DataType::Amount, "046-454-286", "25.00", {"111-111-118", "25.00"}},
        {102,
         DataType::Text,
         DataType::None,
         "Whitfield",
         "Daniel Whitfield",
         {"W1WWWWWWW", "D1DDDD DDDDDDDDD"}},
        {107, DataType::Sin, DataType::None, "046-454-286", "", {"111-111-118", ""}},
        {705, DataType::Code, DataType::Digits, "Spouse", "1", {"Spouse", ""}},
        // An access code keeps not even its first letter.
        {15670, DataType::Text, DataType::None, "QC7H2M", "", {"AA1A1A", ""}},
        {15670, DataType::Code, DataType::None, "x-9", "", {"A-1", ""}},
    };
    for (const auto& [keyword, type, secondType, value, secondText, masked] : cases)
        EXPECT_EQ(MaskKeywordValue(keyword, type, secondType, value, secondText, '1'), masked) << keyword;
}

TEST(AnonymisedMasks, EveryReturnTypeHidesItsNamesAndTheEmailAddress) {
    // The same keyword can differ between return types: 107 is masked for T1 but not for T2, and
    // 28338 for T5013 but not for T2.
    const struct {
        ReturnType type;
        int keyword;
        bool masked;
    } cases[] = {
        {ReturnType::T1, 102, true},
        {ReturnType::T1, 107, true},
        {ReturnType::T1, 13270, true},
        {ReturnType::T1, 1017, false},
        {ReturnType::T2, 116, true},
        {ReturnType::T5013, 116, true},
        {ReturnType::T3, 116, true},
        {ReturnType::T5013, 28338, true},
        {ReturnType::T2, 28338, false},
        {ReturnType::T3, 31497, true},
        {ReturnType::T2, 107, false},
        // Credentials, whatever the return type.
        {ReturnType::T1, 15670, true},
        {ReturnType::T2, 15670, true},
        {ReturnType::T3, 15670, true},
        {ReturnType::T5013, 15670, true},
    };
    for (const auto& [type, keyword, masked] : cases)
        EXPECT_EQ(IsMaskedKeyword(type, keyword), masked) << FormNumber(type) << " " << keyword;
}

// The name column holds 18 characters, so the long name is cut after "Na". The value is not cut:
// all eleven digits appear.
TEST(AnonymisedMasks, ShortNumbersAreRightAlignedAndOtherTextsFollowTheName) {
    EXPECT_EQ(FormatAnonRowText("T4", "64200.00", "Limestone"), " T4                    64200.00  Limestone");
    EXPECT_EQ(FormatAnonRowText("LastName", "W1WWWWWWW", ""), " LastName            W1WWWWWWW ");
    EXPECT_EQ(FormatAnonRowText("AVeryLongKeywordNameIndeed", "12345678901", "x"),
              " AVeryLongKeywordNa  12345678901 x");
}

}  // namespace
}  // namespace korvan
