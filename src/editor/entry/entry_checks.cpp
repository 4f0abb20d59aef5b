/*
 * Decides whether an edited entry line may be stored. A row still waiting for its keyword is
 * refused first; then the value field is tested, then the third field, and the first refusal ends
 * the run and may move the focus. A keyword rule can rewrite a field, move the cursor or switch
 * the third part on or off, so the tests change the state they read and their order matters. The
 * tests for totals and repeated codes compare the entry with the values already stored, leaving
 * out its own line.
 */
#include "editor/entry/entry_checks.h"

#include "editor/entry/field_validation.h"
#include "editor/rules/value_rules.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/numbers.h"
#include "platform/flat.h"

namespace korvan {
namespace {

constexpr int kTotalAboveMaximum = 39;
constexpr int kTotalBelowMinimum = 40;
constexpr int kDuplicateCode = 476;
constexpr int kDuplicateSin = 491;
constexpr int kBothColumnsNeeded = 1019;

// Each test is true when it lets the entry through.
class EntryCheck : ReturnQueries {
public:
    EntryCheck(const EntryContext& context, ClientRecords& records, EntryLineState& state, Messages messages)
        : ReturnQueries(context.kernel.taxReturn()),
          context_(context),
          kernel_(context.kernel),
          records_(records),
          state_(state),
          messages_(messages),
          at_(context.target),
          keyword_(kernel_.dictionary()[at_.kwIndex]) {}

    bool CheckValueField() {
        EntryField& value = state_.valueField;
        if (!ValidateFieldValue(kernel_, value, messages_))
            return false;
        // A failure of the third field does not refuse the entry at this point. CheckThirdField
        // validates it again and reports it against the right field.
        if (keyword_.kind != KeywordKind::None && state_.thirdPartInUse)
            std::ignore = ValidateFieldValue(kernel_, state_.thirdField, Messages::Silent);
        if (!PassesKeywordRule(FieldId::Value))
            return false;
        // Only a row that started empty is held to this; an existing row may have its value
        // cleared while the third field is filled.
        if (state_.thirdPartInUse && !state_.thirdField.empty() && state_.startedEmpty &&
            value.IsRequiredAndBlank())
            return Refuse(kBothColumnsNeeded);
        // The chain stops at the first failure, so later tests neither run nor post a message.
        return CheckAmountTotal() && CheckDuplicateCode(FieldId::Value) && CheckDuplicateSin();
    }

    bool CheckThirdField() {
        // Read only after CheckValueField, whose keyword rule may have changed it.
        if (!state_.thirdPartInUse)
            return true;
        if (!ValidateFieldValue(kernel_, state_.thirdField, messages_))
            return false;
        if (!state_.valueField.empty() && state_.thirdField.IsRequiredAndBlank() && !IsRoleWithoutReference())
            return Refuse(kBothColumnsNeeded);
        return CheckDuplicateCode(FieldId::Third) && PassesKeywordRule(FieldId::Third);
    }

private:
    // A head or spouse needs no entry in the third field, so the rule that both columns be filled
    // is waived for those role codes.
    bool IsRoleWithoutReference() const {
        return keyword_.number == kw::Role && IsHeadOrSpouseCode(kernel_.enumerations().EnumTextToCode(
                                                  state_.valueField.text(), at_.kwIndex));
    }

    bool PassesKeywordRule(FieldId field) {
        if (keyword_.kind == KeywordKind::None)
            return true;
        const ValueVerdict verdict = ValidateKeywordValue(context_, records_,
                                                          {.field = field,
                                                           .valueText = state_.valueField.text(),
                                                           .thirdText = state_.thirdField.text(),
                                                           .valueWidth = state_.valueWidth,
                                                           .chosenCode = state_.GetActiveFieldEnumEntry(),
                                                           .activeType = state_.activeField().format.type},
                                                          messages_);
        // The verdict's corrections are applied even when it refuses the entry. The text goes to
        // the field under test, but the cursor always belongs to the value field.
        if (verdict.text)
            state_.field(field).SetTextCut(*verdict.text);
        if (verdict.cursor)
            state_.valueField.SetCursor(*verdict.cursor);
        // A verdict that says nothing about the third part leaves the setting as it was.
        state_.thirdPartInUse = verdict.thirdPartInUse.value_or(state_.thirdPartInUse);
        return verdict.refusal == 0;
    }

    // Tells whether the field's range also bounds the sum over all lines. Percentages are summed
    // only for the kind with a total, or for 27776 on a T2; other numeric keywords are summed
    // unless excluded above.
    bool HasTotalLimit() const {
        if (!kernel_.dictionary().IsNumericKeyword(at_.kwIndex) ||
            (keyword_.number == 12302 && !isBusiness()) ||
            IsOneOf(keyword_.kind, KeywordKind::PercentWithoutTotal, KeywordKind::PercentConfirmable) ||
            (keyword_.kind == KeywordKind::WholeNumber && isT3()))
            return false;
        return keyword_.dataType != DataType::Percent || keyword_.kind == KeywordKind::PercentWithTotal ||
               (isT2() && keyword_.number == 27776);
    }

    // A line without a sub-value of the part counts with its main value.
    double TotalOfOthers() const {
        const Values all = taxReturn().store.valuesAt(at_.kwIndex);
        double total = 0;
        for (const KwDataItem& item : all) {
            // The stored amount of the edited line is left out, because the typed amount takes its
            // place.
            if (item.occurrence == at_.occurrence && item.line == at_.line)
                continue;
            if (item.part == at_.part ||
                (item.isMain() && !all.in(item.occurrence).onLine(item.line).ofPart(at_.part)))
                total += item.amount();
        }
        return total;
    }

    bool CheckAmountTotal() const {
        const EntryField& field = state_.valueField;
        if (field.empty() || !field.format.hasRange() || !HasTotalLimit())
            return true;
        // If the other lines hold 40 and 35 and 30 is typed, the total is 105, which a maximum of
        // 100 refuses although 30 alone is within range.
        const double total = TextToDouble(field.text()) + TotalOfOthers();
        const bool above = AmountExceeds(total, field.format.maximum);
        // The arguments are swapped here, so this asks whether the total falls below the minimum.
        if (!above && !AmountExceeds(field.format.minimum, total))
            return true;
        if (messages_ == Messages::Shown)
            kernel_.messenger().PostMessageText(
                DescribeRange(kernel_, above ? kTotalAboveMaximum : kTotalBelowMinimum, field));
        return false;
    }

    bool CheckDuplicateCode(FieldId id) const {
        const EntryField& field = state_.field(id);
        if (!keyword_.uniqueCodes || field.empty() ||
            !IsOneOf(field.format.type, DataType::Code, DataType::OtherCode))
            return true;
        const EnumerationTable& enumerations = kernel_.enumerations();
        const int code = enumerations.EnumTextToCode(field.text(), at_.kwIndex, field.chosenCode);
        // Text without a code and the free text code may be repeated on several lines.
        if (code == 0 || code == enumerations.GetEnumFreeTextCode(keyword_.enumeration))
            return true;

        // Outside a group, or at the unlinked start of a repeating group, a code must be unique
        // across all occurrences. Elsewhere in a group it may recur in another occurrence, but not
        // on another line of the same one.
        const bool acrossOccurrences =
            !keyword_.inGroup() ||
            (kernel_.dictionary().IsRepeatingGroupStart(at_.kwIndex) && !keyword_.isLinked());
        const bool taken = taxReturn().store.valuesAt(at_.kwIndex).any([&](const KwDataItem& item) {
            const bool elsewhere =
                item.occurrence == at_.occurrence ? item.line != at_.line : acrossOccurrences;
            return elsewhere && TextToInt(id == FieldId::Third ? item.secondText : item.value) == code;
        });
        // In silent mode the short circuit still gives false, only without the message.
        return !taken || (messages_ == Messages::Shown && Refuse(kDuplicateCode));
    }

    bool CheckDuplicateSin() const {
        const std::string sin = state_.valueField.text();
        // A number that is incomplete or starts with 000 is not looked up, as it does not identify
        // a client.
        if (!isT1() || keyword_.number != kw::Sin || !kernel_.globals().checkDuplicateSin ||
            sin.size() < 11 || sin.starts_with("000"))
            return true;
        std::vector<int> holders = kernel_.host().flat->database().FindSinDuplicates(SinTextToNumber(sin), 2);
        // The client's own record is taken out, so saving an unchanged number again is not a
        // duplicate.
        std::erase(holders, taxReturn().client.clientId);
        if (!holders.empty())
            kernel_.messenger().PostMessageText(kernel_.messenger().GetMessageText(kDuplicateSin) + ' ' +
                                                std::to_string(holders.back()) + '.');
        return holders.empty();
    }

    // Gives false so that a test can post its message and fail in one return statement.
    bool Refuse(int message) const {
        kernel_.messenger().PostMessageTextById(message);
        return false;
    }

    const EntryContext& context_;
    const EditorKernel& kernel_;
    ClientRecords& records_;
    EntryLineState& state_;
    const Messages messages_;
    const tagKwDataIdx_s at_;
    // Initialized from kernel_ and at_, so both must stay declared above it.
    const KeywordDefinition& keyword_;
};

}  // namespace

namespace {

// Focus goes to the refused field, as a switch of fields would take it there: not away from a field whose
// own text does not pass.
void MoveToRefusedField(const EditorKernel& kernel, EntryLineState& state, FieldId refused) {
    // Validation works on a copy, so that testing the field being left cannot alter what the user
    // sees. If the third field is active and its own text fails, the focus stays there even when
    // the value was refused.
    EntryField left = state.activeField();
    if (state.active == refused || ValidateFieldValue(kernel, left, Messages::Silent))
        state.active = refused;
}

}  // namespace

bool CheckEntryBeforeCommit(const EntryContext& context, ClientRecords& records, EntryLineState& state,
                            Messages messages) {
    // A row without a line is one where a keyword is still to be named.
    if (context.entry.line == 0 && state.nameField.IsRequiredAndBlank()) {
        MoveToRefusedField(context.kernel, state, FieldId::Name);
        return false;
    }
    EntryCheck check(context, records, state, messages);
    // The third field is tested only after the value has passed, so one refused field is reported
    // at a time.
    if (!check.CheckValueField())
        MoveToRefusedField(context.kernel, state, FieldId::Value);
    else if (!check.CheckThirdField())
        MoveToRefusedField(context.kernel, state, FieldId::Third);
    else
        return true;
    return false;
}

}  // namespace korvan
