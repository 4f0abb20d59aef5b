/*
 * Checks the text of an entry field against its type and rewrites it in the form to be stored.
 * ValidateFieldValue clears an untouched template, hands coded fields to CompleteEnumText and
 * gives the rest to FieldCheck, which picks a check by type. A refusal sets the cursor where the
 * check knows a position, and gives a message number, shown only when messages are.
 * CheckKeyedAmount runs the same amount check on a temporary field, without messages.
 */
#include "editor/entry/field_validation.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "editor/entry/choice_list.h"
#include "editor/entry/entry_field.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/values.h"
#include "kernel/text/contact.h"
#include "kernel/text/dates.h"
#include "kernel/text/expression.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr int kBadDayMonth = 16;
constexpr int kBadMonthYear = 17;
constexpr int kTooManyDecimals = 21;
constexpr int kBadCharacter = 22;
// The evaluator's error number is added to this, so error 3 would give message 27.
constexpr int kExpressionErrorBase = 24;
constexpr int kSecondDecimalPoint = 27;
constexpr int kAboveMaximum = 37;
constexpr int kBelowMinimum = 38;
constexpr int kBadSin = 172;
constexpr int kBadDate = 204;
constexpr int kBadPostalCode = 208;
constexpr int kAcceptSinCheckDigit = 216;
constexpr int kForbiddenCharacter = 487;

constexpr std::size_t kDateLength = 10;
constexpr std::size_t kLongestAmount = 32;  // room for what an amount is rewritten to
constexpr std::string_view kOperators = " -+*/()";
constexpr auto kNowhere = std::string_view::npos;

bool IsAmount(DataType type) {
    return type == DataType::Amount || type == kWholeAmount;
}

// The format in which a number of this type is read back as it is shown. Decimals and percentages are shown
// without grouping, so where one blank is both the decimal point and the grouping it is their point.
NumberFormat ReadingFormat(DataType type, NumberFormat shown) {
    if (IsOneOf(type, DataType::Decimal, DataType::Percent) && shown.thousands == shown.decimal)
        shown.thousands = '\0';
    return shown;
}

// The position of the first character that a number of this type cannot have.
std::optional<std::size_t> CheckNumericChars(std::string_view text, DataType type) {
    std::string allowed(kDigits);
    if (IsAmount(type))
        allowed += ". -+*/()";
    else if (IsOneOf(type, DataType::Decimal, DataType::Percent))
        allowed += '.';
    // One leading sign passes for every type, digits included; a later one passes only where the
    // type allows it.
    const std::size_t signLength = IsOneOf(CharAt(text, 0), std::string_view("+-")) ? 1 : 0;
    // Blanks that the type does not allow are forgiven at the end of the text but not inside it:
    // "12  " passes as an integer, while "12 3" is refused at position 3, the first character
    // after the gap.
    const std::size_t rest = text.find_first_not_of(' ', text.find_first_not_of(allowed, signLength));
    return rest == kNowhere ? std::nullopt : std::optional(rest);
}

// What an editor's template leaves behind when nothing was typed into it.
bool IsUntouchedTemplate(std::string_view text, DataType type) {
    constexpr std::string_view kFiller = " -/_()0";
    switch (type) {
    // Zeros are not filler here, so a number typed as all zeros reaches its check instead of being
    // cleared.
    case DataType::Sin: return ConsistsOf(text, " -/_()");
    // A first real character at index 6, as in "00/00/2024", means that only the year is there,
    // which counts as untouched.
    case DataType::DayMonth: return ConsistsOf(text, kFiller) || text.find_first_not_of(kFiller) == 6;
    case DataType::Date:
    case DataType::PostalCode:
    case DataType::DateText:
    case DataType::Phone:
    case DataType::MonthYear: return ConsistsOf(text, kFiller);
    default: return false;
    }
}

struct NumberShape {
    bool expression = false;
    std::size_t decimals = 0;  // of the last number
    std::optional<std::size_t> secondPoint;
};

// Expects text that CheckNumericChars has passed, since anything that is neither operator nor
// point counts as a digit. The scan stops at a second point within one number: "1.2.3" gives
// position 3.
NumberShape ScanNumbers(std::string_view text, std::size_t start) {
    NumberShape shape;
    bool afterPoint = false;
    for (std::size_t at = start; at < text.size() && !shape.secondPoint; ++at) {
        // Every operator starts a new number, so "1.255+2.5" ends with one decimal. A blank also
        // ends a number but does not make the text an expression.
        if (IsOneOf(text[at], kOperators)) {
            shape.expression |= text[at] != ' ';
            shape.decimals = 0;
            afterPoint = false;
        } else if (text[at] != '.') {
            shape.decimals += afterPoint ? 1 : 0;
        } else if (std::exchange(afterPoint, true)) {
            shape.secondPoint = at;
        }
    }
    return shape;
}

// Gives the start of the number itself, so that a leading minus does not make it an expression: "-
// 5" gives 2. A sign with nothing after it gives npos, and ScanNumbers then scans nothing.
std::size_t SkipSign(std::string_view text) {
    const std::size_t sign = text.find_first_not_of(' ');
    return IsOneOf(text[sign], std::string_view("+-")) ? text.find_first_not_of(' ', sign + 1) : sign;
}

// Each check gives the message that refuses the text, having posted it.
class FieldCheck {
public:
    using Refusal = std::optional<int>;

    // The text is copied, so the checks go on reading what was typed after they have rewritten the
    // field.
    FieldCheck(const EditorKernel& kernel, EntryField& field, Messages messages)
        : kernel_(kernel), field_(field), text_(field.text()), shown_(messages == Messages::Shown) {}

    Refusal CheckByType() {
        switch (field_.format.type) {
        case DataType::Text:
        case DataType::KeywordName: return CheckForbiddenCharacters();
        case DataType::Amount:
        case DataType::Decimal:
        case DataType::Percent:
        case DataType::Integer:
        case DataType::Digits:
        case kWholeAmount: return NumericFieldInput();
        case DataType::Date: return CheckDate(ZeroParts::None, kBadDate);
        case DataType::DayMonth: return CheckDate(ZeroParts::None, kBadDayMonth);
        case DataType::MonthYear: return CheckDate(ZeroParts::Day, kBadMonthYear);
        case DataType::DateText: return CheckLeadingDate();
        case DataType::Sin: return CheckSocialInsuranceNumber();
        case DataType::PostalCode: return CheckPostalCode();
        // A type without a case, such as Phone, is accepted as it stands.
        default: return std::nullopt;
        }
    }

private:
    // The steps build on one another: the number is read without its separators, its characters
    // and shape are checked, then it is evaluated, held against the range and written back. The
    // field's text stays unchanged until all of them have passed.
    Refusal NumericFieldInput() {
        const FieldFormat& format = field_.format;
        if (text_.empty())
            return std::nullopt;
        // Digits are a number's name, which no one groups.
        const KeyedNumber keyed =
            format.type == DataType::Digits
                ? KeyedNumber{text_}
                : ReadKeyedNumber(text_, ReadingFormat(format.type, kernel_.settings().numberFormat()));
        const std::string& text = keyed.text;
        // Positions are found in the text without separators, so they are mapped back to the typed
        // text before the cursor is set.
        const auto refuse = [&](int message, std::size_t position) {
            return Refuse(message, keyed.TypedPosition(position));
        };
        if (const auto position = CheckNumericChars(text, format.type))
            return refuse(kBadCharacter, *position);
        // Digits stay exactly as typed: no evaluation, no range and no rewriting.
        if (format.type == DataType::Digits)
            return std::nullopt;
        const std::size_t start = SkipSign(text);
        if (CharAt(text, start) == '/')
            return refuse(kBadCharacter, start);
        const NumberShape shape = ScanNumbers(text, start);
        if (shape.secondPoint)
            return refuse(kSecondDecimalPoint, *shape.secondPoint);
        // Only a plain amount is refused for its decimals. "1.255" fails, but "1.255+1" passes,
        // because its result is written with two decimals anyway.
        if (shape.decimals > 2 && IsAmount(format.type) && !shape.expression &&
            format.keywordKind != KeywordKind::AnyDecimals)
            return refuse(kTooManyDecimals, text.size() - 1);

        const ExpResult result = EvaluateExpression(text);
        if (!result)
            return refuse(kExpressionErrorBase + static_cast<int>(result.error), result.errorPosition);
        // CheckRange has posted its message and set the cursor itself, so its refusal is passed on
        // as it is.
        if (const Refusal refusal = CheckRange(result.value))
            return refusal;
        WriteNumber(result.value, shape, text);
        return std::nullopt;
    }

    Refusal CheckRange(double value) {
        const FieldFormat& format = field_.format;
        // For a FamilyRole keyword the maximum is ignored; the minimum still applies.
        const bool above =
            AmountExceeds(value, format.maximum) && format.keywordKind != KeywordKind::FamilyRole;
        if (!format.hasRange() || !(above || AmountExceeds(format.minimum, value)))
            return std::nullopt;

        const Messenger& messenger = kernel_.messenger();
        const int message = above ? kAboveMaximum : kBelowMinimum;
        const std::string explanation = DescribeRange(kernel_, message, field_);
        // This kind can be kept outside its range. A silent check accepts it without asking; a
        // shown one accepts it only when the preparer confirms the warning, which already carries
        // the explanation.
        if (format.keywordKind == KeywordKind::PercentConfirmable) {
            if (!shown_ || messenger.ShowInputWarning(0, explanation) == WarningAnswer::Accepted)
                return std::nullopt;
        } else if (shown_) {
            messenger.PostMessageText(explanation);
        }
        field_.SetCursor(0);
        return message;
    }

    // A number that needs no rewriting is stored as it was read, without the format's separators.
    void WriteNumber(double value, const NumberShape& shape, const std::string& read) {
        const DataType type = field_.format.type;
        // Amounts are written with two decimals and whole amounts with none, so "1+2" becomes 3.00
        // or 3. A Decimal is only filled up: 1.5 becomes 1.50, while 1.255 keeps its three
        // decimals.
        if (IsAmount(type) || shape.expression || (type == DataType::Decimal && shape.decimals < 2))
            field_.SetTextCut(FormatFixedDecimals(value, type == kWholeAmount ? 0 : 2));
        else if (read != text_)
            field_.SetTextCut(read);
    }

    Refusal CheckForbiddenCharacters() {
        if (field_.format.keywordKind != KeywordKind::ForbiddenCharacters)
            return std::nullopt;
        const bool corporation = kernel_.globals().returnType == ReturnType::T2;
        // On a T2 return the asterisk is allowed.
        const std::size_t position = text_.find_first_of(corporation ? "\xAA\xAC" : "*\xAA\xAC");
        return position == kNowhere ? std::nullopt : Refuse(kForbiddenCharacter, position);
    }

    // The date takes up the first `length` characters.
    Refusal CheckDate(ZeroParts allowed, int message, std::size_t length = kNowhere) {
        const DateInput date =
            NormaliseDateInput(text_.substr(0, length), kernel_.globals().taxYear, allowed);
        if (!date) {
            // The refusal shows what was typed, not the prompt that the typing left standing.
            const std::string typed = WithoutDatePrompt(text_.substr(0, length));
            // Only a date that fills the whole field loses its trailing blanks. Before further
            // text they stay, as they separate the two.
            field_.SetTextCut(length == kNowhere ? std::string(TrimTrailingBlanks(typed))
                                                 : typed + std::string(Substring(text_, length)));
            // The error position counts from 1, the cursor from 0.
            return Refuse(message, date.errorPosition - 1);
        }
        // Whatever follows the date is put back unchanged: with a length of 10, "2024-01-05 sold"
        // has its first ten characters normalised and keeps " sold".
        field_.SetTextCut(date.text + std::string(Substring(text_, length)));
        return std::nullopt;
    }

    Refusal CheckLeadingDate() {
        // A text that does not begin with a digit is taken as having no date. One that does must
        // begin with a valid date, whose day and month may be zero.
        return IsDigit(CharAt(text_, 0)) ? CheckDate(ZeroParts::DayAndMonth, kBadDate, kDateLength)
                                         : std::nullopt;
    }

    Refusal CheckSocialInsuranceNumber() {
        const CheckedNumber sin = CheckSin(text_);
        if (sin.status == NumberCheck::BadForm)
            return Refuse(kBadSin, 1);
        // The field takes the normalised number before the question is put, so it keeps that form
        // even when the answer is no.
        field_.SetTextCut(sin.text);
        // The checks of a corporation or a partnership take no number that begins with 0 for a social
        // insurance number: entry asks about it as about a wrong check digit.
        const bool valid = sin && !(IsBusiness(kernel_.globals().returnType) && sin.text.starts_with('0'));
        // A silent check accepts a doubtful number. The refusal skips Refuse, since the question
        // has already told the preparer, and the cursor stays where it is.
        if (valid || !shown_ || kernel_.messenger().AskYesNoMessage(kAcceptSinCheckDigit, {}, Proposal::No))
            return std::nullopt;
        return kAcceptSinCheckDigit;
    }

    Refusal CheckPostalCode() {
        const MaskMatch code = CheckPostalCodeMask(text_);
        if (!code)
            return Refuse(kBadPostalCode, code.errorPosition - 1);
        field_.SetTextCut(code.text);
        return std::nullopt;
    }

    Refusal Refuse(int message, std::size_t position) {
        // The cursor moves in a silent check too; CheckKeyedAmount reads its error position from
        // there.
        field_.SetCursor(static_cast<int>(position));
        if (shown_)
            kernel_.messenger().PostMessageTextById(message);
        return message;
    }

    const EditorKernel& kernel_;
    EntryField& field_;
    const std::string text_;
    const bool shown_;
};

}  // namespace

bool ValidateFieldValue(const EditorKernel& kernel, EntryField& field, Messages messages) {
    // A field that has passed is checked again silently, so a doubtful number or percentage that
    // the preparer has accepted is not asked about twice.
    if (field.validated())
        messages = Messages::Silent;

    bool accepted = true;
    // A cleared template counts as accepted; whether the field may stay empty is not decided here.
    if (IsUntouchedTemplate(field.text(), field.format.type))
        field.Clear();
    else if (field.format.type == DataType::Code)
        accepted = CompleteEnumText(kernel, field, messages);
    else
        accepted = !FieldCheck(kernel, field, messages).CheckByType();

    field.Refresh();
    field.SetValidated(accepted);
    return accepted;
}

KeyedAmountCheck CheckKeyedAmount(const EditorKernel& kernel, std::string_view typed) {
    // The field is at least 32 wide because the result can be longer than what was typed: "5*3"
    // becomes "15.00".
    EntryField field(0, static_cast<int>(std::max<std::size_t>(typed.size(), kLongestAmount)), false);
    field.format.type = DataType::Amount;
    field.SetTextCut(typed);
    const auto refusal = FieldCheck(kernel, field, Messages::Silent).CheckByType();
    // A refusal hands back the typed text, so the position fits it.
    if (refusal)
        return {.text = std::string(typed),
                .refusal = *refusal,
                .position = static_cast<std::size_t>(field.cursor())};
    return {.text = field.text()};
}

std::string DescribeRange(const EditorKernel& kernel, int message, const EntryField& field) {
    const FieldFormat& format = field.format;
    // Limits of other types, percentages included, are shown without decimals.
    const int decimals = IsOneOf(format.type, DataType::Amount, DataType::Decimal) ? 2 : 0;
    return DescribeRange(kernel, message, format.minimum, format.maximum, decimals);
}

std::string DescribeRange(const EditorKernel& kernel, int message, double minimum, double maximum,
                          int decimals) {
    const NumberFormat separators = kernel.settings().numberFormat();
    const auto shown = [&](double limit) {
        return GroupDigits(FormatFixedDecimals(limit, decimals), separators);
    };
    constexpr Phrase kTo{" to ", " à "};
    // With two decimals, limits of 0 and 500 read "0.00 to 500.00" after the message, with the
    // point as the settings write it.
    return kernel.messenger().GetMessageText(message) + " " + shown(minimum) +
           kTo.in(kernel.globals().language) + shown(maximum);
}

}  // namespace korvan
