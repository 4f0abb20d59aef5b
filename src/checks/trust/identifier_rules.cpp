// The forms and check digits of the numbers on a trust's return.
#include "checks/trust/chk_t3.h"
#include "kernel/text/contact.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

// One letter and eight digits, which CheckTrustAccount turns into a nine-digit number.
constexpr std::string_view kTrustAccountMask = "T11-1111-11";

bool IsTenDigitNumber(std::string_view text) {
    // Ten leading zeros are refused whatever the check digit test says. Only the start is
    // compared, so this also covers longer text such as a number with a suffix.
    return TenDigitCheckDigitOk(text) && !text.starts_with("0000000000");
}

// The nine digits that begin a business number.
bool HasValidRoot(std::string_view text) {
    // The root goes through the same test as a social insurance number, with a leading zero
    // refused in addition.
    return CheckSin(Substring(text, 0, 9)) && !text.starts_with('0');
}

bool IsNotApplicable(const KwDataItem& item) {
    return EqualsIgnoringCase(item.value, "NA");
}

}  // namespace

// Visits every untracked keyword of the dictionary and chooses the test by data type first, then
// by keyword number. A keyword typed as a SIN or postal code therefore never reaches
// CheckIdentifier. Blank values are filtered out beforehand.
void ChkT3::CheckT3Identifiers() {
    const KeywordDictionary& dictionary = taxReturn().dictionary();
    for (int index = 1; index < dictionary.size(); ++index) {
        const KeywordDefinition& keyword = dictionary[index];
        if (keyword.tracked)
            continue;
        for (const KwDataItem& item : taxReturn().store.valuesAt(index).filled()) {
            if (keyword.dataType == DataType::Sin) {
                // Zeros satisfy the usual SIN check digit arithmetic, so the dashed all-zero
                // number is refused by name.
                if (const std::string_view sin = Substring(item.value, 0, 12);
                    !CheckSin(sin) || sin == "000-000-000")
                    AddMessageNode(Report::Problem, item, 722);
            } else if (keyword.dataType == DataType::PostalCode) {
                if (!FitsMask(Substring(item.value, 0, 8), kPostalCodeMask))
                    AddMessageNode(Report::Error, item, 208);
            } else {
                CheckIdentifier(keyword.number, item);
            }
        }
    }
}

// Each case carries its own starting year, and keywords without a case pass unchecked.
void ChkT3::CheckIdentifier(int keyword, const KwDataItem& item) {
    const std::string_view text = item.value;
    const int year = taxYear();
    switch (keyword) {
    case 30881:
        // The mask settles the shape; the letters RS and the ten-digit number are tested
        // separately.
        if (year >= 2015 &&
            !(FitsMask(text, "1234567890RS0001") && Substring(text, 10, 2) == "RS" && IsTenDigitNumber(text)))
            AddMessageNode(Report::NamedError, item, 1170);
        break;
    case 30903:
        if (year >= 2016 && ValidateTenDigitNumber(text, "IC") != NumberCheck::Valid)
            AddMessageNode(Report::NamedWarning, item, 1119);
        break;
    case 30911:
    case 30917:
    case 30931:
    case 31070:
    case 31164:
    case 31353:
        // Before 2021 the strict year passed on is never reached, so a wrong form only warns. From
        // 2021 the check digit counts as well, but "NA" is still accepted.
        if (year < 2021)
            CheckAccountForm(item, 2021);
        else if (!IsNotApplicable(item))
            CheckTrustAccount(item, Report::NamedError);
        break;
    case 31389:
    case 31399:
        // Unlike the group above, these make no exception for "NA" and are not checked before
        // 2021.
        if (year >= 2021)
            CheckTrustAccount(item, Report::NamedError);
        break;
    case kw::TrustAccount:
    case 30887:
        // A wrong form is already an error from 2015 to 2020. From 2021 the check digit is added,
        // and the trust's own account number then gets the milder report.
        if (year < 2021)
            CheckAccountForm(item, 2015);
        else
            CheckTrustAccount(item, keyword == kw::TrustAccount ? Report::NamedWarning : Report::NamedError);
        break;
    case 30519: CheckAccountForm(item, 2015); break;
    case 30143:
        if (year >= 2015 && !(FitsMask(text, "123456782AA0001") && HasValidRoot(text)))
            AddMessageNode(Report::NamedError, item, 865);
        break;
    case 30376:
        if (year >= 2018)
            CheckKw30376(item);
        break;
    case 30012:
    case 30219:
    case 30399:
    case 30545:
    case 30703:
    case 30774:
    case 30476:
        // Keyword 30476 joins this test two years later than the others.
        if (year >= (keyword == 30476 ? 2014 : 2012) && !IsTenDigitNumber(text))
            AddMessageNode(Report::NamedWarning, item, 1120);
        break;
    case 30493:
        if (year >= 2021 && !FitsMask(text, "AAA123456"))
            AddMessageNode(Report::Error, item, 18, "AAA123456");
        break;
    case 30800:
        // Positions 5 and 6 are the last two digits, so A123400 fits the mask but is still
        // refused.
        if (year > 2016 && (!FitsMask(text, "A123456") || Substring(text, 5, 2) == "00"))
            AddMessageNode(Report::NamedWarning, item, 1171);
        break;
    default: break;
    }
}

// A trust account number is a nine-digit number whose leading 3 is written T.
void ChkT3::CheckTrustAccount(const KwDataItem& item, Report type) {
    // T12-3456-78 becomes 312345678 before the check digit test. Form is tested first, so a badly
    // formed number gets message 494 and not 99 as well.
    const MaskMatch account = MatchMask(item.value, kTrustAccountMask);
    if (!account || !account.text.starts_with('T'))
        AddMessageNode(type, item, 494);
    else if (!CheckSin('3' + DigitsOf(account.text)))
        AddMessageNode(type, item, 99);
}

// Before the given year a wrong form only warns, and "NA" will do.
void ChkT3::CheckAccountForm(const KwDataItem& item, int strictFrom) {
    // A fitting form ends the check without looking at the check digit. With strictFrom 2015, "NA"
    // passes in 2014 but is an error in 2015.
    if (FitsMask(item.value, kTrustAccountMask))
        return;
    if (taxYear() >= strictFrom)
        AddMessageNode(Report::NamedError, item, 494);
    else if (!IsNotApplicable(item))
        AddMessageNode(Report::NamedWarning, item, 489);
}

void ChkT3::CheckKw30376(const KwDataItem& item) {
    // The kind held by the owning 30313 row decides the expected form. Without an owner there is
    // nothing to compare with, and kinds in neither test below are accepted.
    const KwDataItem* kind = ownerOf(item, 30313);
    if (!kind)
        return;
    const std::string_view text = Substring(item.value, 0, 20);
    if (IsOneOf(kind->integer(), 3, 4, 5, 6, 8, 17, 19) && !FitsMask(text, "AA9999"))
        AddMessageNode(Report::NamedWarning, item, 234);
    // The mask gives only the ten-digit shape, so the leading 90 is tested on its own.
    if (kind->integer() == 7 && !(FitsMask(text, "9099999999") && text.starts_with("90")))
        AddMessageNode(Report::NamedWarning, item, 238);
}

void ChkT3::CheckTrustBusinessNumbers() {
    if (taxYear() > 2016)
        for (const KwDataItem& item : values(30042)) {
            const std::string_view text = item.value;
            if (text != "PE" && text != "NR" && !HasValidRoot(text))
                AddMessageNode(Report::NamedWarning, item, 474);
            else if (!FitsMask(text, "123456789RC0001") || Substring(text, 9, 2) != "RC")
                AddMessageNode(Report::NamedWarning, item, 115);
        }
    // Each way of failing has its own message, and any other result of the check passes silently.
    if (taxYear() > 2014)
        for (const KwDataItem& item : values(30471))
            switch (CheckQuebecEnterpriseNumber(item.value, 30471, returnType(), taxYear())) {
            case EnterpriseNumberCheck::BadPrefix: AddMessageNode(Report::NamedError, item, 1145); break;
            case EnterpriseNumberCheck::BadForm: AddMessageNode(Report::NamedError, item, 1143); break;
            case EnterpriseNumberCheck::BadCheckDigit: AddMessageNode(Report::NamedError, item, 1144); break;
            default: break;
            }
}

// Both keywords may hold the NR and PE forms, which the validator is told to allow.
void ChkT3::CheckKw31161() {
    if (taxYear() < 2021)
        return;
    for (const int keyword : {31161, 31352})
        for (const KwDataItem& item : values(keyword))
            if (!ValidateBusinessNumberAny(item.value, NrPe::Allowed, taxYear()))
                AddMessageNode(Report::NamedError, item, 646);
}

}  // namespace korvan
