/*
 * Evaluates a typed expression in one pass from left to right, computing values while it reads and
 * building no tree. Run loads the first token; control then descends from Comparison through Sum
 * and Term to Factor, and an opening parenthesis leads back up to Comparison. The levels share one
 * current token: each is entered with its first token already loaded and leaves the first one it
 * cannot use to its caller. Operands and operations are counted in Step, while Fail keeps the
 * first error and forces the token to End.
 */
#include "kernel/text/expression.h"

#include <algorithm>
#include <cmath>

#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr std::size_t kLongestNumber = 14;
constexpr double kLargestNumber = 2e12;
constexpr std::size_t kLongestName = 19;
// A sum of 25 numbers takes 25 operands and 24 additions, exactly 49 steps, so a 26th number is
// too many. A leading minus takes a step as well.
constexpr int kMostSteps = 49;  // operands and operations together
// Bounds the recursion, which the step limit cannot do because parentheses alone take no step.
constexpr int kDeepestNesting = 128;
constexpr double kHalfCent = 0.005;

enum class Token {
    End,
    Number,
    Variable,
    Open,
    Close,
    Plus,
    Minus,
    Or,
    Times,
    Divide,
    And,
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual
};

struct Symbol {
    std::string_view text;
    Token token;
};

// Longer spellings come first.
constexpr Symbol kSymbols[] = {
    {"%(", Token::Open},     {"==", Token::Equal},       {"<>", Token::NotEqual},
    {"!=", Token::NotEqual}, {"<=", Token::LessOrEqual}, {">=", Token::GreaterOrEqual},
    {"=", Token::Equal},     {"<", Token::Less},         {">", Token::Greater},
    {"(", Token::Open},      {")", Token::Close},        {"+", Token::Plus},
    {"-", Token::Minus},     {"*", Token::Times},        {"/", Token::Divide},
};

// Relies on the order of Token: the comparisons stand last, beginning with Equal, so a token added
// after them would count as a comparison.
bool IsComparison(Token token) {
    return token >= Token::Equal;
}

// One evaluation, by recursive descent. The first error ends the reading: from then on the token is End,
// so every level returns at once.
class Evaluation {
public:
    // Keeps a view of the text and a reference to the variables, so both have to outlive the
    // object.
    Evaluation(std::string_view text, const ExpEval& variables) : text_(text), variables_(variables) {}

    ExpResult Run() {
        NextToken();
        const double value = Comparison();
        // A token is left over when no level could use it, such as the second "<" of "1<2<3" or a
        // stray ")".
        if (token_ != Token::End)
            Fail(ExpError::UnexpectedToken);
        // A mistake in the typing is the more useful thing to report.
        if (dividedByZero_)
            Fail(ExpError::DivisionByZero);
        if (result_)
            result_.value = value;
        return result_;
    }

private:
    double Comparison() {
        const double left = Sum();
        return IsComparison(token_) ? ApplyOperator(left, &Evaluation::Sum) : left;
    }

    // A sign is accepted only here, before a whole term: "-2*3" is -(2*3) and "2=-3" can be read,
    // but "2*-3" ends in FactorExpected. %OR ranks with plus and minus, as %AND does with times
    // and divide.
    double Sum() {
        const bool negated = token_ == Token::Minus;
        if (negated || token_ == Token::Plus)
            NextToken();
        double value = Term();
        if (negated)
            value = Step(-value);
        while (token_ == Token::Plus || token_ == Token::Minus || token_ == Token::Or)
            value = ApplyOperator(value, &Evaluation::Term);
        return value;
    }

    double Term() {
        double value = Factor();
        while (token_ == Token::Times || token_ == Token::Divide || token_ == Token::And)
            value = ApplyOperator(value, &Evaluation::Factor);
        return value;
    }

    double Factor() {
        if (token_ == Token::Open)
            return Parenthesised();
        const std::optional<double> operand = OperandValue();
        if (!operand)
            return Fail(ExpError::FactorExpected);
        const double value = Step(*operand);
        NextToken();
        // A bare value may not stand before %AND or %OR, so "5%AND(1)" fails here. A parenthesised
        // operand has returned above without this test.
        if (token_ == Token::And || token_ == Token::Or)
            Fail(token_ == Token::And ? ExpError::AndAfterValue : ExpError::OrAfterValue);
        return value;
    }

    std::optional<double> OperandValue() const {
        if (token_ == Token::Number)
            return TextToDouble(spelling_);
        // A name of more than 19 characters, its '%' included, is not looked up and counts as
        // unknown.
        if (token_ == Token::Variable && spelling_.size() <= kLongestName)
            return variables_.GetVariable(spelling_);
        return std::nullopt;
    }

    double Parenthesised() {
        if (++depth_ > kDeepestNesting)
            return Fail(ExpError::TooComplex);
        NextToken();
        const double value = Comparison();
        // After an earlier error the token is End as well, but Fail then keeps that error and
        // ignores this one.
        if (token_ != Token::Close)
            Fail(token_ == Token::End ? ExpError::MissingParenthesis : ExpError::UnexpectedToken);
        --depth_;
        NextToken();
        return value;
    }

    // Applies the operator that is the current token to `left` and the operand that follows.
    double ApplyOperator(double left, double (Evaluation::*readOperand)()) {
        // Saved first, because reading the operand replaces the current token.
        const Token operation = token_;
        NextToken();
        if ((operation == Token::And || operation == Token::Or) && token_ != Token::Open)
            Fail(operation == Token::And ? ExpError::AndWithoutParenthesis : ExpError::OrWithoutParenthesis);
        return Step(Compute(operation, left, (this->*readOperand)()));
    }

    double Compute(Token operation, double left, double right) {
        switch (operation) {
        case Token::Plus: return left + right;
        case Token::Minus: return left - right;
        case Token::Times: return left * right;
        // The quotient becomes 0 and reading goes on, so "1/0+" reports the missing operand and
        // not the division.
        case Token::Divide: dividedByZero_ |= right == 0; return right == 0 ? 0 : left / right;
        case Token::Or: return left != 0 || right != 0;
        case Token::And: return left != 0 && right != 0;
        // Amounts less than half a cent apart are equal: 1.004=1 gives 1 and 1.01=1 gives 0. The
        // ordering operators below compare exactly.
        case Token::Equal: return std::abs(left - right) < kHalfCent;
        case Token::NotEqual: return std::abs(left - right) >= kHalfCent;
        case Token::Less: return left < right;
        case Token::LessOrEqual: return left <= right;
        case Token::Greater: return left > right;
        case Token::GreaterOrEqual: return left >= right;
        default: return Fail(ExpError::UnexpectedToken);
        }
    }

    // The limit of 2e12 is for typed numbers; variables and intermediate results only have to be
    // finite.
    double Step(double value) {
        if (++steps_ > kMostSteps)
            return Fail(ExpError::TooComplex);
        return std::isfinite(value) ? value : Fail(ExpError::NumberTooLarge);
    }

    // The token stays End unless a call below sets it, so the end of the text and an earlier error
    // look the same to the levels above. Afterwards position_ is behind the token, not at its
    // start.
    void NextToken() {
        token_ = Token::End;
        const std::string_view rest = TrimLeadingBlanks(text_.substr(position_));
        position_ = text_.size() - rest.size();
        if (!result_ || rest.empty())
            return;
        // Symbols are tried before names because "%(" begins with '%' too.
        for (const Symbol& symbol : kSymbols)
            if (rest.starts_with(symbol.text))
                return Take(symbol.token, symbol.text);
        if (IsDigit(rest.front()) || rest.front() == '.')
            TakeNumber(rest.substr(0, rest.find_first_not_of("0123456789.")));
        else if (rest.front() == '%')
            TakeName(rest);
        else
            Fail(rest.front() == '!' ? ExpError::LoneExclamationMark : ExpError::UnexpectedCharacter);
    }

    void TakeNumber(std::string_view number) {
        // Taken before it is judged, so that an error is placed behind the number: at 5 for
        // "1.2.3".
        Take(Token::Number, number);
        if (std::ranges::count(number, '.') > 1)
            Fail(ExpError::SecondDecimalPoint);
        else if (number.size() > kLongestNumber || TextToDouble(number) > kLargestNumber)
            Fail(ExpError::NumberTooLarge);
    }

    void TakeName(std::string_view rest) {
        // The 1 covers the '%'. The whole run is read before it is compared, so "%ANDY" is a
        // variable and not %AND with a letter after it.
        std::size_t length = 1;
        while (IsLetterOrDigit(CharAt(rest, length)) || IsOneOf(CharAt(rest, length), ".:"))
            ++length;
        const std::string_view name = rest.substr(0, length);
        if (EqualsIgnoringCase(name, "%AND"))
            Take(Token::And, name);
        else
            Take(EqualsIgnoringCase(name, "%OR") ? Token::Or : Token::Variable, name);
    }

    void Take(Token token, std::string_view spelling) {
        token_ = token;
        spelling_ = spelling;
        position_ += spelling.size();
    }

    double Fail(ExpError error) {
        if (result_)
            result_ = {.error = error, .errorPosition = static_cast<int>(position_)};
        token_ = Token::End;
        return 0;
    }

    std::string_view text_;
    const ExpEval& variables_;
    std::size_t position_ = 0;
    Token token_ = Token::End;
    std::string_view spelling_;
    int steps_ = 0;
    int depth_ = 0;
    bool dividedByZero_ = false;
    ExpResult result_;
};

}  // namespace

// Each call has its own Evaluation, so no state remains between calls. Passing *this lets the
// GetVariable of a derived class supply the variables.
ExpResult ExpEval::Evaluate(std::string_view text) const {
    return Evaluation(text, *this).Run();
}

std::optional<double> ExpEval::GetVariable(std::string_view /*name*/) const {
    return std::nullopt;
}

ExpResult EvaluateExpression(std::string_view text) {
    return ExpEval().Evaluate(text);
}

}  // namespace korvan
