// Evaluates what a preparer types into a numeric field: "120*12", "(450+380)/2". Beyond arithmetic there
// are one comparison per level of parentheses, "(a)%AND(b)", "(a)%OR(b)", and "%name" variables.
#pragma once

#include <optional>
#include <string_view>

namespace korvan {

// The numbers select the message that is shown.
enum class ExpError {
    None = 0,
    NumberTooLarge = 1,
    MissingParenthesis = 2,
    SecondDecimalPoint = 3,
    FactorExpected = 4,  // also an unknown variable
    UnexpectedToken = 5,
    TooComplex = 6,
    DivisionByZero = 7,
    LoneExclamationMark = 33,
    UnexpectedCharacter = 35,
    AndAfterValue = 40,
    AndWithoutParenthesis = 41,
    OrAfterValue = 42,
    OrWithoutParenthesis = 43,
};

struct ExpResult {
    double value = 0;  // 0 after an error
    ExpError error = ExpError::None;
    int errorPosition = 0;  // 0-based: how far the text had been read at the first error

    explicit operator bool() const { return error == ExpError::None; }
};

class ExpEval {
public:
    virtual ~ExpEval() = default;

    [[nodiscard]] ExpResult Evaluate(std::string_view text) const;
    // The name includes its '%'. The base class knows no variables.
    virtual std::optional<double> GetVariable(std::string_view name) const;
};

[[nodiscard]] ExpResult EvaluateExpression(std::string_view text);

}  // namespace korvan
