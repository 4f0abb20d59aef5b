/*
 * Checks identification numbers by form and check digit, and supplies the masks for entering them.
 * The form comes first, because the digit arithmetic and the substrings rely on the length it has
 * established. One Luhn sum serves the social insurance, business and enterprise numbers, while
 * the ten-digit number has a weighted modulo-11 sum of its own. Several rules change with the
 * keyword, the return type or the tax year, so the same text can be valid in one place and not in
 * another.
 */
#include "kernel/text/identifiers.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "kernel/text/masks.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr std::size_t kLongestAccountNumber = 19;
constexpr std::string_view kProgramIdentifiers[] = {"RC", "RR", "RZ", "RT", "RA", "RD",
                                                    "RE", "RG", "RM", "RN", "RP", "SL"};

// Whether the last character checks the digits before it, of which every second one is doubled.
bool EndsInLuhnDigit(std::string_view number, bool doubleRightmost = true) {
    // The text must not be empty, and the sum stops at the first character that is not a digit.
    // For "046454286" the doubled digits give 7, 8, 8 and 8 and the others 2, 5, 6 and 0, in all
    // 44, so the last digit must be 6.
    int sum = 0;
    bool doubled = doubleRightmost;
    for (auto c = number.rbegin() + 1; c != number.rend() && IsDigit(*c); ++c, doubled = !doubled) {
        const int term = (*c - '0') * (doubled ? 2 : 1);
        // A doubled digit counts as the sum of its own digits: 8 becomes 16 and adds 7.
        sum += term / 10 + term % 10;
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of 10.
    return number.back() - '0' == (10 - sum % 10) % 10;
}

NumberCheck CheckDigitStatus(bool correct) {
    return correct ? NumberCheck::Valid : NumberCheck::BadCheckDigit;
}

bool IsCorporationsOwnNumber(int keyword, ReturnType returnType, int taxYear) {
    return returnType == ReturnType::T2 && keyword == 20031 && taxYear >= 2017;
}

// The number singled out first has its own list, without "22"; before 2017 the same keyword falls
// under the general rule at the end. Elsewhere "88" is taken for a single T1 keyword, from 2018.
bool IsEnterprisePrefixAllowed(std::string_view prefix, int keyword, ReturnType returnType, int taxYear) {
    if (IsCorporationsOwnNumber(keyword, returnType, taxYear))
        return prefix == "11" || (taxYear >= 2018 && (prefix == "33" || prefix == "88"));
    if (prefix == "88")
        return returnType == ReturnType::T1 && keyword == 14554 && taxYear >= 2018;
    return prefix == "11" || prefix == "22" || prefix == "33";
}

std::string LetterAndSixDigitsMask(std::string_view currentValue, bool shortFormOnly, int taxYear) {
    const char first = ToUpper(CharAt(currentValue, 0));
    if (taxYear >= 2003 && taxYear <= 2007)
        return (IsLetter(first) ? first : 'A') + std::string("999999");
    // The right operand has to be a std::string, since a char plus a literal would be pointer
    // arithmetic. The letter belongs to the first alternative only, as in "A123456|999999999".
    return (first == 'B' ? 'B' : 'A') + std::string(shortFormOnly ? "123456" : "123456|999999999");
}

}  // namespace

CheckedNumber CheckSin(std::string_view text) {
    const MaskMatch match = MatchMask(text, kSinMask);
    if (!match)
        return {NumberCheck::BadForm, match.text};
    // The match guarantees nine digits; the dashes it has put in are taken out again for the sum.
    return {CheckDigitStatus(EndsInLuhnDigit(DigitsOf(match.text))), match.text};
}

int SinTextToNumber(std::string_view text) {
    // The fourth character tells the two forms apart, and nothing else is checked. Leading zeros
    // are lost: "046-454-286" becomes 46454286, which FormatSinGroups pads again.
    if (IsDigit(CharAt(text, 3)))
        return TextToInt(text.substr(0, 9));
    std::string digits;
    for (const std::size_t group : {0, 4, 8})
        digits += Substring(text, group, 3);
    return TextToInt(digits);
}

std::string FormatSinGroups(int sin) {
    return fmt::format("{:03d}-{:03d}-{:03d}", sin / 1'000'000, sin / 1000 % 1000, sin % 1000);
}

CheckedNumber CheckNumberCheckDigit(std::string_view text) {
    std::string number(TrimLeadingBlanks(text));
    // Only one dash is removed, so a second one makes the form bad.
    if (const std::size_t dash = number.find('-'); dash != std::string::npos)
        number.erase(dash, 1);
    if (!IsAllDigits(number) || (number.size() != 9 && number.size() != 10))
        return {NumberCheck::BadForm, number};
    return {CheckDigitStatus(EndsInLuhnDigit(number)), number};
}

bool CheckLuhnDigits(std::string_view text) {
    // The parity makes the doubling fall on the first, third and further odd places from the left:
    // of ten digits the ninth is doubled, of nine the seventh.
    return text.size() > 2 && EndsInLuhnDigit(text, text.size() % 2 == 0);
}

EnterpriseNumberCheck CheckQuebecEnterpriseNumber(std::string_view text, int keyword, ReturnType returnType,
                                                  int taxYear) {
    if (text.size() != 10 || !IsAllDigits(text))
        return EnterpriseNumberCheck::BadForm;
    // The two digits of the prefix take no part in the check. With both a wrong check digit and a
    // wrong prefix, BadCheckDigit is the answer.
    if (!EndsInLuhnDigit(text.substr(2)))
        return EnterpriseNumberCheck::BadCheckDigit;
    const std::string_view prefix = text.substr(0, 2);
    if (!IsEnterprisePrefixAllowed(prefix, keyword, returnType, taxYear))
        return EnterpriseNumberCheck::BadPrefix;
    const bool startsAtFour = (returnType == ReturnType::T1 && keyword == 14734) ||
                              (IsCorporationsOwnNumber(keyword, returnType, taxYear) && prefix == "11");
    return startsAtFour && text[2] < '4' ? EnterpriseNumberCheck::BadThirdDigit
                                         : EnterpriseNumberCheck::Valid;
}

bool ValidateBusinessNumber(std::string_view text, std::string_view program, NrPe placeholders, int taxYear) {
    if (text == "NR" || text == "PE")
        return placeholders == NrPe::Allowed || taxYear < 2006;
    // The mask asks for nine digits, any two letters and four digits, and so guarantees that the
    // substrings below exist. Which letters they are is tested afterwards, and there small letters
    // fail.
    if (text.size() > kLongestAccountNumber || text.starts_with('0') || !FitsMask(text, "123456789RC0001"))
        return false;
    const std::string_view carried = text.substr(9, 2);
    return EndsInLuhnDigit(text.substr(0, 9)) && std::ranges::count(kProgramIdentifiers, carried) > 0 &&
           (program.empty() || carried == program);
}

bool ValidateBusinessNumberAny(std::string_view text, NrPe placeholders, int taxYear) {
    return ValidateBusinessNumber(text, {}, placeholders, taxYear);
}

bool TenDigitCheckDigitOk(std::string_view text) {
    constexpr std::array kWeights = {4, 3, 2, 7, 6, 5, 4, 3, 2};
    if (LeadingDigits(text).size() != 10)
        return false;
    // For "1234567892" the sum is 174, which leaves 9 after division by 11, so the last digit must
    // be 2. A remainder of 1 gives 10 and thus 0; a remainder of 0 gives 11 and thus 1.
    int sum = 0;
    for (std::size_t i = 0; i < kWeights.size(); ++i)
        sum += (text[i] - '0') * kWeights[i];
    return text[9] - '0' == (11 - sum % 11) % 10;
}

NumberCheck ValidateTenDigitNumber(std::string_view text, std::string_view code) {
    if (LeadingDigits(text).size() != 10 || text.starts_with('0'))
        return NumberCheck::BadForm;
    if (!TenDigitCheckDigitOk(text))
        return NumberCheck::BadCheckDigit;
    // The mask alone would accept other letters or omitted blanks, so this part is also compared
    // exactly. Only a code of two characters can fill the four positions.
    const std::string file = ' ' + std::string(code) + ' ';
    const bool wellFormed = text.size() <= kLongestAccountNumber && Substring(text, 10, 4) == file &&
                            FitsMask(text, "1234567890" + file + "0001");
    return wellFormed ? NumberCheck::Valid : NumberCheck::BadForm;
}

std::optional<std::string> GetIdNumberMask(int idType, std::string_view currentValue, int keyword,
                                           int taxYear) {
    const bool shortFormOnly = (keyword == 26746 || keyword == 26747) && taxYear >= 2016;
    switch (idType) {
    case 1: return LetterAndSixDigitsMask(currentValue, shortFormOnly, taxYear);
    case 3:
    case 5: return "1234567AA";
    case 4: return taxYear < 2009 ? std::nullopt : GetIdNumberMask(8, currentValue, keyword, taxYear);
    case 6:
        if (taxYear < 2003)
            return "A12345";
        return shortFormOnly ? "999999" : "999999|999999999";
    case 7: return "1234567AA|123456789";
    case 8:
        if (taxYear < 2024)
            return "1234567AA|123456789";
        // From 2024 a value made up of letters and digits has no mask, and an empty one passes
        // this test too. The mask below is left for values that contain some other character.
        if (std::ranges::all_of(currentValue, IsLetterOrDigit))
            return std::nullopt;
        return "123456789|AAAAAAAAA";
    case 9: return "12345";
    case 10: return taxYear < 2013 ? "123" : "123|1234|12345";
    default: return std::nullopt;
    }
}

}  // namespace korvan
