// The forms and check digits of government identification numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace korvan {

inline constexpr std::string_view kSinMask = "123-456-789";

enum class NumberCheck { Valid, BadForm, BadCheckDigit };

struct CheckedNumber {
    NumberCheck status;
    std::string text;  // as the check tidied it, for callers that store it back

    explicit operator bool() const { return status == NumberCheck::Valid; }
};

// A social insurance number, or any nine digits under the same rule. The text comes back in the form of
// kSinMask unless it has a bad form.
[[nodiscard]] CheckedNumber CheckSin(std::string_view text);
// The nine digits of "046-454-286" or "046454286" as a number.
int SinTextToNumber(std::string_view text);
// A stored number in its three groups: "046-454-286".
std::string FormatSinGroups(int sin);

// Nine or ten digits that end in a Luhn digit. The text comes back without leading blanks and its first dash.
[[nodiscard]] CheckedNumber CheckNumberCheckDigit(std::string_view text);
// Doubles every second digit counting from the left, which is the Luhn check only for even lengths.
[[nodiscard]] bool CheckLuhnDigits(std::string_view text);

enum class EnterpriseNumberCheck {
    Valid = 0,
    BadCheckDigit = -1,
    BadForm = -2,
    BadPrefix = -3,
    BadThirdDigit = -4
};

// Which prefixes are allowed depends on the keyword that holds the number.
[[nodiscard]] EnterpriseNumberCheck CheckQuebecEnterpriseNumber(std::string_view text, int keyword,
                                                                ReturnType returnType, int taxYear);

// Whether "NR" (not registered) and "PE" (pending) may stand for a business number. Before 2006 they always
// may.
enum class NrPe { Refused, Allowed };

// A business number with its program account, "123456782RC0001". An empty `program` accepts any known one.
[[nodiscard]] bool ValidateBusinessNumber(std::string_view text, std::string_view program, NrPe placeholders,
                                          int taxYear);
[[nodiscard]] bool ValidateBusinessNumberAny(std::string_view text, NrPe placeholders, int taxYear);

// Whether the text begins with exactly ten digits, the last being the modulo-11 check digit.
[[nodiscard]] bool TenDigitCheckDigitOk(std::string_view text);
// Such a number followed by its file, "1234567892 IC 0001", where "IC" is the given code.
[[nodiscard]] NumberCheck ValidateTenDigitNumber(std::string_view text, std::string_view code);

// The mask that an identification number of this type must fit, if there is one.
std::optional<std::string> GetIdNumberMask(int idType, std::string_view currentValue, int keyword,
                                           int taxYear);

}  // namespace korvan
