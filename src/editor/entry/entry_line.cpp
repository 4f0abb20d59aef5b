// Opening the entry line on a row, and what its coded fields offer.
#include "editor/entry/entry_line.h"

#include "kernel/applicability/applicability.h"
#include "kernel/applicability/value_checks.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/positions.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

// False when the field is too narrow for the text, so that validation would cut it.
bool Load(EntryField& field, std::string_view text) {
    // The capacity may be larger than the width, so a text can be held whole here and still be
    // reported as too long. The layout must have set the width before this is called.
    field.SetTextCut(text);
    field.SetCursor(0);
    return std::ssize(text) <= field.width();
}

}  // namespace

EntryLine::EntryLine(EditorKernel& kernel, ClientRecords& records, FieldNavigation& navigation,
                     EntryDocument& document)
    : kernel_(kernel),
      records_(records),
      navigation_(navigation),
      document_(document),
      state_(kernel.settings().entryMode == EntryMode::Capitals) {}

void EntryLine::ResetEntry() {
    // The whole state is replaced, so the entry mode in force now decides on capitals, and
    // whatever is to survive must be copied out beforehand.
    state_ = EntryLineState(kernel_.settings().entryMode == EntryMode::Capitals);
}

void EntryLine::ClearEntryLine() {
    ResetEntry();
    state_.entryPosition = state_.targetPosition = kNoLocation;
}

void EntryLine::BeginEntryAt(const tagKwDataIdx_s& position) {
    // Compared before the reset, which wipes the old target position. The pending mark and its
    // preset survive only when the same row is opened again.
    const bool staysPending = state_.newRowPending && CompareKwDataIdx(kernel_.taxReturn().store, position,
                                                                       state_.targetPosition) == 0;
    const int preset = state_.aliasEnumPreset;
    ResetEntry();
    state_.newRowPending = staysPending;
    state_.aliasEnumPreset = staysPending ? preset : 0;
    state_.active = FieldId::Value;
    state_.entryPosition = state_.targetPosition = position;
    if (position.isKeyword()) {
        // The name goes first because loading it also lays out the fields; loading the value
        // depends on their widths and on whether there is a third part.
        LoadEntryKeywordName(position.kwIndex);
        LoadEntryValue(position);
    }
}

void EntryLine::LoadEntryKeywordName(int kwIndex) {
    const int part = state_.entryPosition.part;
    // A sub-value is named after its part in enumeration 1, where the codes for a T2 return lie
    // one higher: part 2 looks up code 3 there and code 2 in other returns.
    const int code = part + (kernel_.globals().returnType == ReturnType::T2 ? 1 : 0);
    const std::string name = part == 0 ? kernel_.dictionary().GetKeywordName(kwIndex)
                                       : kernel_.enumerations().GetEnumValueText(1, code);
    // The name is kept up to its first period. Without one, find gives npos and substr takes the
    // whole name.
    state_.nameField.SetTextCut(name.substr(0, name.find('.')));
    LayOutEntryFields(kernel_, state_, kwIndex);
    // Has to follow the layout, which replaces both formats and their group codes with them.
    state_.valueField.format.groupCode = state_.thirdField.format.groupCode = GetEntryGroupCode();
}

void EntryLine::LoadEntryValue(const tagKwDataIdx_s& position) {
    state_.freeTextActive = state_.freeTextChosen = false;
    state_.valueField.chosenCode = state_.thirdField.chosenCode = 0;
    // The role is read through the member queries, and LoadRole decides for itself whether the
    // third part is in use, so the steps below are skipped.
    if (targetKeyword() == kw::Role) {
        LoadRole();
        return;
    }

    const KeywordDictionary& dictionary = kernel_.dictionary();
    std::string text;
    KwDataItem* item = kernel_.taxReturn().store.FindKwDataItem(position);
    if (item && dictionary.IsNumericKeyword(position.kwIndex)) {
        // This changes the item in the store, not a copy: opening a row that holds " 125^" leaves
        // "125^" there. The field shows 125, because a closing '^' is kept out of the text.
        item->value = std::string(TrimLeadingBlanks(item->value));
        text = item->value.substr(0, item->value.size() - (item->value.ends_with('^') ? 1 : 0));
    } else if (item && !item->value.empty() &&
               dictionary.GetKeywordDataType(position.kwIndex) == DataType::Code) {
        const CodeText code = kernel_.enumerations().GetCodedValueText(item->value, position.kwIndex);
        text = code.text;
        state_.freeTextActive = code.isFreeText;
        state_.valueField.chosenCode = item->integer();
    } else if (item) {
        text = item->value;
    }
    state_.overlongValue.reset();
    // An empty text fits any width, so an item exists whenever this fails. What is kept is the
    // value as stored, not the text made from it for the field.
    if (!Load(state_.valueField, text))
        state_.overlongValue = item->value;
    state_.startedEmpty = text.empty();
    state_.noteNumber = item ? item->noteNumber : 0;
    if (state_.thirdPartInUse)
        LoadThirdPart(position);
}

// An empty row is offered the second text of its comparison value.
void EntryLine::LoadThirdPart(const tagKwDataIdx_s& position) {
    const TaxReturn& taxReturn = kernel_.taxReturn();
    const KwDataItem* item = taxReturn.store.FindKwDataItem(position);
    const KwDataItem* comparison = taxReturn.store.FindKwDataItem(position, Side::Comparison);
    // Only a missing row borrows from the comparison, and only if the comparison item passes the
    // check; a row whose second text is blank stays blank.
    if (!item && comparison && CheckKwDataItem(taxReturn, position, *comparison, true))
        item = comparison;

    std::string text = item ? item->secondText : "";
    if (!text.empty() && kernel_.dictionary().GetKeywordSubType(position.kwIndex) == DataType::Code) {
        const CodeText code = kernel_.enumerations().GetCodedValueText(text, position.kwIndex);
        state_.thirdField.chosenCode = TextToInt(text);
        // Overwrites what LoadEntryValue found for the value, so with a coded third part the flag
        // describes the third field.
        state_.freeTextActive = code.isFreeText;
        text = code.text;
    }
    state_.overlongThird.reset();
    if (!Load(state_.thirdField, text))
        state_.overlongThird = item->secondText;
}

// A dependant's role goes with the number of the member on whom it depends.
void EntryLine::LoadRole() {
    const TaxReturn& taxReturn = kernel_.taxReturn();
    const KwDataItem* item = taxReturn.values(kw::Role).first();
    const int code = GetMemberRoleCode(taxReturn);
    // Replaces the layout's answer, which came from the keyword's definition and not from the
    // member's role.
    state_.thirdPartInUse = !IsOneOf(GetMemberRole(taxReturn), MemberRole::Head, MemberRole::Spouse);
    const int reference = state_.thirdPartInUse ? GetMemberRoleReference(taxReturn) : 0;
    // A code or reference of 0 leaves its field blank.
    Load(state_.valueField, code == 0 ? "" : kernel_.enumerations().EnumCodeToText(kw::Role, code).text);
    Load(state_.thirdField, reference == 0 ? "" : std::to_string(reference));
    state_.noteNumber = item ? item->noteNumber : 0;
}

int EntryLine::targetKeyword() const {
    return kernel_.dictionary()[state_.targetPosition.kwIndex].number;
}

int EntryLine::CodeOf(std::string_view text, int kwIndex) const {
    return kernel_.enumerations().EnumTextToCode(text, kwIndex, GetActiveFieldEnumEntry());
}

bool EntryLine::IsEntryKeywordRequired() const {
    return IsRequiredKeyword(kernel_.taxReturn(), GetEntryKeywordIndex());
}

EntryControlKind EntryLine::GetEntryControlKind(const tagKwDataIdx_s& position, int column) const {
    // The qualification is needed because the member function hides the free function of the same
    // name.
    return korvan::GetEntryControlKind(kernel_.taxReturn(), position, column);
}

// For a blank field the comparison's text is passed as the current one, so the list can start from
// it; the field itself is not filled.
ChoiceList EntryLine::FillEntryEnumList() {
    std::string text = state_.activeField().text();
    const KwDataItem* comparison =
        kernel_.taxReturn().store.FindKwDataItem(state_.entryPosition, Side::Comparison);
    if (text.empty() && comparison) {
        const std::string& stored =
            state_.active == FieldId::Third ? comparison->secondText : comparison->value;
        text =
            stored.empty() ? "" : kernel_.enumerations().GetCodedValueText(stored, comparison->kwIndex).text;
    }
    // The preset is handed over once: the exchange sets it to 0, so the next list is filled
    // without it.
    return FillEnumList(context(), {.currentText = text,
                                    .freeTextActive = state_.freeTextActive,
                                    .groupCode = GetEntryGroupCode(),
                                    .presetCode = std::exchange(state_.aliasEnumPreset, 0),
                                    .filterLocation = filterLocation_});
}

int EntryLine::GetEntryGroupCode() const {
    const TaxReturn& taxReturn = kernel_.taxReturn();
    // After a typed name the entry position has no row, and the target position stands in for it.
    const tagKwDataIdx_s& at =
        state_.entryPosition.kwIndex < 0 ? state_.targetPosition : state_.entryPosition;
    return kernel_.dictionary()[at.kwIndex].kind == KeywordKind::SelectedByParentRow
               ? GetParentRowCode(taxReturn, at)
               : GetRowSelectorCode(taxReturn.store, at);
}

int EntryLine::GetEntryLinkedLineCode() const {
    const KwDataItem* last = nullptr;
    for (const KwDataItem& item :
         kernel_.taxReturn().store.valuesAt(GetEntryKeywordIndex()).under(state_.entryPosition.linkId))
        if (item.origin == Origin::Entered && (!last || item.line > last->line))
            last = &item;
    return last ? last->integer() : 0;
}

}  // namespace korvan
