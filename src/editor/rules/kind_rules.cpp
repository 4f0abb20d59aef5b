// The rules that all keywords of a kind share.
#include "editor/rules/ruling.h"
#include "kernel/store/positions.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/code_amounts.h"
#include "kernel/text/contact.h"
#include "kernel/text/dates.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/files.h"

namespace korvan::entry_rules {
namespace {

// Message numbers. The warnings among them are asked through Keeps, the others are handed back as
// refusals.
constexpr int kFileNotFound = 48;
constexpr int kBadTelephone = 205;
constexpr int kOutsideTaxYear = 755;
constexpr int kOutsidePeriod = 756;
constexpr int kWrongLength = 770;
constexpr int kBadEmail = 990;

struct KindSample {
    int kind;
    const char* sample;
};

// Kinds whose whole rule is one fixed sample. JudgeValueField searches this table before its other
// cases, so a kind listed here never reaches them.
constexpr KindSample kKindSamples[] = {
    {4, "123"},           {5, "12345"},      {7, "A-12345"},   {13, "1234567890AB1234"},
    {14, "QAF 99 12345"}, {34, "AB1234567"}, {35, "AB123456"},
};

// The jurisdiction stored beside the entry chooses the sample. A jurisdiction without a case here,
// or none at all, leaves the text unchecked.
Ruling NumberOfJurisdiction(const TypedEntry& e) {
    switch (e.here(kw::Jurisdiction).integer()) {
    case 1: return Expect("ABC-12345-6");
    case 2: return Expect("12 1234 1234 AB 1234");
    case 9: return Expect("123456789");
    default: return Accept();
    }
}

// A T2 is checked only under jurisdiction 9, the other returns whatever the jurisdiction.
Ruling EightDigits(const TypedEntry& e) {
    if (e.isT2() && e.here(kw::Jurisdiction).integer() != 9)
        return Accept();
    std::string number = e.text;
    // Only the first dash goes, and only on a T2: "1234-5678" is matched as "12345678". The
    // stripped text travels in the ruling, because the sample is matched against that text in
    // place of the typed one.
    if (const std::size_t dash = number.find('-'); e.isT2() && dash != std::string::npos)
        number.erase(dash, 1);
    return Expect(kExpectedForm, "12345678", number);
}

// A T2 number only has to fit the sample. Elsewhere the text is split into its parts and written
// back in the standard format; when it cannot be split, the preparer may still keep it as typed.
Ruling Telephone(const TypedEntry& e) {
    if (e.isT2())
        return Expect(kBadTelephone, "(555) 555-5555");
    const PhoneNumber phone = SplitPhoneNumber(e.text, e.returnType(), e.taxYear());
    return phone ? Write(FormatPhoneNumber(phone)) : e.Warn(kBadTelephone);
}

Ruling ExactLength(const TypedEntry& e) {
    return std::ssize(e.text) == e.typed.valueWidth
               ? Accept()
               : e.Warn(kWrongLength, std::to_string(e.typed.valueWidth));
}

// Keeps shows a question, so it must stay behind the test of doubtful: a sound value is accepted
// without asking. A "no" gives Withdrawn, so that no second message follows the question.
Ruling KeptUnless(bool doubtful, const TypedEntry& e, int warning) {
    return doubtful && !e.Keeps(warning) ? Withdrawn(warning) : Accept();
}

Ruling JudgeValueField(const TypedEntry& e, KeywordKind kind) {
    for (const KindSample& row : kKindSamples)
        if (row.kind == static_cast<int>(kind))
            return Expect(row.sample);
    if (kind == KeywordKind{2})
        return NumberOfJurisdiction(e);
    if (kind == KeywordKind{3})
        return EightDigits(e);
    // Keyword 22008 may have three digits or four, and the length of the text picks the sample.
    // For other keywords three digits do not fit.
    if (kind == KeywordKind{10})
        return Expect(e.is(22008) && e.text.size() == 3 ? "123" : "1234");

    switch (kind) {
    case KeywordKind::Phone: return Telephone(e);
    case KeywordKind::ExactLength: return ExactLength(e);
    case KeywordKind::Email: return KeptUnless(!CheckEmailAddress(e.text), e, kBadEmail);
    case KeywordKind::Attachment:
    case KeywordKind::OtherAttachment:
        return KeptUnless(!FileExists(MakeAttachmentPath(e.taxReturn(), e.text)), e, kFileNotFound);
    default: return Accept();
    }
}

// At most one column of a row is judged as a date. When the first column has a date type the third
// field is passed over, even if its own type is a date too.
bool IsDateField(const TypedEntry& e) {
    const auto isDate = [](DataType type) {
        return IsOneOf(type, DataType::Date, DataType::DateText, DataType::MonthYear);
    };
    return isDate(e.definition.dataType) ? !e.onThirdField()
                                         : isDate(e.definition.secondType) && e.onThirdField();
}

// Some kinds compare only the year, others the whole day number against the return's period. The
// year is read from index 6 of the text to its end, so the day and month must fill the six
// characters before it.
Ruling JudgeDate(const TypedEntry& e, int kind) {
    constexpr std::size_t kYearPosition = 6;
    const int written = TextToInt(Substring(e.text, kYearPosition));
    // A year below 100 takes the century of the tax year: with tax year 2023, "24" becomes 24 +
    // 2000 = 2024.
    const int year = written < 100 ? written + e.taxYear() / 100 * 100 : written;
    const int day = DateTextToDayNumber(e.text);
    const auto [start, end] = e.taxReturn().period;

    switch (kind) {
    // With tax year 2023, years up to 2025 pass.
    case 21: return RefuseIf(year > e.taxYear() + 2, kOutsidePeriod);
    case 28:
        if (e.isT1())
            return RefuseIf(!IsOneOf(year, e.taxYear(), e.taxYear() + 1), kOutsidePeriod);
        // Outside a T1 the date may lie anywhere from the start of the period to 366 days after
        // its end. A T5013 has no limit here.
        return RefuseIf(!e.isT5013() && (day < start || day > end + 366), kOutsidePeriod);
    case 31: return RefuseIf(year > e.taxYear(), kOutsidePeriod);
    case 33:
        if (e.isT1() || e.is(kw::YearEnd, kw::TrustYearEnd))
            return RefuseIf(year != e.taxYear(), kOutsideTaxYear);
        // A T3 is held to its period only when the start lies before the end; a T2 is held to it
        // regardless. Both end days are included.
        return RefuseIf((e.isT2() || (e.isT3() && start < end)) && (day < start || day > end),
                        kOutsideTaxYear);
    case 53: return RefuseIf(day < TodayDayNumber(e.utility().clock().now()), kOutsidePeriod);
    default: return Accept();
    }
}

// The code may stand in either column, so its type is looked up for the field being judged. A code
// of 0 counts as no code and is accepted.
Ruling CodeOncePerReturn(const TypedEntry& e) {
    const DataType type = e.onThirdField() ? e.definition.secondType : e.definition.dataType;
    const int code = type == DataType::Code ? e.typedCode() : 0;
    const int edited = e.opened.kwIndex == e.at.kwIndex ? e.at.occurrence : 0;
    if (code == 0 || CountOccurrencesWithCode(e.taxReturn().store, e.at.kwIndex, edited, code) == 0)
        return Accept();
    // For 12847 only the codes 1, 2, 3 and 5 are limited to one row; its other codes may repeat.
    return e.is(12847) ? RefuseIf(IsOneOf(code, 1, 2, 3, 5), 477) : Refuse(476);
}

Ruling CodeAndAmount(const TypedEntry& e) {
    const std::optional<int> refusal =
        e.here(23200).holds(2) ? ValidateCodeListValue(TextToInt(e.text), e.typed.thirdText) : std::nullopt;
    return refusal ? Refuse(*refusal) : Accept();
}

// The value being edited does not count, or it could never be changed once the limit is reached.
Ruling LimitedYesAnswers(const TypedEntry& e) {
    const auto others = std::ranges::count_if(
        e.own(), [&](const KwDataItem& item) { return item.integer() == 1 && !item.isAt(e.at); });
    // With a limit of 3, two other rows that hold 1 let this entry pass, and three refuse it.
    return RefuseIf(others >= e.definition.limits.count, 323);
}

const FormatRule kValueFieldRules[] = {
    {{12561},
     {},
     [](const TypedEntry& e) {
         // Code 3 is refused unless 300.01 exceeds the amount: 250 passes, 400 does not.
         return RefuseIf(e.typedCode() == 3 && !AmountExceeds(300.01, TextToDouble(e.text)), 294);
     }},
    {{23210}, {}, CodeAndAmount},
    {{29500, 29508, 29509}, {}, LimitedYesAnswers},
};

Ruling JudgeSingleKeyword(const TypedEntry& e) {
    if (!e.onThirdField()) {
        const FormatRule* rule = e.rowOf(kValueFieldRules);
        return rule ? rule->judge(e) : Accept();
    }
    // An empty text is no percentage, and neither is a negative one, since the minus sign is not
    // among the allowed characters. The test on the characters comes before the conversion to a
    // number.
    const bool percentage =
        !e.text.empty() && ConsistsOf(e.text, ".1234567890") && TextToDouble(e.text) <= 100;
    return RefuseIf(e.is(24350) && e.from(2000) && !percentage, 692);
}

}  // namespace

Ruling JudgeByKind(const TypedEntry& entry, KeywordKind kind) {
    if (const int number = static_cast<int>(kind); IsOneOf(number, 21, 28, 31, 33, 53)) {
        // Apart from kind 31 on a T3, the limit follows the catalogue's own kind and not the one
        // passed in. An override to 31 on a T1 therefore leads into this branch without choosing
        // the limit.
        const int rule = entry.isT3() && number == 31 ? number : static_cast<int>(entry.definition.kind);
        return IsDateField(entry) ? JudgeDate(entry, rule) : Accept();
    }
    if (kind == KeywordKind::UniqueAcrossOccurrences)
        return CodeOncePerReturn(entry);
    if (kind == KeywordKind::KeywordRule)
        return JudgeSingleKeyword(entry);
    return entry.onThirdField() ? Accept() : JudgeValueField(entry, kind);
}

}  // namespace korvan::entry_rules
