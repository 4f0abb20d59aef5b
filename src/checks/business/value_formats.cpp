// The forms of typed values: social insurance numbers, postal codes, certificate and licence numbers.
#include <algorithm>

#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "kernel/text/code_amounts.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/masks.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr int kBadTrustNumber = 489;
constexpr int kExpectedForm = 18;

bool IsSocialInsuranceNumber(std::string_view text) {
    return CheckSin(Substring(text, 0, 12)) && !text.starts_with('0');
}

bool IsPostalCode(std::string_view text) {
    // Keeps eight characters for a form of seven, so a longer text is not cut down to one that
    // fits.
    return FitsMask(Substring(text, 0, 8), "A1A 1A1");
}

// A mask's letters stand for any letter, so the wanted ones are tested apart.
bool FitsWithLetters(std::string_view text, std::string_view mask, std::size_t at, std::string_view letters) {
    // With the letters RP wanted at position 9, 123456789AB1234 fits the mask 123456789RP1234 but
    // fails here, because AB stands in their place.
    const MaskMatch match = MatchMask(text, mask);
    return match && Substring(match.text, at).starts_with(letters);
}

// Whether the number fits its type's mask and, when `initials` is given, begins with one of them.
bool FitsIdType(const KwDataItem& number, int keyword, int idType, int taxYear,
                std::string_view initials = {}) {
    const std::optional<std::string> mask = GetIdNumberMask(idType, number.value, keyword, taxYear);
    if (!mask)
        return true;
    const MaskMatch match = MatchMask(number.value, *mask);
    return match && (initials.empty() || IsOneOf(CharAt(match.text, 0), initials));
}

constexpr std::string_view kDigitAOrB = "0123456789AB";

}  // namespace

bool ChkBusiness::IsTrustNumberOrNA(std::string_view text) {
    return EqualsIgnoringCase(text, "NA") || FitsMask(text, "T11-1111-11");
}

bool ChkBusiness::IsLettersAndDigits(std::string_view text, std::size_t fewest, std::size_t most) {
    // Both bounds are included, and a single space or hyphen makes the text fail.
    return text.size() >= fewest && text.size() <= most && std::ranges::all_of(text, IsLetterOrDigit);
}

void ChkBusiness::CheckTypedFormats(Keywords trustNumbers) {
    const KeywordDictionary& dictionary = taxReturn().dictionary();
    // Walks the dictionary by index, which is also the index into the store, passing over entry 0
    // and tracked keywords. The data type is tested first, so trustNumbers matters only for
    // keywords that are neither Sin nor PostalCode. Blank entries are filtered out and get no
    // message.
    for (int index = 1; index < dictionary.size(); ++index) {
        const KeywordDefinition& keyword = dictionary[index];
        if (keyword.tracked)
            continue;
        const Values filled = taxReturn().store.valuesAt(index).filled();
        if (keyword.dataType == DataType::Sin)
            RequireForm(filled, IsSocialInsuranceNumber, Report::Problem, 722);
        else if (keyword.dataType == DataType::PostalCode)
            RequireForm(filled, IsPostalCode, Report::Error, 208);
        else if (IsInIntList(keyword.number, trustNumbers))
            RequireForm(filled, IsTrustNumberOrNA,
                        keyword.number == 28159 ? Report::Problem : Report::NamedWarning, kBadTrustNumber);
    }
}

// The owner's code says which form the number has.
void ChkBusiness::CheckKw28559(Codes letteredOwners, bool wideRange) {
    if (taxYear() < 2016)
        return;
    for (const KwDataItem& item : values(28559)) {
        // Only numbers owned by a 26925 entry are judged; without an owner there is no code to
        // choose a form by.
        const KwDataItem* kind = ownerValue(item);
        if (!kind || ownerKeyword(item) != 26925)
            continue;
        if (IsInIntList(kind->integer(), letteredOwners) && !FitsMask(item.value, "AA9999"))
            AddMessageNode(Report::NamedWarning, item, 234);
        // Owner code 7 wants a fixed beginning: 9051234567 passes in the wide range, which asks
        // for 90, but not in the narrow one, which asks for 900.
        if (kind->integer() == 7 && !FitsWithLetters(item.value, "9099999999", 0, wideRange ? "90" : "900"))
            AddMessageNode(Report::NamedWarning, item, wideRange ? 238 : 235);
    }
}

void ChkBusiness::CheckCodeListRows() {
    for (const KwDataItem& schedule : values(23200)) {
        const Values lines = values(23210).in(schedule.occurrence);
        for (const KwDataItem& line : lines) {
            // Holds the message number of a failed check; it stays empty when the schedule's code
            // or the year calls for no check.
            std::optional<int> refusal;
            if (schedule.code() == 2 && taxYear() >= 2000)
                refusal = ValidateCodeListValue(line.integer(), line.secondText);
            else if (schedule.code() == 1 && taxYear() >= 2002)
                refusal = ValidateCodeSign(line.integer(), line.secondText);
            if (refusal)
                AddMessageNode(Report::Error, line, *refusal);

            // The row is told from its repeats by address, as its own number would otherwise
            // match. Looking from this row on puts the message on the later of two equal rows.
            const auto repeats = [&](const KwDataItem& later) {
                return &later != &line && later.integer() == line.integer();
            };
            ReportEachIf(lines.from(line), repeats, Report::Error, 750);
        }
    }
}

void ChkT5013::CheckValueFormats() {
    CheckTypedFormats({28709, 29352, 29421});
    CheckKw28559({3, 5, 6, 36, 41}, false);
}

// Besides reporting, this pass rewrites stored text: certificates in every year, and 26585 from
// 2021 on. Checks that follow in the same run read the tidied form.
void ChkT2::CheckValueFormats() {
    CheckTypedFormats({28159, 28706, 28750, 29000, 29012});
    CheckAndTidyCertificates();
    CheckKw28559({3, 5, 6, 36, 40}, taxYear() >= 2018);
    CheckObsoleteCodesAndLengths();
    if (taxYear() >= 2021)
        CheckAndTidyKw26585();
    if (taxYear() >= 2023)
        ReportEach(values(27130).withCode(7), Report::NamedError, kObsoleteCode);
    if (taxYear() >= 2024)
        CheckKw25282Numbers();
}

// Seven digits and two letters, which are stored in capitals.
void ChkT2::CheckAndTidySecondText(KwDataItem& item, std::string_view letters, int message) {
    const MaskMatch match = MatchMask(item.secondText, "1234567AA");
    // Empty letters accept any two, because every text ends with the empty string.
    if (!match || !match.text.ends_with(letters))
        AddMessageNode(Report::Problem, item, message);
    // A tidied text of another length would add or lose characters, so the entry is then left as
    // typed.
    if (match.text.size() == item.secondText.size())
        item.secondText = match.text;
}

void ChkT2::CheckAndTidyCertificates() {
    for (KwDataItem& item : storedValues(27357))
        CheckAndTidySecondText(item, "", 1130);
    // The letters MB are demanded only where 21609 in the same occurrence is 3 or 5; other 27408
    // entries are neither checked nor tidied.
    for (KwDataItem& item : storedValues(27408))
        if (IsOneOf(values(21609).in(item.occurrence).integer(), 3, 5))
            CheckAndTidySecondText(item, "MB", 1140);
    // This number belongs to a 27778 entry, so 21609 is looked up by the occurrence of that owner,
    // not by the number's own.
    for (KwDataItem& item : storedValues(28627))
        if (ownerKeyword(item) == 27778 && values(21609).in(ownerOccurrence(item)).integer() == 5)
            CheckAndTidySecondText(item, "MB", 1169);
}

void ChkT2::CheckObsoleteCodesAndLengths() {
    RequireForm(
        values(28383), [](std::string_view text) { return text.size() == 9; }, Report::Missing, 81);
    ReportEach(values(21608).withCode(5), Report::Missing, kObsoleteCode);
    ReportEach(values(27483).withCode(5), Report::Missing, kObsoleteCode);
    ReportEach(values(28825).withCode(5), Report::NamedError, kObsoleteCode);
    // A code is refused only from its own year on, so a 2018 return may still use 13 in 20760.
    if (taxYear() >= 2019) {
        ReportEach(values(20760).withCode(13), Report::NamedError, kObsoleteCode);
        ReportEach(values(20790).withCode(17), Report::NamedError, kObsoleteCode);
    }
    if (taxYear() >= 2020) {
        const auto secondTooLong = [](const KwDataItem& item) { return item.secondText.size() > 20; };
        ReportEachIf(values(28911), secondTooLong, Report::Problem, 265);
        ReportEachIf(values(28912), secondTooLong, Report::Problem, 265);
        RequireForm(
            values(22921), [](std::string_view text) { return text.size() <= 10; }, Report::Warning, 266);
        ReportEach(values(28407).withCode(7), Report::NamedError, kObsoleteCode);
    }
}

void ChkT2::CheckAndTidyKw26585() {
    for (KwDataItem& item : storedValues(26585)) {
        const MaskMatch match = MatchMask(item.value, "1234567890|1234567890TQ1234");
        // The two characters at position 10 are missing in the ten-digit form and TQ in the long
        // one; 1234567890AB1234 fits the mask but gives AB and is refused. Only an accepted text
        // is stored back.
        if (!match || !IsOneOf(Substring(match.text, 10, 2), "", "TQ"))
            AddMessageNode(Report::Warning, item, kExpectedForm,
                           phrase({"1234567890 or 1234567890TQ1234", "1234567890 ou 1234567890TQ1234"}));
        else if (match.text.size() == item.value.size())
            item.value = match.text;
    }
}

void ChkT2::CheckKw25282Numbers() {
    // The sample does three jobs: it is the mask, it gives the position of the letters, and it is
    // the text of the message. The letters must therefore occur in it; RP is found at 9 and NR at
    // 0, so the A of NRA is not tested as a particular letter.
    const auto requireSample = [this](int keyword, std::string_view sample, std::string_view letters) {
        const auto fits = [&](std::string_view text) {
            return FitsWithLetters(text, sample, sample.find(letters), letters);
        };
        RequireForm(values(keyword), fits, Report::Error, kExpectedForm, sample);
    };
    requireSample(29074, "123456789RP1234", "RP");
    requireSample(26079, "NRA123456", "NR");
    // Either number will do; the message stands at 26079 and names 29074 as the other choice.
    for (const KwDataItem& item : values(25282).withCode(1))
        if (!hasAny({26079, 29074}, item.occurrence))
            AddMessageKwNode(Report::NamedError, 26079, item, kRequired, orKeyword(29074));
}

void ChkT2::CheckKw28955Format() {
    RequireForm(values(28955), IsTrustNumberOrNA, Report::Problem, kBadTrustNumber);
}

void ChkT2::CheckIdNumbersByType() {
    for (const KwDataItem& idType : values(27326))
        CheckNumbersOfIdType(idType);
    // A number in an occurrence without 27326 is skipped, since the type decides what is
    // acceptable.
    for (const KwDataItem& number : values(26745))
        if (const KwDataItem* idType = values(27326).in(number.occurrence).first())
            CheckKw26745(number, idType->integer());

    // Before 2016 the form is seven digits and two letters. From 2016 on it is four letters or
    // digits, and in 2016 alone nine are accepted as well.
    const auto fitsKw21463 = [this](std::string_view text) {
        if (taxYear() < 2016)
            return FitsMask(Substring(text, 0, 10), "1234567AA");
        return IsLettersAndDigits(text, 4, 4) || (taxYear() == 2016 && IsLettersAndDigits(text, 9, 9));
    };
    RequireForm(values(21463), fitsKw21463, Report::Problem, 1106);
    const auto twelveToTwenty = [](std::string_view text) { return text.size() >= 12 && text.size() <= 20; };
    RequireForm(values(28212).filled(), twelveToTwenty, Report::Problem, 95);
    const auto eightOrNine = [](std::string_view text) { return IsLettersAndDigits(text, 8, 9); };
    for (const int keyword : {27858, 27955, 27868})
        RequireForm(values(keyword).filled(), eightOrNine, Report::Missing, 1158);
    ReportEach(values(26750).withCode(20), Report::NamedError, kObsoleteCode);
}

void ChkT2::CheckNumbersOfIdType(const KwDataItem& idType) {
    const int type = idType.code();
    const int occurrence = idType.occurrence;
    const auto requireFit = [&](int keyword, std::string_view initials, int message) {
        const KwDataItem* number = values(keyword).in(occurrence).first();
        if (number && !FitsIdType(*number, keyword, type, taxYear(), initials))
            AddMessageAt(Report::Missing, keyword, occurrence, 0, message);
    };

    if (taxYear() >= 2004 && IsOneOf(type, 1, 6, 9, 10, 12) && !has(26742, occurrence))
        AddMessageAt(Report::Missing, 26742, occurrence, 0, kRequired);
    // The first character tightens with the year: for 26746 and 26747 a 5 is allowed in 2015 but
    // not in 2016, when only A or B will do. 26745 keeps the wider set throughout.
    if (type == 1 && taxYear() >= 2009) {
        for (const int keyword : {26746, 26747})
            requireFit(keyword, taxYear() >= 2016 ? "AB" : kDigitAOrB, taxYear() >= 2016 ? 121 : 80);
        requireFit(26745, kDigitAOrB, 80);
    }
    if (type == 6 && taxYear() >= 2016)
        for (const int keyword : {26746, 26747})
            requireFit(keyword, {}, 127);
    if (type == 18 && taxYear() >= 2009)
        AddMessageNode(Report::NamedError, idType, kObsoleteCode);
}

void ChkT2::CheckKw26745(const KwDataItem& number, int idType) {
    const auto length = static_cast<int>(number.value.size());
    bool acceptable = false;
    // Types 4, 5 and 12 to 14 are judged by length alone, and length 0 lets a blank entry pass.
    // The other types go by their mask, and type 1 also by its first character from 2008 on.
    if (IsOneOf(idType, 4, 5))
        acceptable = IsOneOf(length, 0, 9);
    else if (IsOneOf(idType, 12, 13, 14))
        acceptable = IsOneOf(length, 0, 8, 9);
    else
        acceptable =
            FitsIdType(number, 26745, idType, taxYear(), idType == 1 && taxYear() >= 2008 ? kDigitAOrB : "");
    // The listed types rank as a problem; the rest give a warning, which disappears when the entry
    // is marked as accepted.
    if (!acceptable)
        AddMessageNode(IsOneOf(idType, 1, 3, 4, 5, 6, 7, 8, 12, 13, 14) ? Report::Problem : Report::Warning,
                       number, 1082);
}

void ChkT2::CheckKw21667Numbers() {
    if (taxYear() < 2007)
        return;
    const auto nineCharacters = [](std::string_view text) {
        // Ten characters are kept for forms of nine, so that a text with an extra character does
        // not come out looking right.
        return FitsMask(Substring(text, 0, 10), "1234567BC|123456789");
    };
    const auto upToSeven = [](std::string_view text) { return IsLettersAndDigits(text, 1, 7); };
    for (const KwDataItem& kind : values(21666)) {
        const Values numbers = values(21667).in(kind.occurrence);
        // Numbers of other kinds, and those of kind 16 before 2023, are left unchecked.
        if (kind.code() == 9)
            RequireForm(numbers, nineCharacters, Report::Problem, 1107);
        else if (kind.code() == 16 && taxYear() >= 2023)
            RequireForm(numbers, upToSeven, Report::Missing, 325);
    }
}

}  // namespace korvan
