/*
 * Decides by return type and keyword number whether a value is hidden, and rewrites hidden values
 * so that a reader still sees their shape. IsMaskedKeyword answers the first question.
 * MaskKeywordValue does the rewriting without asking it again, so the caller must check first. It
 * treats credentials apart and sends other values through MaskValueText, which picks the masking
 * by data type. FormatAnonRowText then lays out the finished columns. The functions share no
 * state, and their results depend on their arguments alone.
 */
#include "editor/batch/anonymised_masks.h"

#include <fmt/printf.h>

#include <algorithm>
#include <span>

#include "kernel/catalogue/keywords.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

// Individuals, and any return type that has no list of its own.
constexpr int kMaskedIndividual[] = {
    102,   103,   107,   705,   1015,  1016,  1019,  1020,  1026,  1028,  1029,  1040,  1055,  11006, 11007,
    11017, 11018, 11019, 11024, 11025, 11029, 11030, 11031, 11037, 11038, 12003, 12099, 12302, 12343, 12415,
    12478, 12509, 12557, 12571, 12572, 12573, 12593, 12820, 12821, 12822, 12833, 12883, 12893, 12896, 12906,
    12911, 12914, 13247, 13270, 13291, 13293, 13321, 13421, 13422, 13553, 13602, 13603, 13605, 13606, 13611,
    13616, 13617, 13618, 13620, 13628, 13634, 13635, 13664, 13667, 13701, 13705, 13740, 13775, 13809, 13827,
    13835, 13941, 13954, 13959, 14021, 14022, 14023, 14025, 14051, 14053, 14066, 14067, 14068, 14080, 14098,
    14103, 14104, 14107, 14115, 14670, 16371, 16373, 16375, 16376, 16378};

// Corporations and partnerships. The e-mail address, 116, is as telling as a name.
constexpr int kMaskedBusiness[] = {
    102,   103,   116,   20020, 20030, 20040, 20050, 20060, 20070, 20175, 20180, 20185, 20186, 20240,
    20250, 20390, 20400, 20401, 20410, 20540, 20590, 20600, 20601, 20620, 20625, 20627, 21465, 21700,
    21701, 21702, 21703, 21704, 22695, 22880, 22890, 22893, 22895, 22902, 22905, 24020, 25300, 26098};

// Partnerships also hide these.
constexpr int kMaskedPartnershipOnly[] = {22800, 27310, 27341, 27348, 27424, 27432, 28338};

// Trusts. 31601-31603 are this catalogue's own numbers for the trustee's telephone, street and postal code.
constexpr int kMaskedTrust[] = {
    102,   116,   11029, 11030, 11033, 11034, 11035, 12458, 12907, 13600, 13612, 14521, 14522, 14523, 14524,
    14527, 14528, 16371, 16373, 16375, 16376, 16378, 30001, 30011, 30012, 30013, 30014, 30031, 30032, 30035,
    30041, 30042, 30072, 30114, 30139, 30141, 30143, 30145, 30179, 30217, 30218, 30219, 30260, 30285, 30315,
    30363, 30372, 30373, 30376, 30393, 30394, 30398, 30399, 30418, 30470, 30471, 30480, 30481, 30486, 30487,
    30519, 30522, 30524, 30537, 30538, 30545, 30555, 30556, 30594, 30615, 30619, 30620, 30622, 30627, 30631,
    30632, 30633, 30634, 30635, 30638, 30642, 30656, 30658, 30659, 30660, 30669, 30670, 30686, 30692, 30694,
    30698, 30699, 30701, 30702, 30703, 30711, 30713, 30715, 30719, 30720, 30723, 30724, 30732, 30733, 30734,
    30735, 30736, 30737, 30740, 30741, 30742, 30743, 30745, 30751, 30752, 30755, 30757, 30759, 30760, 30761,
    30762, 30766, 30767, 30771, 30772, 30773, 30774, 30775, 30776, 30777, 30784, 30785, 30786, 30787, 30788,
    30796, 30800, 30806, 30810, 30811, 30812, 30813, 30814, 30815, 30827, 30829, 30830, 30831, 30840, 30841,
    30842, 30846, 30847, 30849, 30851, 30856, 30956, 30957, 30958, 30959, 30960, 30961, 30962, 30970, 30972,
    30974, 30975, 30976, 30977, 30978, 30979, 30980, 30981, 30982, 30983, 30984, 30985, 30986, 30987, 30988,
    30989, 30996, 30997, 30998, 30999, 31000, 31001, 31002, 31003, 31004, 31068, 31069, 31070, 31074, 31147,
    31148, 31160, 31161, 31162, 31163, 31164, 31165, 31169, 31170, 31172, 31173, 31174, 31175, 31177, 31179,
    31182, 31192, 31241, 31351, 31352, 31353, 31354, 31370, 31371, 31372, 31373, 31374, 31375, 31377, 31378,
    31379, 31381, 31382, 31388, 31389, 31390, 31391, 31393, 31394, 31396, 31397, 31398, 31399, 31400, 31403,
    31404, 31407, 31408, 31409, 31410, 31411, 31412, 31413, 31414, 31415, 31416, 31417, 31456, 31457, 31458,
    31483, 31484, 31485, 31486, 31487, 31489, 31491, 31492, 31494, 31495, 31497, 31601, 31602, 31603};

// The access codes, passwords and tokens of every return type. A name keeps its first letter; these keep
// nothing of what they held but their length.
constexpr int kMaskedCredentials[] = {
    kw::QuebecAccessCode,
};

constexpr std::size_t kNameWidth = 18;
constexpr std::size_t kNumberWidth = 11;
// The blank belongs to the set, so a value padded with blanks still counts as a number.
constexpr std::string_view kNumberCharacters = "- .0123456789";

// A linear search, so the lists need not be sorted.
bool Lists(std::span<const int> list, int keyword) {
    return std::ranges::find(list, keyword) != list.end();
}

// Accented letters count, so that none of them stays readable in a masked name.
bool IsAnsiLetter(char c) {
    // Plain char may be signed; without the cast an accented letter would compare as negative and
    // never reach 0xC0.
    const auto byte = static_cast<unsigned char>(c);
    return IsLetter(c) || (byte >= 0xC0 && byte != 0xD7 && byte != 0xF7) ||
           IsOneOf(c, "\x8A\x8C\x8E\x9A\x9C\x9E\x9F");
}

// Keeps the first character, puts the member's digit second whatever stood there, then replaces
// letters by the first letter and digits by the member's digit. Blanks and punctuation from the
// third character on stay. With digit '2', "Smith 42" becomes "S2SSS 22".
std::string MaskName(std::string_view text, char digit) {
    std::string masked(text);
    if (masked.size() >= 2)
        masked[1] = digit;
    // A text that starts with no letter takes 'A' for its letters: with digit '3', "12 Main"
    // becomes "13 AAAA".
    const char letter = IsAnsiLetter(CharAt(text, 0)) ? text[0] : 'A';
    for (std::size_t i = 2; i < masked.size(); ++i) {
        if (IsAnsiLetter(masked[i]))
            masked[i] = letter;
        else if (IsDigit(masked[i]))
            masked[i] = digit;
    }
    return masked;
}

// Unlike MaskName this spares no first character, and uses a fixed 'A' so that no letter of the
// original shows. With digit '2', "aB39" becomes "AA22".
std::string MaskCredential(std::string_view text, char digit) {
    std::string masked(text);
    for (char& c : masked)
        if (IsAnsiLetter(c))
            c = 'A';
        else if (IsDigit(c))
            c = digit;
    return masked;
}

// Takes no original number, so nothing of one can show, and members with the same digit get the
// same result. For '1' the start is "111-111-11", and the first last digit that CheckSin accepts
// completes it. If it accepts none, a 0 keeps the length at eleven characters.
std::string MaskSin(char digit) {
    const std::string start = fmt::format("{0}{0}{0}-{0}{0}{0}-{0}{0}", digit);
    for (char last = '0'; last <= '9'; ++last)
        if (CheckSin(start + last))
            return start + last;
    return start + '0';
}

}  // namespace

// Credentials come first because they are hidden whatever the return type. A partnership is
// checked against two lists, the business one and its own. T1 leaves the switch and ends at the
// individual list, as does a type without a case, so an unexpected type is still masked.
bool IsMaskedKeyword(ReturnType type, int keyword) {
    if (Lists(kMaskedCredentials, keyword))
        return true;
    switch (type) {
    case ReturnType::T2: return Lists(kMaskedBusiness, keyword);
    case ReturnType::T3: return Lists(kMaskedTrust, keyword);
    case ReturnType::T5013: return Lists(kMaskedBusiness, keyword) || Lists(kMaskedPartnershipOnly, keyword);
    case ReturnType::T1: break;
    }
    return Lists(kMaskedIndividual, keyword);
}

// Takes the place either as a character or as a plain number: '3' and 3 both give '3'. Anything
// else, such as 10 or 'A', gives '0', so the result is one digit and masking never changes a
// text's length.
char OrdinalDigit(char ordinal) {
    if (IsDigit(ordinal))
        return ordinal;
    return ordinal >= 0 && ordinal <= 9 ? static_cast<char>('0' + ordinal) : '0';
}

// Phone numbers go through MaskName too: for member '1', "416-555-0100" becomes "411-111-1111".
std::string MaskValueText(std::string_view text, DataType type, char ordinal) {
    switch (type) {
    case DataType::Text:
    case DataType::Digits:
    case DataType::PostalCode:
    case DataType::Phone: return MaskName(text, OrdinalDigit(ordinal));
    // Without the test for empty, a client with no number would appear to have one.
    case DataType::Sin: return text.empty() ? std::string() : MaskSin(OrdinalDigit(ordinal));
    default: return std::string(text);
    }
}

MaskedColumns MaskKeywordValue(int keyword, DataType type, DataType secondType, std::string_view value,
                               std::string_view secondText, char ordinal) {
    constexpr int kRelationship = 705;
    // Must come before the masking by data type, which would keep a first character or, for some
    // types, return the credential unchanged.
    if (Lists(kMaskedCredentials, keyword))
        return {MaskCredential(value, OrdinalDigit(ordinal)),
                MaskCredential(secondText, OrdinalDigit(ordinal))};
    MaskedColumns masked{MaskValueText(value, type, ordinal), ""};
    // An absent second text stays absent, whatever its type.
    if (keyword != kRelationship && !secondText.empty())
        masked.secondText =
            MaskValueText(secondText, secondType == DataType::None ? type : secondType, ordinal);
    return masked;
}

std::string FormatAnonRowText(std::string_view name, std::string_view value, std::string_view secondText) {
    // A value of eleven characters, such as a masked SIN with its dashes, is already too long for
    // the number column. An empty value passes as a number, so its column is filled with blanks
    // and the second text stays in line.
    const bool isNumber = value.size() < kNumberWidth &&
                          std::ranges::all_of(value, [](char c) { return IsOneOf(c, kNumberCharacters); });
    // The pattern is built in two steps: fmt::format puts in the widths, giving " %-18.18s %11.11s
    // %s", and sprintf then fills the columns. A longer name is cut at 18 characters, while a
    // value in the other pattern is written whole.
    const std::string pattern = isNumber ? fmt::format(" %-{0}.{0}s %{1}.{1}s  %s", kNameWidth, kNumberWidth)
                                         : fmt::format(" %-{0}.{0}s  %s %s", kNameWidth);
    return fmt::sprintf(pattern, name, value, secondText);
}

}  // namespace korvan
