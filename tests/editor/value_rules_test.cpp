/*
 * Judges typed text by keyword, return type and year, and checks the text accepted or the number
 * of the message that stopped it. The table tests go through Check, which builds a new return for
 * a row, stores the values the row names, calls Judge and folds the verdict into one string. One
 * sweep feeds awkward text to the dictionaries and looks just at the messages. The last two tests
 * type into rows as a preparer does, so they also cover what a row shows after Enter.
 */
#include "editor/rules/value_rules.h"

#include <gtest/gtest.h>

#include "support/editor/preparer.h"
#include "support/kernel/values_text.h"

namespace korvan::test {
namespace {

using enum ReturnType;

struct Case {
    ReturnType type;
    int year;
    int keyword;
    const char* typed;
    // The text as accepted, "refused N", or "warned N" when the preparer declined a warning.
    const char* outcome;
    // Other keywords put in the store before the value is judged, as number=value. With 27424=1
    // there, 20030 completes 123456782 with RR0001 instead of RC0001.
    const char* values = "";
};

// The text goes in as both value and third text, so the field argument alone decides which of the
// two is judged. Messages are shown, so that pat.prompts records them for the callers.
ValueVerdict Judge(Preparer& pat, int keyword, const std::string& text, FieldId field = FieldId::Value) {
    const tagKwDataIdx_s at = pat.doc.taxReturn().address(keyword);
    return ValidateKeywordValue({pat.doc.kernel(), at, at}, pat.doc.records(),
                                {.field = field, .valueText = text, .thirdText = text, .valueWidth = 6},
                                Messages::Shown);
}

void Check(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        Preparer pat({.type = c.type, .year = c.year});
        // Answers no to a warning, so a warning stops the value as a refusal does and leaves its
        // number in the verdict.
        pat.prompts.defaultAnswer = false;
        FillStore(pat.doc.taxReturn().store, c.values);
        const int kwIndex = pat.doc.taxReturn().address(c.keyword).kwIndex;
        EXPECT_NE(pat.doc.kernel().dictionary()[kwIndex].kind, KeywordKind::None) << c.keyword;

        const ValueVerdict verdict = Judge(pat, c.keyword, c.typed);
        // The verdict has one number for both endings, so the recorded warnings tell them apart.
        // 20030 with 123456789 in 2001 leaves a warning and reads "warned 1109"; 123456782RP in
        // 2024 leaves none and reads "refused 1108". A verdict without a new text counts as the
        // text typed.
        const std::string how = pat.prompts.warnings.empty() ? "refused " : "warned ";
        EXPECT_EQ(verdict.refusal ? how + std::to_string(verdict.refusal) : verdict.text.value_or(c.typed),
                  c.outcome)
            << c.keyword << " in " << c.year << ": " << c.typed;
    }
}

// By the Luhn sum 123456782 gives 40 and 123456789 gives 47, so the second has a wrong check
// digit. Under 20030 the program letters come from the keyword even if others were typed: rp0002
// becomes RC0002, and the 0002 is kept.
TEST(ValueRules, BusinessNumbersTakeTheirKeywordsProgram) {
    Check({{T2, 2024, 20030, "123456782rp0002", "123456782RC0002"},
           {T2, 2024, 20030, "123456782RP", "refused 1108"},
           {T2, 2024, 20030, "046454286", "refused 474"},
           {T2, 2001, 20030, "123456789", "warned 1109"},
           {T2, 2024, 20030, "123456782", "123456782RR0001", "27424=1"},
           {T2, 2001, 22800, "123456782", "123456782RZ0001"},
           {T2, 2021, 27417, "anything", "anything"},
           {T5013, 2024, 12478, "123456782", "123456782RZ0001"},
           {T5013, 2024, 15342, "123456789", "warned 474"},
           {T5013, 2024, 27334, "123456782", "123456782RR0001"},
           {T3, 2024, 30042, "NR", "refused 474"},
           {T3, 2024, 30042, "123456782rt0002", "123456782RT0002"},
           {T3, 2024, 31068, "123456782", "123456782"},
           {T3, 2024, 31139, "123456782xx", "123456782RP0001"}});
}

// A refusal or a warning shows the form that the keyword takes, not that of another kind of number.
TEST(ValueRules, AMessageShowsTheFormThatTheRuleTakes) {
    Check({{T3, 2024, 30143, "123456782aa0001", "123456782AA0001"},
           {T3, 2024, 30143, "123456782", "refused 1108"},
           {T3, 2024, 30998, "1234567892", "1234567892IC0001"},
           {T3, 2024, 30998, "1234567892 IC 0001", "warned 473"}});
    for (const auto& [keyword, typed, form] : {std::tuple(30143, "123456782", "123456782AA0001"),
                                               {30998, "1234567892 IC 0001", "1234567892IC0001"}}) {
        Preparer pat({.type = T3, .year = 2024});
        pat.prompts.defaultAnswer = false;
        std::ignore = Judge(pat, keyword, typed);
        const std::vector<std::string> shown = pat.prompts.TakeShown();
        EXPECT_TRUE(std::ranges::any_of(
            shown, [&](const std::string& text) { return text.find(form) != std::string::npos; }))
            << keyword << ": " << testing::PrintToString(shown);
    }
}

// The same number can warn or be refused, depending on the year and the keyword: 1234567890 under
// 30012 warns in 2016 and is refused in 2017, and T00000008 warns under 30011 but is refused under
// 30931.
TEST(ValueRules, QuebecAndTrustNumbers) {
    Check({{T2, 2024, 20601, "1234567892", "1234567892 IC 0001"},
           {T2, 2024, 20601, "1234567890", "warned 1120"},
           {T2, 2016, 27339, "1234567890", "refused 1120"},
           {T2, 2016, 27339, "1234567892 I", "refused 1181"},
           {T2, 2024, 28310, "1234567892 rs", "1234567892 RS 0001"},
           {T2, 2024, 20020, "1134567892", "refused 997", "20120=2"},
           {T5013, 2024, 20020, "1234567892", "1234567892 SP 0001", "20120=2"},
           {T2, 2024, 20020, "12A", "warned 78", "20120=9"},
           {T3, 2024, 30905, "1234567892", "1234567892TQ0001"},
           {T3, 2016, 30012, "1234567890", "warned 1120"},
           {T3, 2017, 30012, "1234567890", "refused 1120"},
           {T3, 2025, 31551, "12", "refused 1143"},
           {T1, 2025, 14554, "12", "refused 486"},
           {T3, 2024, 30011, "t00000007", "T00-0000-07"},
           {T3, 2024, 30011, "T00000008", "warned 99"},
           {T3, 2024, 30931, "T00000008", "refused 99"},
           {T3, 2024, 30011, "T0", "refused 494"}});
}

// The two rows for 17404 mark the edge of its range: a 2023 return takes the last day of 2024 and
// refuses the day after.
TEST(ValueRules, FormsAndDates) {
    Check({{T1, 2025, 17504, "12", "warned 473"},
           {T1, 2025, 17507, "a12345", "A-12345"},
           {T1, 2025, 17401, "12345", "warned 770"},
           {T1, 2023, 17404, "31-12-2024", "31-12-2024"},
           {T1, 2023, 17404, "01-01-2025", "refused 756"},
           {T2, 2024, 20010, "31-12-2023", "refused 755"},
           {T1, 2025, 15247, "g12ab_", "G12AB_"},
           {T1, 2025, 14908, "A123400", "refused 1171"},
           {T1, 2025, 15966, "abcde12345fghij", "ABCDE-12345-FGHIJ"},
           {T1, 2025, 15857, "https://www.example.ca/a_b?c=1", "https://www.example.ca/a_b?c=1"},
           {T1, 2025, 15857, "example.c", "refused 1189"},
           {T1, 2025, 16779, "093000", "09:30:00"},
           {T1, 2025, 13701, "18", "00000018"},
           {T2, 2024, 29074, "123456789RQ0001", "refused 473"},
           {T2, 2024, 29647, "1000000", "refused 473"},
           {T2, 2024, 26746, "123456789", "warned 121", "27326=1"},
           {T2, 2024, 26585, "1234567890ab0001", "1234567890TQ0001"}});
}

TEST(ValueRules, AnyTextIsJudgedAndEveryMessageHasWords) {
    for (const ReturnType type : {T1, T2, T3, T5013}) {
        Preparer pat({.type = type, .year = 2025, .language = Language::French});
        pat.prompts.defaultAnswer = false;
        const KeywordDictionary& dictionary = pat.doc.kernel().dictionary();
        for (int index = 1; index < dictionary.size(); ++index) {
            const KeywordDefinition& keyword = dictionary[index];
            if (IsOneOf(keyword.kind, KeywordKind::None, KeywordKind::FamilyRole))
                continue;
            // Covers no text, one digit, a business number cut off inside its suffix, ten digits
            // with one letter, and 255 characters. The verdicts are not compared; the rules just
            // have to get through them.
            for (const std::string& text :
                 std::vector<std::string>{"", "1", "123456782R", "1234567892I", std::string(255, 'x')})
                for (const FieldId field : {FieldId::Value, FieldId::Third})
                    Judge(pat, keyword.number, text, field);
            // Taken for one keyword at a time, so that a failure names its keyword. A leading
            // space or a trailing colon would point to a message put together with an empty part.
            for (const std::string& shown : pat.prompts.TakeShown())
                EXPECT_FALSE(shown.empty() || shown.starts_with(' ') || shown.ends_with(": "))
                    << keyword.number;
        }
    }
}

TEST(ValueRules, APreparerEntersAnIdentity) {
    Preparer pat;
    pat.NewClient();
    pat.prompts.answers = {false};
    // The false answer turns down the warning, so Put fails and the entry stays open for Type and
    // Enter to correct.
    EXPECT_FALSE(pat.Put(kw::Sin, "046454287"));
    pat.Type("046454286");
    EXPECT_TRUE(pat.Enter());
    // Drops the messages of the first number, so the warnings compared below are the telephone's
    // alone.
    pat.prompts.TakeShown();
    EXPECT_TRUE(pat.Put(kw::PostalCode, "h2x1y4"));
    EXPECT_EQ(pat.Row(kw::Sin).column1, "046-454-286");
    EXPECT_EQ(pat.Row(kw::PostalCode).column1, "H2X 1Y4");

    pat.prompts.answers = {false};
    EXPECT_FALSE(pat.Put(kw::Telephone, "555-0123"));
    EXPECT_EQ(pat.prompts.warnings, std::vector<std::string>{"The telephone number is not valid."});
    pat.Type("6135550123 x12");
    EXPECT_TRUE(pat.Enter());
    EXPECT_EQ(pat.Row(kw::Telephone).column1, "(613) 555-0123 #12");
}

TEST(ValueRules, APreparerEntersABusinessNumber) {
    Preparer pat({.type = T2, .year = 2024});
    pat.NewClient();
    ASSERT_TRUE(pat.Select(kw::BusinessNumber));
    pat.Type("123456789");
    // In 2024 a wrong check digit gives a tip and Enter fails; the corrected number is then typed
    // without selecting the row again. After an Enter that succeeds, the row is selected anew.
    EXPECT_FALSE(pat.Enter());
    EXPECT_EQ(pat.prompts.tips, std::vector<std::string>{"The check digit of the number is wrong."});
    pat.Type("123456782");
    EXPECT_TRUE(pat.Enter());
    EXPECT_EQ(pat.Row(kw::BusinessNumber).column1, "123456782RC0001");
    ASSERT_TRUE(pat.Select(kw::BusinessNumber));
    pat.Type("nr");
    EXPECT_TRUE(pat.Enter());
    EXPECT_EQ(pat.Row(kw::BusinessNumber).column1, "NR");
}

}  // namespace
}  // namespace korvan::test
