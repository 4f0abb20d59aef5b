#include "kernel/text/identifiers.h"

#include <gtest/gtest.h>

#include "kernel/text/code_amounts.h"
#include "kernel/text/pattern.h"

namespace korvan {
namespace {

TEST(Identifiers, SocialInsuranceNumbers) {
    EXPECT_TRUE(CheckSin("046 454 286"));
    EXPECT_EQ(CheckSin("046 454 286").text, "046-454-286");
    EXPECT_EQ(CheckSin("046454287").status, NumberCheck::BadCheckDigit);
    EXPECT_EQ(CheckSin("04645428").status, NumberCheck::BadForm);
    EXPECT_EQ(SinTextToNumber("046-454-286"), 46454286);
    EXPECT_EQ(SinTextToNumber("046454286123"), 46454286);
    EXPECT_EQ(SinTextToNumber("04"), 4);
    EXPECT_EQ(FormatSinGroups(46454286), "046-454-286");
    EXPECT_EQ(FormatSinGroups(0), "000-000-000");
}

TEST(Identifiers, LuhnVariants) {
    EXPECT_TRUE(CheckLuhnDigits("4111111111111111"));
    EXPECT_FALSE(CheckLuhnDigits("18"));
    EXPECT_FALSE(CheckLuhnDigits("125"));  // right under the standard weighting
    EXPECT_TRUE(CheckLuhnDigits("126"));

    EXPECT_EQ(CheckNumberCheckDigit(" 12345-6782").text, "123456782");
    EXPECT_TRUE(CheckNumberCheckDigit(" 12345-6782"));
    EXPECT_TRUE(CheckNumberCheckDigit("1234567897"));
    EXPECT_EQ(CheckNumberCheckDigit("1234567890").status, NumberCheck::BadCheckDigit);
    EXPECT_EQ(CheckNumberCheckDigit("123-456-782").status, NumberCheck::BadForm);
}

TEST(Identifiers, QuebecEnterpriseNumbers) {
    using enum EnterpriseNumberCheck;
    using enum ReturnType;
    const struct {
        std::string_view text;
        int keyword;
        ReturnType returnType;
        int year;
        EnterpriseNumberCheck expected;
    } cases[] = {
        {"114000000", 0, T3, 2024, BadForm},
        {"1140000003", 0, T3, 2024, BadCheckDigit},
        {"2240000002", 0, T3, 2024, Valid},
        {"8840000002", 14554, T3, 2024, BadPrefix},
        {"8840000002", 14554, T1, 2018, Valid},
        {"8840000002", 14554, T1, 2017, BadPrefix},
        {"3340000002", 20031, T2, 2016, Valid},
        {"3340000002", 20031, T2, 2017, BadPrefix},
        {"2240000002", 20031, T2, 2018, BadPrefix},
        {"8830000004", 20031, T2, 2018, Valid},
        {"1130000004", 20031, T2, 2017, BadThirdDigit},
        {"2230000004", 14734, T1, 2010, BadThirdDigit},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckQuebecEnterpriseNumber(c.text, c.keyword, c.returnType, c.year), c.expected)
            << c.text << " in " << c.year;
}

TEST(Identifiers, BusinessNumbers) {
    EXPECT_TRUE(ValidateBusinessNumberAny("123456782RP0002", NrPe::Refused, 2024));
    for (const char* text : {"", "123456782", "123456783RC0001", "046454286RC0001", "123456782XY0001",
                             "123456782rc0001", "123456782RC00011", "NR"})
        EXPECT_FALSE(ValidateBusinessNumberAny(text, NrPe::Refused, 2006)) << text;
    EXPECT_TRUE(ValidateBusinessNumber("123456782RZ0001", "RZ", NrPe::Refused, 2024));
    EXPECT_FALSE(ValidateBusinessNumber("123456782RC0001", "RZ", NrPe::Refused, 2024));
    EXPECT_TRUE(ValidateBusinessNumberAny("NR", NrPe::Refused, 2005));
    EXPECT_TRUE(ValidateBusinessNumberAny("PE", NrPe::Allowed, 2024));
    EXPECT_FALSE(ValidateBusinessNumberAny("nr", NrPe::Allowed, 2024));
}

TEST(Identifiers, TenDigitNumbers) {
    EXPECT_TRUE(TenDigitCheckDigitOk("3000000000"));  // the computation gives 10
    EXPECT_TRUE(TenDigitCheckDigitOk("2100000001"));  // and here 11
    EXPECT_EQ(ValidateTenDigitNumber("1234567892 IC 0042", "IC"), NumberCheck::Valid);
    EXPECT_EQ(ValidateTenDigitNumber("1234567893 IC 0001", "IC"), NumberCheck::BadCheckDigit);
    for (const char* text : {"1234567892", "1234567892 SP 0001", "1234567892IC0001", "1234567892 IC 001",
                             "12345678921 IC 0001", "0000000001 IC 0001"})
        EXPECT_EQ(ValidateTenDigitNumber(text, "IC"), NumberCheck::BadForm) << text;
}

TEST(Identifiers, MasksFollowTheYearAndTheValue) {
    EXPECT_EQ(GetIdNumberMask(1, "c12", 0, 2007), "C999999");
    EXPECT_EQ(GetIdNumberMask(1, "c12", 26746, 2015), "A123456|999999999");
    EXPECT_EQ(GetIdNumberMask(1, "b12", 26746, 2016), "B123456");
    EXPECT_EQ(GetIdNumberMask(4, "", 0, 2008), std::nullopt);
    EXPECT_EQ(GetIdNumberMask(4, "", 0, 2009), "1234567AA|123456789");
    EXPECT_EQ(GetIdNumberMask(6, "", 26747, 2016), "999999");
    EXPECT_EQ(GetIdNumberMask(8, "AB12", 0, 2024), std::nullopt);
    EXPECT_EQ(GetIdNumberMask(8, "AB-12", 0, 2024), "123456789|AAAAAAAAA");
}

TEST(CodeAmounts, RefusalWinsOverSign) {
    EXPECT_EQ(ValidateCodeListValue(108, "-5"), 1058);
    EXPECT_EQ(ValidateCodeListValue(103, "-5"), 1059);
    EXPECT_EQ(ValidateCodeListValue(103, "5"), std::nullopt);
    EXPECT_EQ(ValidateCodeListValue(109, "-5"), std::nullopt);
    EXPECT_EQ(ValidateCodeSign(430, "-5"), 1059);
    EXPECT_EQ(ValidateCodeSign(103, "-5"), std::nullopt);
}

TEST(Pattern, MatchesGreedilyFromTheStart) {
    const struct {
        std::string_view pattern, accepted, refused;
    } cases[] = {
        {"[0-9]{9}$", "123456789", "1234567890"},
        {"[0-9]{9}$", "000000000", "12345678"},
        {R"([\d]{9}[RC]{2}[\d]{4}$)", "123456789CR0001", "123456789RT0001"},
        {R"([A-Z]{3}[-][\d]{2}[-][\d]{5}$)", "QAF-24-12345", "QAF 24 12345"},
        {R"([A-Z]{1,5}\s?[\d]{7}$)", "AB1234567", "ABCDEF1234567"},
        {R"([A-Z]{1,5}\s[\d]{7}$)", "AB 1234567", "AB1234567"},
        {"A[0-9]{6}", "A1234567", "xA123456"},
        {R"((RC|R\s)\.[0-9]{2,}.$)", "R .1234x", "RC.1234"},  // nothing is given back
        {"A+B?", "AAC", "AA"},                                // an optional item fails at the end
        {"[A9-0]", "A", "9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompileRegex(c.pattern).error, "") << c.pattern;
        EXPECT_TRUE(RegexMatch(c.accepted, c.pattern)) << c.pattern;
        EXPECT_FALSE(RegexMatch(c.refused, c.pattern)) << c.pattern;
    }
}

TEST(Pattern, FaultyPatternsDoNotCompile) {
    EXPECT_EQ(CompileRegex("[#-9]").error, "Bad range in [] in regex");
    for (const char* pattern : {"A{2}", "\\d", "\\", "[A", "[A-", "[9-0-5]", "[A]{", "[A]{2", "[A]{2,x}",
                                "[A]{3,2}", "[A]{2,3", "(A|)", "(A"})
        EXPECT_NE(CompileRegex(pattern).error, "") << pattern;
}

}  // namespace
}  // namespace korvan
