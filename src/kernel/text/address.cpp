/*
 * Splits one address line into its street and its apartment or unit. The line is tried first with
 * the unit at its end, after a unit word or a number sign, and then with the unit in front of the
 * civic number, joined to it by a dash. Both attempts peel words off a string view that the Take
 * functions shorten in place, and judge them by their digits and by the lists below.
 */
#include "kernel/text/address.h"

#include <algorithm>
#include <span>

#include "kernel/text/folding.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr std::size_t kLongestLine = 127;
constexpr std::string_view kSeparators = " .,;:";

// Words are compared folded, so "BOITE" also stands for its accented spellings.
constexpr std::string_view kPostOfficeBoxPhrases[] = {"POST OFFICE BOX",
                                                      "P O BOX",
                                                      "P O B",
                                                      "PO BOX",
                                                      "P B",
                                                      "P BOX",
                                                      "BOX",
                                                      "PB",
                                                      "CASE POSTALE",
                                                      "CASE POST",
                                                      "C P",
                                                      "CP",
                                                      "BOITE POSTALE",
                                                      "BOITE POST",
                                                      "BOITE",
                                                      "B P",
                                                      "BP"};
constexpr std::string_view kUnitWords[] = {"#", "APARTMENT", "APP", "APPT", "APPARTEMENT", "APT", "UNIT"};
constexpr std::string_view kRoutePhrases[] = {"R R",     "RURAL ROUTE", "RTE", "HWY",    "ROUTE",
                                              "HIGHWAY", "RR",          "CH",  "PR",     "STN",
                                              "STAT",    "SUCC",        "BUR", "BUREAU", "SUITE"};
// The longest phrase that EndsWithBoxOrRoute can rebuild, such as "P O BOX"; a longer entry in the
// lists would need a higher count here.
constexpr std::size_t kMostWordsInPhrase = 3;

constexpr std::string_view kOrdinalSuffixes[] = {"ST", "ND", "RD", "TH"};
// Short words at the end of a line that do not name a unit, as "B" or "PH" would.
constexpr std::string_view kAbbreviations[] = {
    "AV", "BP", "BX", "CH", "CP", "CR", "DE", "DR", "DU", "GD", "HY", "HW", "LE", "LA", "O",  "ON", "N", "NE",
    "NO", "NW", "P",  "PB", "QC", "PL", "RR", "RT", "S",  "SE", "SO", "SQ", "SW", "ST", "TO", "TC", "W"};

bool IsListed(std::string_view word, std::span<const std::string_view> list) {
    return std::ranges::count(list, FoldUpper(word)) > 0;
}

bool BeginsWithFraction(std::string_view text) {
    return IsDigit(CharAt(text, 0)) && CharAt(text, 1) == '/';
}

bool BeginsWithNumberSign(std::string_view text) {
    return text.starts_with('#') && !text.starts_with("#(");
}

std::size_t WordLength(std::string_view text) {
    if (BeginsWithNumberSign(text))
        return 1;
    // Cuts "RR2" into "RR" and "2", so that a route is not taken as one word with its number.
    if (StartsWithIgnoringCase(text, "RR") && (IsDigit(CharAt(text, 2)) || CharAt(text, 2) == '-'))
        return 2;
    const bool numeric = IsDigit(CharAt(text, 0));
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A quoted part ends the word at its closing quote; without one, find gives npos and the
        // minimum takes the rest of the text.
        if (c == '"')
            return std::min(text.find('"', i + 1), text.size() - 1) + 1;
        if (c == '(' || c == ')')
            depth = std::max(depth + (c == '(' ? 1 : -1), 0);
        // Separators inside brackets do not end a word, nor does the blank or dash between a
        // number and a fraction: "12 1/2" is one word.
        if (depth > 0 || (numeric && IsOneOf(c, " -") && BeginsWithFraction(text.substr(i + 1))))
            continue;
        if (IsOneOf(c, kSeparators) || BeginsWithNumberSign(text.substr(i)) || (numeric && c == '-'))
            return i;
    }
    return text.size();
}

std::string_view SkipSeparators(std::string_view text) {
    return Substring(text, text.find_first_not_of(kSeparators));
}

// Removes the next word, and the separators around it, from the text.
std::string_view TakeWord(std::string_view& text) {
    text = SkipSeparators(text);
    // WordLength stops a number at its dash, so the second number of "12-345" arrives here as
    // "-345".
    if (text.starts_with('-') && IsDigit(CharAt(text, 1)))
        text.remove_prefix(1);
    const std::string_view word = text.substr(0, WordLength(text));
    text = SkipSeparators(text.substr(word.size()));
    return word;
}

// Removes the last word, and the separators after it, from the text.
std::string_view TakeLastWord(std::string_view& text) {
    // When the text holds nothing but separators, npos + 1 wraps to 0, and both the word and the
    // remaining text come out empty.
    const std::size_t end = text.find_last_not_of(kSeparators) + 1;
    std::size_t start = end;
    for (int depth = 0; start > 0; --start) {
        const char c = text[start - 1];
        if (c == '(' || c == ')')
            depth = std::max(depth + (c == ')' ? 1 : -1), 0);
        else if (depth == 0 && (c == '#' || IsOneOf(c, kSeparators)))
            break;
    }
    if (start == end && start > 0)  // a number sign is a word of its own
        --start;
    const std::string_view word = text.substr(start, end - start);
    text = text.substr(0, start);
    return word;
}

bool IsBoxOrRoute(std::string_view phrase) {
    return IsListed(phrase, kPostOfficeBoxPhrases) || IsListed(phrase, kRoutePhrases);
}

bool EndsWithBoxOrRoute(std::string_view text) {
    std::string phrase;
    for (std::size_t words = 0; words < kMostWordsInPhrase; ++words) {
        // The phrase grows from its end: "CASE POSTALE" is tried as "POSTALE" and then whole. The
        // text is a copy of the caller's view, which keeps its words.
        phrase.insert(0, TakeLastWord(text));
        if (IsBoxOrRoute(phrase))
            return true;
        phrase.insert(0, " ");
    }
    return false;
}

bool IsOrdinal(std::string_view word) {
    return word.size() > 2 && IsDigit(word[word.size() - 3]) &&
           IsListed(word.substr(word.size() - 2), kOrdinalSuffixes);
}

bool IsCivicNumber(std::string_view word) {
    if (word.starts_with("#("))
        return true;
    const std::string digits = DigitsOf(word);
    // An ordinal belongs to the street name, so "12-5TH AVE" is not split into unit 12 and "5TH
    // AVE".
    if (digits.empty() || word.size() > 7 || IsOrdinal(word) || (digits == "0" && word.size() > 1))
        return false;
    const auto dashes = static_cast<std::size_t>(std::ranges::count(word, '-'));
    // True while the characters other than digits and dashes do not outnumber the digits. "12AB"
    // gives 1 + 4 > 4 and passes; "12ABC" gives 5 > 5 and fails, but the dash lets "12-ABC" in.
    const bool mostlyDigits = dashes + 1 + 2 * digits.size() > word.size();
    return mostlyDigits ? !StartsWithIgnoringCase(word, "RR") : dashes > 0;
}

bool IsUnitLetter(std::string_view word) {
    return !word.empty() && word.size() <= 2 && DigitsOf(word).empty() && !IsListed(word, kAbbreviations) &&
           !IsListed(word, kUnitWords) && !IsBoxOrRoute(word);
}

std::string WithoutBrackets(std::string_view word) {
    word = Substring(word, word.find_first_not_of("#("));
    if (word.ends_with(')'))
        word.remove_suffix(1);
    return std::string(word);
}

// "345 MAIN ST APT 12", "345 MAIN ST APT #12"
std::optional<StreetAndUnit> SplitTrailingUnit(std::string_view street) {
    // The last word is read again from its front, because the two directions cut differently:
    // "12-B" is one word from the end, but "12" and "-B" from the start.
    std::string_view last = TakeLastWord(street);
    const std::string_view unit = TakeWord(last);
    // Splitting "APT 12-B" would lose the "-B".
    if (!last.empty() || !(IsCivicNumber(unit) || IsUnitLetter(unit)))
        return std::nullopt;
    const std::string_view unitWord = TakeLastWord(street);
    // In "PO BOX #12" the unit word is "#" and the text before it ends in "BOX", so the number
    // stays with the box.
    if (!IsListed(unitWord, kUnitWords) || EndsWithBoxOrRoute(street))
        return std::nullopt;
    // "APT #12" has two unit words, and "APT" must go with the sign or it would stay in the
    // street. Working on a copy keeps the street whole when another word comes before the sign, as
    // in "MAIN ST #12".
    if (std::string_view shorter = street; unitWord == "#" && IsListed(TakeLastWord(shorter), kUnitWords))
        street = shorter;
    return StreetAndUnit{std::string(TrimTrailingBlanks(street)), WithoutBrackets(unit)};
}

// "12-345 MAIN ST"
std::optional<StreetAndUnit> SplitLeadingUnit(std::string_view line) {
    line = TrimLeadingBlanks(line);
    const std::size_t dash = LeadingDigits(line).size();
    if (dash == 0 || CharAt(line, dash) != '-')
        return std::nullopt;
    std::string_view rest = line;
    const std::string_view unit = TakeWord(rest);
    // A dash after the leading digits is not enough: in "12-1/2 MAIN ST" the first word is
    // "12-1/2", and the next, "MAIN", is no civic number.
    if (!IsCivicNumber(unit) || !IsCivicNumber(TakeWord(rest)))
        return std::nullopt;
    return StreetAndUnit{std::string(line.substr(dash + 1)), WithoutBrackets(unit)};
}

}  // namespace

std::optional<StreetAndUnit> SplitAddressLine(std::string_view line) {
    line = line.substr(0, kLongestLine);
    // The trailing form wins, so "12-345 MAIN ST APT 4" gives unit 4 and keeps "12-345 MAIN ST" as
    // its street.
    if (std::optional<StreetAndUnit> split = SplitTrailingUnit(line))
        return split;
    return SplitLeadingUnit(line);
}

}  // namespace korvan
