#include "kernel/text/numbers.h"

#include <gtest/gtest.h>

#include <climits>

#include "kernel/text/expression.h"

namespace korvan {
namespace {

TEST(Numbers, ReadWhatATextBeginsWith) {
    EXPECT_EQ(TextToInt("  -12.9 x"), -12);
    EXPECT_EQ(TextToInt("+-3"), 0);
    EXPECT_EQ(TextToInt(" \t\n\v\f\r+7"), 7);
    EXPECT_EQ(TextToInt("\xA0"
                        "7"),
              0)
        << "a non-breaking space is no blank";
    EXPECT_EQ(TextToInt("2147483646"), INT_MAX - 1);
    EXPECT_EQ(TextToInt("99999999999999999999"), INT_MAX);
    EXPECT_EQ(TextToInt("-2147483649"), INT_MIN);
    EXPECT_EQ(TextToDouble(" +1234.50 note"), 1234.5);
    EXPECT_EQ(TextToDouble("-.5"), -0.5);
    EXPECT_EQ(TextToDouble("1,5"), 1);
    EXPECT_EQ(TextToDouble("Nancy"), 0);
}

TEST(Numbers, HalvesRoundAwayFromZero) {
    EXPECT_EQ(RoundToInt(2.5), 3);
    EXPECT_EQ(RoundToInt(-2.5), -3);
    EXPECT_EQ(RoundToInt(1e30), INT_MAX);
    EXPECT_EQ(FormatFixedDecimals(1.005, 2), "1.01");
    EXPECT_EQ(FormatFixedDecimals(1.00499, 2), "1.00");
    EXPECT_EQ(FormatFixedDecimals(-0.125, 2), "-0.13");
    EXPECT_EQ(FormatFixedDecimals(-0.001, 2), "0.00");
    EXPECT_EQ(FormatFixedDecimals(1999999999999.99, 2), "1999999999999.99");
    EXPECT_EQ(FormatAmountPair(-2e12, 2e12, 2), "-2000000000000.00 , 2000000000000.00");
}

TEST(Numbers, NoiseIsEqualButACentIsNot) {
    EXPECT_TRUE(AmountsEqual(0.1 + 0.2, 0.3));
    EXPECT_TRUE(AmountsEqual(999999999999.1 + 0.2, 999999999999.3));
    EXPECT_EQ(CompareAmounts(1999999999999.98, 1999999999999.99), -1);
    EXPECT_TRUE(AmountExceeds(100.0001, 100));
}

TEST(Numbers, GroupsDigits) {
    EXPECT_EQ(GroupDigits("-1234567.8912", {}), "-1,234,567.8912");
    EXPECT_EQ(GroupDigits("-123456.00", {',', ' '}), "-123 456,00");
    EXPECT_EQ(GroupDigits("1234567.89", {',', '\0'}), "1234567,89");
    EXPECT_EQ(GroupDigits("  123456 note", {}), "  123,456");
}

TEST(Numbers, MoneyIsWrittenAsItsLanguageWritesIt) {
    constexpr NumberFormat kFrench{',', ' '};
    const struct {
        double amount;
        NumberFormat format;
        Language language;
        std::string shown;
    } cases[] = {
        {2976, {}, Language::English, "$2,976.00"},
        {2464, kFrench, Language::French, "2 464,00 $"},
        {-1234.5, {}, Language::English, "-$1,234.50"},
        {-0.004, kFrench, Language::French, "0,00 $"},
        {1234567.891, {'.', '\0'}, Language::French, "1234567.89 $"},
    };
    for (const auto& [amount, format, language, shown] : cases)
        EXPECT_EQ(FormatMoney(amount, format, language), shown) << amount;
}

TEST(Numbers, ReadWhatIsTypedAsNumbersAreShown) {
    constexpr NumberFormat kFrench{',', ' '};
    constexpr NumberFormat kEnglish{'.', ','};
    constexpr NumberFormat kPlain{'.', '\0'};
    constexpr NumberFormat kBlanks{' ', ' '};
    const struct {
        std::string_view typed;
        NumberFormat format;
        std::string_view read;
    } cases[] = {
        {"5655,50", kFrench, "5655.50"},
        {"1 234,56", kFrench, "1234.56"},
        {"-1 000 000,5", kFrench, "-1000000.5"},
        {"12,5", kFrench, "12.5"},
        {"5655.50", kFrench, "5655.50"},
        {"(1200+300)/2", kFrench, "(1200+300)/2"},
        {"(1 200,5 + 300)/2", kFrench, "(1200.5 + 300)/2"},
        {"100 + 200", kFrench, "100 + 200"},
        {"1 23,4", kFrench, "1 23.4"},  // no grouping: left for the check to refuse
        {"1,234.56", kEnglish, "1234.56"},
        {"12,345,678", kEnglish, "12345678"},
        {"1,23", kEnglish, "1,23"},
        {"1,2345", kEnglish, "1,2345"},
        {",500", kEnglish, ",500"},
        {"1,234", kPlain, "1,234"},
        {"1O0", kEnglish, "1O0"},
        {"1 234 56", kBlanks, "1234.56"},
        {"12 - 3", kBlanks, "12 - 3"},
    };
    for (const auto& [typed, format, read] : cases)
        EXPECT_EQ(ReadKeyedNumber(typed, format).text, read) << typed;

    const KeyedNumber grouped = ReadKeyedNumber("1 234 567,8x", kFrench);
    EXPECT_EQ(grouped.text, "1234567.8x");
    EXPECT_EQ(grouped.TypedPosition(0), 0U);
    EXPECT_EQ(grouped.TypedPosition(1), 2U);
    EXPECT_EQ(grouped.TypedPosition(9), 11U) << "the 'x'";
    EXPECT_EQ(ShowDecimalPoint("-1234.50", kFrench), "-1234,50");
    EXPECT_EQ(ShowDecimalPoint("33.333", kEnglish), "33.333");
}

TEST(Expression, Evaluates) {
    const std::pair<std::string_view, double> cases[] = {
        {"2+3*4", 14},      {"-(2+3)", -5}, {" 10 - 4 - 3 ", 3},   {"-2+12/4/3", -1}, {"%(1+.5)*2", 3},
        {"0.1+0.2=0.3", 1}, {"1==1.01", 0}, {"1<>1.004", 0},       {"1!=2", 1},       {"2<=2", 1},
        {"2>2", 0},         {"2>=3", 0},    {"(1<2)%AND(3<4)", 1}, {"(1)%and(0)", 0}, {"(0)%OR(7)", 1},
    };
    for (const auto& [text, value] : cases) {
        const ExpResult result = EvaluateExpression(text);
        EXPECT_TRUE(result) << text;
        EXPECT_EQ(result.value, value) << text;
    }
}

TEST(Expression, ReportsTheFirstError) {
    using enum ExpError;
    const std::pair<std::string_view, ExpError> cases[] = {
        {"000000000000001", NumberTooLarge},
        {"2000000000001", NumberTooLarge},
        {"(1+2", MissingParenthesis},
        {"1.2.3", SecondDecimalPoint},
        {"", FactorExpected},
        {"2*-3", FactorExpected},
        {"%rate*2", FactorExpected},
        {"1 2", UnexpectedToken},
        {"1+2)", UnexpectedToken},
        {"1<2<3", UnexpectedToken},
        {"5+10/0", DivisionByZero},
        {"1/0+(", FactorExpected},
        {"1!2", LoneExclamationMark},
        {"1,5", UnexpectedCharacter},
        {"1%AND(1)", AndAfterValue},
        {"(1)%AND 1", AndWithoutParenthesis},
        {"1%OR(0)", OrAfterValue},
        {"(1)%OR 1", OrWithoutParenthesis},
    };
    for (const auto& [text, error] : cases) {
        const ExpResult result = EvaluateExpression(text);
        EXPECT_EQ(result.error, error) << text;
        EXPECT_EQ(result.value, 0) << text;
    }
    EXPECT_EQ(EvaluateExpression("12+$+(").errorPosition, 3);
}

TEST(Expression, LimitsLengthAndDepth) {
    std::string sum = "1";
    for (int terms = 1; terms < 25; ++terms)
        sum += "+1";
    EXPECT_EQ(EvaluateExpression(sum).value, 25);
    EXPECT_EQ(EvaluateExpression("-" + sum).error, ExpError::TooComplex);
    EXPECT_EQ(EvaluateExpression(std::string(1'000'000, '(')).error, ExpError::TooComplex);
}

TEST(Expression, AsksASubclassForVariables) {
    struct WithRate : ExpEval {
        std::optional<double> GetVariable(std::string_view name) const override {
            return name == "%t4:rate.1" ? std::optional(0.25) : std::nullopt;
        }
    };
    EXPECT_EQ(WithRate().Evaluate("200*%t4:rate.1").value, 50);
}

}  // namespace
}  // namespace korvan
