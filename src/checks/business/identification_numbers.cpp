// Business numbers, Quebec numbers and the other numbers that governments assign.
#include <algorithm>

#include "checks/business/chk_t2.h"
#include "checks/business/chk_t5013.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/masks.h"
#include "kernel/text/pattern.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

// Tests the form and check digits of the identification numbers in a return and reports failures
// under message numbers chosen by keyword. ChkT2 and ChkT5013 each enter through
// CheckIdentificationNumbers and share the ChkBusiness helpers, which loop over a keyword's values
// and call the validators; tests written as predicates are handed to RequireForm. The tax year
// decides which tests run, which format is expected and at times how severe the message is. The
// return is only read, except in CheckAndTidyCheckDigits, which writes the number back.
constexpr std::string_view kTenDigits = "1234567890";

// Both bounds are inclusive. With `fewest` at 1 or more, empty text fails on its length.
bool IsDigits(std::string_view text, std::size_t fewest, std::size_t most) {
    return IsAllDigits(text) && text.size() >= fewest && text.size() <= most;
}

// Until 2002: a digit, one to five letters, four digits and a digit, with the separators typed.
bool IsOldQuebecAccount(std::string_view text) {
    // Seven characters are enough for the digit, the separator and the longest run of five
    // letters. "1-ABC-1234-5" gives "1-ABC-1" here, so three letters and the mask "9-XXX-9999-9".
    const auto letters = static_cast<std::size_t>(std::ranges::count_if(Substring(text, 0, 7), IsLetter));
    // A count of none or more than five falls back to five letters, so there is always a mask to
    // compare with.
    const std::string mask = "9-" + std::string(letters == 0 || letters > 5 ? 5 : letters, 'X') + "-9999-9";
    // std::ranges::equal also fails on different lengths, so text with a missing or extra
    // character is refused.
    return std::ranges::equal(text, mask, [](char typed, char wanted) {
        return IsOneOf(CompareCharClass(typed, wanted), CharClassMatch::Same, CharClassMatch::BothOther);
    });
}

bool BeginsLikeEnterpriseNumber(std::string_view text) {
    return IsOneOf(Substring(text, 0, 2), "11", "22", "33", "88");
}

// The first nine characters must pass the check used for social insurance numbers. What follows
// them, such as "RZ0001", plays no part, so callers match the whole pattern first.
bool HasValidRoot(std::string_view number) {
    return static_cast<bool>(CheckSin(Substring(number, 0, 9)));
}

// The returned function holds a view of the pattern and not a copy, so the pattern must outlive
// it. The callers pass string literals, which do.
auto Matching(std::string_view pattern) {
    return [pattern](std::string_view text) { return RegexMatch(text, pattern); };
}

}  // namespace

// Uses NrPe::Allowed for each number. A caller that needs NrPe::Refused builds its own predicate,
// as ChkT5013::CheckAccountNumbers does.
void ChkBusiness::CheckBusinessNumbers(const Values& numbers, Report type, int message,
                                       std::string_view program) {
    const auto valid = [&](std::string_view text) {
        return ValidateBusinessNumber(text, program, NrPe::Allowed, taxYear());
    };
    RequireForm(numbers, valid, type, message);
}

// The numbers that each have a message of their own.
void ChkBusiness::CheckListedBusinessNumbers(int keyword, int message) {
    // Nothing is tested before 2000; a bad number is a Problem in 2000 and 2001 and an Error from
    // 2002.
    if (taxYear() >= 2000)
        CheckBusinessNumbers(values(keyword), taxYear() >= 2002 ? Report::Error : Report::Problem, message);
}

// The file supplies both the code the number is validated against and the message, so choosing
// another file changes both.
void ChkBusiness::CheckQuebecNumber(const KwDataItem& item, QuebecFile file, Report type) {
    if (ValidateTenDigitNumber(item.value, file.code) != NumberCheck::Valid)
        AddMessageNode(type, item, file.message);
}

void ChkBusiness::CheckQuebecNumbers(int keyword, QuebecFile file, Report type) {
    for (const KwDataItem& item : values(keyword))
        CheckQuebecNumber(item, file, type);
}

void ChkBusiness::CheckEnterpriseNumbers(Keywords keywords) {
    if (taxYear() < 2004)
        return;
    for (const int keyword : keywords) {
        for (const KwDataItem& item : values(keyword)) {
            using enum EnterpriseNumberCheck;
            // Only a T2 return passes the keyword on; other returns pass 0. A bad form or check
            // digit is a NamedError, while a bad prefix or third digit is only a NamedWarning.
            switch (CheckQuebecEnterpriseNumber(item.value, isT2() ? keyword : 0, returnType(), taxYear())) {
            case Valid: break;
            case BadCheckDigit: AddMessageNode(Report::NamedError, item, 1144); break;
            case BadForm: AddMessageNode(Report::NamedError, item, 1143); break;
            case BadPrefix: AddMessageNode(Report::NamedWarning, item, 1145); break;
            case BadThirdDigit: AddMessageNode(Report::NamedWarning, item, 996); break;
            }
        }
    }
}

// Up to five letters and seven digits until 2015; ten digits since.
void ChkBusiness::CheckKw28338(int digitsFromYear, int oldFormMessage) {
    // ChkT2 passes 2013 as digitsFromYear, so from 2013 to 2015 both forms are accepted. ChkT5013
    // passes 2016, so ten digits in 2014 go to the old pattern and are reported with
    // oldFormMessage.
    const bool oldForm = taxYear() < 2016;
    for (const KwDataItem& item : values(28338)) {
        // Lower-case letters are accepted: the copy is put in upper case and the stored value
        // stays as typed.
        const std::string text = ToUpper(item.value);
        // kTenDigits is a mask for ten digits, not a number to compare with. The check digit is
        // only worked out for text that fits it.
        if (taxYear() >= digitsFromYear && FitsMask(text, kTenDigits)) {
            if (!TenDigitCheckDigitOk(text))
                AddMessageNode(Report::NamedWarning, item, 1120);
        } else if (!RegexMatch(text, oldForm ? R"([A-Z]{1,5}\s[\d]{7}$)" : "[0-9]{10}$")) {
            AddMessageNode(Report::NamedWarning, item, oldForm ? oldFormMessage : 1188);
        }
    }
}

void ChkT2::CheckIdentificationNumbers() {
    for (const KwDataItem& jurisdiction : values(kw::Jurisdiction))
        CheckJurisdictionNumbers(jurisdiction);
    CheckOtherBusinessNumbers();
    if (taxYear() >= 2001) {
        // Rewrites the stored values, so checks that run later read the tidied text.
        CheckAndTidyCheckDigits(21703);
        CheckAndTidyCheckDigits(23093);
    }
    if (taxYear() >= 2003)
        CheckOtherQuebecNumbers();
    // Needs no year test here, because the method returns by itself before 2004.
    CheckEnterpriseNumbers({20031, 21903, 20602, 27073, 27338, 22555, 27670, 27771, 28592, 28593, 26521});
    CheckKw28338(2013, 1188);
    if (taxYear() >= 2017)
        RequireForm(values(28520), Matching("[0-9]{9}$"), Report::NamedError, 97);
    if (taxYear() >= 2021)
        for (const int keyword : {28999, 29011})
            CheckBusinessNumbers(values(keyword), Report::NamedError, 646);
}

void ChkT2::CheckJurisdictionNumbers(const KwDataItem& jurisdiction) {
    // The numbers belong to the jurisdiction through its occurrence. Either pointer can be null,
    // and a number that is absent is not reported here.
    const KwDataItem* federal = values(kw::BusinessNumber).in(jurisdiction.occurrence).first();
    const KwDataItem* provincial = values(kw::ProvincialNumber).in(jurisdiction.occurrence).first();
    switch (jurisdiction.code()) {
    case kFederal:
        if (taxYear() >= 2000 && federal &&
            !ValidateBusinessNumberAny(federal->value, NrPe::Refused, taxYear()))
            AddMessageNode(Report::Problem, *federal, 1032);
        break;
    case kQuebec:
        if (provincial)
            CheckQuebecAccount(*provincial);
        break;
    case kOntario: CheckOntarioNumbers(jurisdiction.occurrence); break;
    // IsDigits comes first, so the check digit is only worked out for nine or ten digits. The
    // tidied text in the result is not stored, unlike in CheckAndTidyCheckDigits.
    case kAlberta:
        if (taxYear() >= 2001 && provincial &&
            !(IsDigits(provincial->value, 9, 10) && CheckNumberCheckDigit(provincial->value)))
            AddMessageNode(Report::Problem, *provincial, 1030);
        break;
    default: break;
    }
}

void ChkT2::CheckQuebecAccount(const KwDataItem& number) {
    // The years 2000 to 2002 test the typed layout and only warn; from 2003 the number itself is
    // validated and a failure is an Error.
    if (taxYear() >= 2003)
        CheckQuebecNumber(number, kCorporationFile, Report::Error);
    else if (taxYear() >= 2000 && !IsOldQuebecAccount(number.value))
        AddMessageNode(Report::Warning, number, 1030);
    // Stands apart from the test above, so one number can get both messages.
    if (taxYear() >= 2017 && BeginsLikeEnterpriseNumber(number.value))
        AddMessageNode(Report::Error, number, 997);
}

void ChkT2::CheckOntarioNumbers(int occurrence) {
    // An absent number passes; only one that is present with the wrong length or other characters
    // is reported.
    const auto requireDigits = [&](int keyword, std::size_t fewest, std::size_t most, Report type,
                                   int message) {
        const KwDataItem* number = values(keyword).in(occurrence).first();
        if (number && !IsDigits(number->value, fewest, most))
            AddMessageNode(type, *number, message);
    };
    if (taxYear() >= 2002)
        requireDigits(27007, 7, 7, Report::Warning, 1111);
    if (taxYear() >= 2003)
        requireDigits(kw::ProvincialNumber, 1, 9, Report::Missing, 78);
    // Has no first year, unlike the two above.
    requireDigits(27365, 9, 9, Report::Warning, 1135);
}

void ChkT2::CheckOtherBusinessNumbers() {
    // The message number follows the position in the list: 20600 gets 1033, 21700 gets 1036 and
    // 28749 gets 1043. Inserting or moving a keyword would shift the messages of those after it.
    // ChkT5013 names 1036 and 1041 directly for 21700 and 28070, so the two must stay in step.
    int message = 1033;
    for (const int keyword : {20600, 22146, 22201, 21700, 20400, 26195, 20705, 26593, 28070, 28545, 28749})
        CheckListedBusinessNumbers(keyword, message++);
    if (taxYear() >= 2022)
        CheckListedBusinessNumbers(23116, 1044);

    for (const int keyword : {28449, 22800}) {
        // Only the first value of each keyword is tested.
        const KwDataItem* first = values(keyword).first();
        if (taxYear() >= 2012 && first &&
            !ValidateBusinessNumber(first->value, "RZ", NrPe::Allowed, taxYear()))
            AddMessageNode(Report::NamedError, *first, 1002);
    }
    if (taxYear() >= 2009)
        CheckBusinessNumbers(values(26293), Report::Error, 1109);
    if (taxYear() >= 2018) {
        CheckBusinessNumbers(values(27049), Report::Error, 1109);
        CheckBusinessNumbers(values(26598), Report::Warning, 99);
    }
    if (taxYear() >= 2022)
        RequireForm(values(28635), IsTrustNumberOrNA, Report::NamedWarning, 489);
}

void ChkT2::CheckAndTidyCheckDigits(int keyword) {
    // Taken by reference from the stored values, since the loop changes them.
    for (KwDataItem& item : storedValues(keyword)) {
        const CheckedNumber checked = CheckNumberCheckDigit(item.value);
        // Written back before the result is tested, so the text is replaced even when the check
        // fails, and the message is attached to the replaced text.
        item.value = checked.text;
        if (!checked)
            AddMessageNode(Report::Warning, item, 1030);
    }
}

void ChkT2::CheckOtherQuebecNumbers() {
    // The defaults are the usual case, so an entry names only what differs. A fromYear of 0 still
    // means 2003 in practice, because the caller doesn't come here earlier.
    struct Number {
        int keyword;
        QuebecFile file = kCorporationFile;
        int fromYear = 0;
        Report type = Report::NamedWarning;
    };
    static constexpr Number kNumbers[] = {
        {.keyword = 27339},
        {.keyword = 21701},
        {.keyword = 27341, .file = kPartnershipFile},
        {.keyword = 22860},
        {.keyword = 27342},
        {.keyword = 27211, .file = kPartnershipFile},
        {.keyword = 20601},
        {.keyword = 27522},
        {.keyword = 27671},
        {.keyword = 27772, .file = kPartnershipFile},
        {.keyword = 27074, .fromYear = 2011},
        {.keyword = 28310, .file = {"RS", 1163}, .type = Report::Error},
        {.keyword = 28594, .file = kPartnershipFile},
        {.keyword = 23030, .fromYear = 2016},
        {.keyword = 23114, .file = kPartnershipFile, .fromYear = 2022},
        {.keyword = 23115, .fromYear = 2022},
        {.keyword = 27145, .fromYear = 2023},
    };
    for (const Number& number : kNumbers) {
        if (taxYear() < number.fromYear)
            continue;
        for (const KwDataItem& item : values(number.keyword)) {
            // Takes only its first year from the table; CheckKw23030 chooses the file by owner.
            if (number.keyword == 23030)
                CheckKw23030(item);
            else
                CheckQuebecNumber(item, number.file, number.type);
        }
    }
}

// Its owner says what kind of number it is.
void ChkT2::CheckKw23030(const KwDataItem& item) {
    const int keyword = ownerKeyword(item);
    // Under owner 28408 the value is a plain ten-digit number without a file code. The mask is
    // tested before the check digit, so a value gets at most one of the two messages.
    if (keyword != 28408)
        CheckQuebecNumber(item, keyword == 28181 ? kPartnershipFile : kCorporationFile);
    else if (!FitsMask(item.value, kTenDigits))
        AddMessageNode(Report::NamedWarning, item, 1172);
    else if (!TenDigitCheckDigitOk(item.value))
        AddMessageNode(Report::NamedWarning, item, 1120);
}

void ChkT5013::CheckIdentificationNumbers() {
    CheckAccountNumbers();
    if (taxYear() >= 2003) {
        CheckQuebecNumbers(27339, kCorporationFile);
        CheckQuebecNumbers(21701, kCorporationFile);
        CheckQuebecNumbers(27341, kPartnershipFile);
        CheckQuebecNumbers(27211, kPartnershipFile);
        CheckQuebecNumbers(27671, kCorporationFile);
        if (taxYear() >= 2011)
            CheckQuebecNumbers(27074, kCorporationFile);
        CheckQuebecNumbers(27444, kPartnershipFile);
    }
    CheckEnterpriseNumbers({20031, 27073, 27338, 27670});
    CheckKw28338(2016, 100);
    CheckPatternedNumbers();
}

void ChkT5013::CheckAccountNumbers() {
    for (const KwDataItem& jurisdiction : values(kw::Jurisdiction)) {
        const int occurrence = jurisdiction.occurrence;
        const KwDataItem* provincial = values(kw::ProvincialNumber).in(occurrence).first();
        // Tests the numbers in this occurrence against program "RZ", while the T2 check accepts a
        // number through ValidateBusinessNumberAny.
        if (jurisdiction.code() == kFederal)
            CheckBusinessNumbers(values(kw::BusinessNumber).in(occurrence), Report::Problem, 1002, "RZ");
        else if (jurisdiction.code() == kQuebec && provincial)
            CheckQuebecNumber(*provincial, kPartnershipFile, Report::Warning);
    }

    // Builds a test for one program with NrPe::Refused, where CheckBusinessNumbers would allow it.
    // The inner function copies the view and `this`, so it stays usable after the outer call
    // returns.
    const auto registered = [this](std::string_view program) {
        return [=, this](std::string_view text) {
            return ValidateBusinessNumber(text, program, NrPe::Refused, taxYear());
        };
    };
    CheckBusinessNumbers(values(27303), Report::Problem, 1002, "RZ");
    RequireForm(values(29286), registered("RZ"), Report::NamedWarning, 1003);
    RequireForm(values(27334), registered("RR"), Report::NamedWarning, 1000);
    CheckListedBusinessNumbers(21700, 1036);
    CheckListedBusinessNumbers(28070, 1041);
    if (taxYear() >= 2021)
        for (const int keyword : {25717, 29420})
            CheckBusinessNumbers(values(keyword), Report::NamedError, 646);
}

void ChkT5013::CheckPatternedNumbers() {
    RequireForm(values(27305), Matching(R"([A-Z]{3}[-][\d]{2}[-][\d]{5}$)"), Report::NamedWarning, 114);
    // The tests form one chain, so a value gets at most one message. From 2014 the root is
    // examined only after the pattern has matched, and a leading zero is refused even if the root
    // passes.
    for (const KwDataItem& item : values(15342)) {
        if (taxYear() < 2014) {
            if (!RegexMatch(item.value, "[0-9]{8}$"))
                AddMessageNode(Report::Warning, item, 1178);
        } else if (!RegexMatch(item.value, R"([\d]{9}[RC]{2}[\d]{4}$)")) {
            AddMessageNode(Report::NamedWarning, item, 115);
        } else if (!HasValidRoot(item.value) || item.value.starts_with('0')) {
            AddMessageNode(Report::NamedWarning, item, 474);
        }
    }
    // The pattern is matched first, so HasValidRoot is given nine digits.
    const auto partnershipAccount = [](std::string_view text) {
        return RegexMatch(text, "[0-9]{9}RZ[0-9]{4}$") && HasValidRoot(text);
    };
    RequireForm(values(12478), partnershipAccount, Report::Warning, 1179);
    RequireForm(values(27320), Matching("A[0-9]{6}$"), Report::Warning, 1180);
}

}  // namespace korvan
