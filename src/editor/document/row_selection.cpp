// Moving the selection, and what the view asks about the active field.
#include "editor/document/ckw_doc.h"
#include "editor/document/row_description.h"
#include "editor/entry/name_resolution.h"
#include "kernel/applicability/value_checks.h"
#include "kernel/store/value_queries.h"
#include "kernel/text/dates.h"
#include "platform/utility.h"

namespace korvan {
namespace {

// Column 2 exists only on a row with part 0 whose keyword has a subtype. The Role row loses it as
// long as the member's role code is that of a head or spouse.
bool HasSecondColumn(const TaxReturn& taxReturn, const tagKwDataIdx_s& at) {
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    if (dictionary[at.kwIndex].number == kw::Role && IsHeadOrSpouseCode(GetMemberRoleCode(taxReturn)))
        return false;
    return at.part == 0 && dictionary.HasKeywordSubType(at.kwIndex);
}

// Whether column 2 holds a text, or is offered one from the comparison data. Last year's date is no offer.
bool IsSecondColumnFilled(const TaxReturn& taxReturn, const tagKwDataIdx_s& at) {
    // Swapping puts the value in column 2 and the second text in column 1, so both the emptiness
    // test and the type below have to follow the swap.
    const bool swapped = AreColumnsSwapped(taxReturn, at);
    const auto isFilled = [&](const KwDataItem* item) {
        return item && !(swapped ? item->value : item->secondText).empty();
    };
    if (isFilled(taxReturn.store.FindKwDataItem(at)))
        return true;
    const KwDataItem* comparison = taxReturn.store.FindKwDataItem(at, Side::Comparison);
    const DataType type =
        swapped ? ShownValueType(taxReturn, at.kwIndex) : ShownSecondType(taxReturn, at.kwIndex);
    // The comparison item counts only when the return has no text of its own here. It must also
    // not be a date and must pass CheckKwDataItem at this position.
    return isFilled(comparison) && type != DataType::Date &&
           CheckKwDataItem(taxReturn, at, *comparison, true);
}

// A wanted column of 1 or 2 is a request, and 2 falls back to 1 where the row has no second
// column. Any other number leaves the choice to the row, which takes 2 if that column is filled
// and the keyword is not Role.
int ColumnToSelect(const TaxReturn& taxReturn, const tagKwDataIdx_s& at, int wanted) {
    if (wanted == 1 || !HasSecondColumn(taxReturn, at))
        return 1;
    if (wanted == 2)
        return 2;
    return taxReturn.dictionary()[at.kwIndex].number != kw::Role && IsSecondColumnFilled(taxReturn, at) ? 2
                                                                                                        : 1;
}

// Tab passes over a row whose date is only the comparison data's.
bool IsOnlyComparisonDate(const TaxReturn& taxReturn, const tagKwDataIdx_s& at) {
    const KwDataItem* comparison = taxReturn.store.FindKwDataItem(at, Side::Comparison);
    // The value stands in column 2 only when the columns are swapped, so an unswapped row never
    // counts here, whatever dates it has.
    if (!AreColumnsSwapped(taxReturn, at) || !comparison || comparison->value.empty() ||
        ShownValueType(taxReturn, at.kwIndex) != DataType::Date)
        return false;
    const KwDataItem* own = taxReturn.store.FindKwDataItem(at);
    // An own item that fails the check counts the same as having none.
    return !own || !CheckKwDataItem(taxReturn, at, *own, true);
}

}  // namespace

// If FieldEnd refuses, the selection stays where it was.
void CCkwDoc::ChangeSelectionToKwNo(int row, int column, RowScroll scroll) {
    if (!started() || !FieldEnd(true))
        return;
    // The bounds are read after FieldEnd, because ending an entry can change the number of rows. A
    // row outside them selects the nearest end: with 9 as the last row, 12 selects 9.
    activeRow_ = std::clamp(row, GetFirstKwNo(), GetLastKwNo());
    OpenActiveRow(column, scroll);
}

// Expects activeRow_ to be set already and the previous field to be ended, since nothing is saved
// here.
void CCkwDoc::OpenActiveRow(int column, RowScroll scroll) {
    const tagKwDataIdx_s position = GetActiveKwDataIdx();
    entryLine().BeginEntryAt(position);
    ActivateColumn(ColumnToSelect(taxReturn(), position, column), scroll);
}

// The order matters: activeControlKind reads activeColumn_ and asks the entry line, so both must
// know the new column before the view shows its editor.
void CCkwDoc::ActivateColumn(int column, RowScroll scroll) {
    activeColumn_ = column;
    entryLine().SelectEntryField(column);
    view_->ShowFieldEditor(activeControlKind());
    UpdateAllViewsKw(scroll);
}

EntryControlKind CCkwDoc::activeControlKind() const {
    return entryLine().GetEntryControlKind(GetActiveKwDataIdx(), activeColumn_);
}

void CCkwDoc::MoveToKwDataIdx(const tagKwDataIdx_s& position, RowSearch search) {
    ChangeSelectionToKwNo(KwDataIdxToKwNo(position, search), 1);
}

void CCkwDoc::ChangeSelectionNextKwNo(Step step) {
    // Taken before saving, because afterwards the active row may hold another position.
    tagKwDataIdx_s position = GetActiveKwDataIdx();
    const RowSave saved = SaveRowChanges(true);
    if (!isLoaded() || !saved)
        return;
    // The commit may have moved the row, or removed it. In its place then stands the row to go to.
    if (saved.stored)
        position = *saved.stored;
    const bool forward = step == Step::Forward;
    int row = KwDataIdxToKwNo(position, forward ? RowSearch::Forward : RowSearch::Backward);
    // If the position still has its row, say 5, the target is 6 forward or 4 backward. If it has
    // lost it, the search has already found the neighbour, and a further step would skip that row.
    if (IsRowAt(row, position))
        row += forward ? 1 : -1;
    // Stepping past either end finds no row and leaves the selection alone. Without this test,
    // ChangeSelectionToKwNo would clamp the number and open the end row again.
    if (rows_.at(row))
        ChangeSelectionToKwNo(row);
}

// False means there was no column to move to, and it is returned before the field is ended. Once
// there is one, the result is true even if FieldEnd refuses, and the active column then stays as
// it was.
bool CCkwDoc::ChangeColNext(Step step) {
    const tagKwDataIdx_s position = GetActiveKwDataIdx();
    if (!isLoaded() || IsOnlyComparisonDate(taxReturn(), position))
        return false;
    const int column = step == Step::Forward ? 2 : 1;
    if (column == activeColumn_ || (column == 2 && !HasSecondColumn(taxReturn(), position)))
        return false;
    if (FieldEnd(true))
        ActivateColumn(column);
    return true;
}

// Unlike ChangeColNext, this reports a refused FieldEnd as false and opens the field again even
// when the column does not change.
bool CCkwDoc::MoveToFieldOnCurrentRow(int column) {
    if (!isLoaded())
        return false;
    entryLine().ClearEnumFilterLocation();
    if (!FieldEnd(true))
        return false;
    // The position is read only now, since ending the field may have changed what the active row
    // holds.
    ActivateColumn(ColumnToSelect(taxReturn(), GetActiveKwDataIdx(), column));
    return true;
}

FindResult CCkwDoc::FindKwInData(std::string_view name) {
    if (!started())
        return FindResult::UnknownName;
    const std::optional<int> exact = kernel_.dictionary().FindKeywordByName(name);
    // An exact name wins over an abbreviation. An index of 0 or below counts as no match.
    const int kwIndex = exact ? *exact : MatchKeywordAbbreviation(kernel_, *this, name).kwIndex;
    if (kwIndex <= 0)
        return FindResult::UnknownName;
    std::optional<int> row = rows_.FindFirstOfKeyword(kwIndex);
    // A value under a collapsed topic is in the return all the same.
    if (const KwDataItem* hidden = taxReturn().store.valuesAt(kwIndex).first();
        !row && hidden && !hidden->value.empty()) {
        // Revealing the position changes the table, so the keyword has to be looked up again. If
        // it still has no row, the result is NoRow rather than UnknownName.
        RevealKwDataIdx(hidden->address(), RowSearch::Forward);
        row = rows_.FindFirstOfKeyword(kwIndex);
    }
    if (!row)
        return FindResult::NoRow;
    // Asks for column 2, which ColumnToSelect turns into 1 on a row without a second column.
    ChangeSelectionToKwNo(*row, 2, RowScroll::IntoPlace);
    return FindResult::Found;
}

FieldText CCkwDoc::GetCurrentFieldText() const {
    if (!started())
        return {};
    std::string text =
        activeColumn_ == 2 ? entryLine().GetSecondDataFieldText() : entryLine().GetFirstDataFieldText();
    if (!text.empty())
        return {std::move(text)};

    // An empty field gets a default by type: an amount shows "0.00" in a T1 return and "0" in
    // others, and the Progress date shows today, marked isNow. Other types stay empty.
    const DataType type = GetCurrentFieldType();
    if (type == DataType::Amount)
        return {taxReturn().returnType() == ReturnType::T1 ? "0.00" : "0"};
    if (type == DataType::Date && kernel_.dictionary()[GetActiveKwDataIdx().kwIndex].number == kw::Progress) {
        const LocalTime today = kernel_.host().utility->clock().localNow();
        return {.text = FormatDate({today.day, today.month, today.year}), .isNow = true};
    }
    return {};
}

DataType CCkwDoc::GetCurrentFieldType() const {
    const std::optional<tagKwDataIdx_s> position = rows_.at(activeRow_);
    if (!position)
        return DataType::None;
    // Headers are answered first, as they have no keyword whose types could be looked up below.
    if (position->isTopic())
        return DataType::TopicHeader;
    // The second text is active in column 2 of a normal row or column 1 of a swapped one. Column 2
    // of a swapped row gives true != true, hence the value's type.
    const bool onSecondText = (activeColumn_ == 2) != AreColumnsSwapped(taxReturn(), *position);
    return onSecondText ? ShownSecondType(taxReturn(), position->kwIndex)
                        : ShownValueType(taxReturn(), position->kwIndex);
}

ChoiceList CCkwDoc::LoadEnumList() {
    return isLoaded() ? entryLine().FillEntryEnumList() : ChoiceList{};
}

CodeTree CCkwDoc::LoadHugeEnumTree() const {
    if (!isLoaded())
        return {};
    const EntryLine& entry = entryLine();
    // 0 means that no entry is chosen. The linked line's code then serves as the current code, but
    // is not selected.
    const int chosen = entry.GetActiveFieldEnumEntry();
    return BuildCodeTree(kernel_.enumerations(),
                         {.kwIndex = entry.GetEntryKeywordIndex(),
                          .enumeration = kernel_.dictionary()[entry.GetEntryKeywordIndex()].enumeration,
                          .groupCode = entry.GetEntryGroupCode(),
                          .currentCode = chosen != 0 ? chosen : entry.GetEntryLinkedLineCode(),
                          .selectCurrent = chosen != 0});
}

std::optional<EntryNoteParams> CCkwDoc::GetParaParams() {
    return isLoaded() ? entryLine().GetEntryNoteParams() : std::nullopt;
}

}  // namespace korvan
