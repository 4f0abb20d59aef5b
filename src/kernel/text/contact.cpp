/*
 * Judges contact details by their shape alone and keeps no state between calls. A postal code is
 * matched against a mask and gives its province by its first characters. A telephone number is
 * read as runs of digits, whatever stands between them. An e-mail address is cut at its first "@"
 * and then at the dots, and the pieces are tested character by character.
 */
#include "kernel/text/contact.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

#include "kernel/text/strings.h"

namespace korvan {
namespace {

struct PostalRegion {
    std::string_view letters;
    int province;
};

constexpr PostalRegion kPostalRegions[] = {
    {"GHJ", 1},    // Quebec
    {"A", 2},      // Newfoundland and Labrador
    {"C", 3},      // Prince Edward Island
    {"B", 4},      // Nova Scotia
    {"E", 5},      // New Brunswick
    {"KLMNP", 6},  // Ontario
    {"R", 7},      // Manitoba
    {"S", 8},      // Saskatchewan
    {"T", 9},      // Alberta
    {"V", 10},     // British Columbia
    {"Y", 11},     // Yukon
    {"X", 12},     // Northwest Territories
};
constexpr int kNunavut = 18;

std::string_view SkipToDigit(std::string_view text) {
    return Substring(text, text.find_first_of(kDigits));
}

// Removes the next run of digits, and whatever precedes it, from the text.
std::string TakeDigitRun(std::string_view& text) {
    text = SkipToDigit(text);
    const std::string_view run = LeadingDigits(text);
    text.remove_prefix(run.size());
    return std::string(run);
}

// Ten digits grouped as 3-3-4, 3-7 or 10, or seven as 3-4 or 7; empty for any other grouping.
std::string TakeSubscriberDigits(std::string_view& text) {
    // The running total decides: "613 555 0123" makes 3, 6 and 10, and "555-0123" makes 3 and 7. A
    // total of 6 has to reach 10 with the third run. The runs are gone from the text even when the
    // result is empty.
    std::string digits = TakeDigitRun(text);
    if (digits.size() == 3) {
        digits += TakeDigitRun(text);
        if (digits.size() == 6) {
            digits += TakeDigitRun(text);
            return digits.size() == 10 ? digits : "";
        }
    }
    return digits.size() == 7 || digits.size() == 10 ? digits : "";
}

bool IsWordOf(std::string_view text, std::string_view punctuation) {
    return !text.empty() &&
           std::ranges::all_of(text, [&](char c) { return IsLetterOrDigit(c) || IsOneOf(c, punctuation); });
}

bool IsMailbox(std::string_view name) {
    // IsWordOf has to come first: it refuses an empty name, on which front() would be undefined.
    return IsWordOf(name, "_.-") && !IsOneOf(name.front(), ".-") && !name.ends_with('.') &&
           !Contains(name, "..");
}

bool IsNumericAddress(std::span<const std::string_view> labels) {
    return labels.size() == 4 && std::ranges::all_of(labels, [](std::string_view part) {
               return part.size() <= 3 && IsAllDigits(part);
           });
}

bool IsDomainName(std::span<const std::string_view> labels) {
    // The caller must pass at least one label, because the last one is read before they are
    // counted.
    const std::string_view last = labels.back();
    return labels.size() >= 2 && last.size() >= 2 && last.size() <= 4 &&
           std::ranges::all_of(last, IsLetter) &&
           std::ranges::all_of(labels, [](std::string_view label) { return IsWordOf(label, "-"); });
}

}  // namespace

MaskMatch CheckPostalCodeMask(std::string_view text) {
    return MatchMask(text, kPostalCodeMask);
}

int ProvinceFromPostalCode(std::string_view postalCode) {
    // This comes ahead of the table, which gives 12 for the letter X: "X0A" gives 18, but "X1A"
    // gives 12.
    if (postalCode.starts_with("X0") && IsOneOf(ToUpper(CharAt(postalCode, 2)), "ABC"))
        return kNunavut;
    for (const PostalRegion& region : kPostalRegions)
        if (IsOneOf(CharAt(postalCode, 0), region.letters))
            return region.province;
    return 0;
}

PhoneNumber SplitPhoneNumber(std::string_view text, ReturnType returnType, int taxYear) {
    const std::size_t longestExtension = returnType == ReturnType::T1 && taxYear >= 2019 ? 7 : 5;
    text = SkipToDigit(text);
    if (text.starts_with('1'))  // the long-distance prefix
        text.remove_prefix(1);
    const std::string digits = TakeSubscriberDigits(text);
    if (digits.empty())
        return {};
    const std::string extension = TakeDigitRun(text);
    const std::size_t areaLength = digits.size() - 7;
    // "1 (613) 555-0123 x45" loses its 1 and gives area 613, number 5550123 and extension 45. A
    // seven-digit number leaves the area empty, so its digits are kept but it is not valid. An
    // extension that is too long is cut, and it too makes the result invalid.
    return {.area = digits.substr(0, areaLength),
            .number = digits.substr(areaLength),
            .extension = extension.substr(0, longestExtension),
            .valid = areaLength > 0 && extension.size() <= longestExtension && text.empty()};
}

std::string FormatPhoneNumber(const PhoneNumber& phone) {
    return fmt::format("({}) {}-{}{}{}", phone.area, Substring(phone.number, 0, 3),
                       Substring(phone.number, 3), phone.extension.empty() ? "" : " #", phone.extension);
}

bool CheckEmailAddress(std::string_view text) {
    const std::size_t at = text.find('@');
    if (text.size() > 70 || at == std::string_view::npos || !IsMailbox(text.substr(0, at)))
        return false;
    // A second "@" ends up inside a label, where both tests below refuse it.
    const std::vector<std::string_view> labels = Split(text.substr(at + 1), '.');
    return IsNumericAddress(labels) || IsDomainName(labels);
}

}  // namespace korvan
