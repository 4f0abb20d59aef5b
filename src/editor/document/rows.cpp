// The document's rows: rebuilding them, finding a position among them, and what each shows.
#include <new>

#include "editor/document/ckw_doc.h"
#include "editor/document/row_description.h"
#include "editor/navigation/field_navigation.h"
#include "editor/navigation/row_commands.h"
#include "kernel/catalogue/keywords.h"
#include "kernel/catalogue/topic_table.h"
#include "kernel/store/kept_place.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"

namespace korvan {
namespace {

// Rebuilds the visible rows from the open return and translates between row numbers and keyword
// positions. Update makes the table anew, so a row number taken before it may mean another row
// afterwards; KeepPlaceThrough therefore carries a position across an operation, and
// KwDataIdxToKwNo turns it back into a row. RevealKwDataIdx goes further and opens the group and
// topic around a position before it searches. GetKwRowData describes one row, with the entry
// line's state where that row is being edited.
void ExpandTopicsWithData(TopicTable& topics, const KWT& store) {
    for (int index = store.dictionary().firstOwnIndex(); index < store.dictionary().size(); ++index)
        if (store.valuesAt(index).hasValue())
            topics.SetMarked(topics.FindTopicOfKeyword(index), true);
}

// A linked row is shown under its owner.
tagKwDataIdx_s ShownUnder(const TaxReturn& taxReturn, const tagKwDataIdx_s& position) {
    if (!taxReturn.dictionary()[position.kwIndex].isLinked())
        return position;
    // Without an owner the position stands for itself, so callers need no case for it.
    return taxReturn.owner(position.linkId).value_or(position);
}

// What stands for a credential on paper; it keeps neither the text nor its length.
constexpr std::string_view kHiddenOnPaper = "******";

void HideCredential(_KwRowData_t& row, const KeywordDictionary& dictionary) {
    if (row.kwIndex == 0 || dictionary[row.kwIndex].number != kw::QuebecAccessCode)
        return;
    // Empty columns stay empty: "AB12" beside a blank is printed as six stars beside a blank.
    for (std::string* text : {&row.column1, &row.column2, &row.compare1, &row.compare2})
        if (!text->empty())
            *text = kHiddenOnPaper;
}

}  // namespace

// True means that the rebuild ran out of memory, not that it worked; a document that is not
// started gives false as well.
bool CCkwDoc::Update(bool updateViews, bool expandTopicsWithData) {
    if (!started())
        return false;
    if (expandTopicsWithData && kernel_.globals().darurOravuMode > 0)
        ExpandTopicsWithData(kernel_.topics(), taxReturn().store);

    bool failed = false;
    try {
        rows_.Rebuild(navigation());
    } catch (const std::bad_alloc&) {
        kernel_.messenger().ReportError(999, ErrorObject{8}, 100, "CKWDOC");
        failed = true;
    }
    // The clamp keeps a number, not a value: row 12 of a table that now ends at 9 becomes 9. A
    // caller that must stay on a value has to search for its position afterwards.
    activeRow_ = std::min(activeRow_, rows_.lastRow());
    if (updateViews)
        view_->OnRowsChanged();
    return failed;
}

tagKwDataIdx_s CCkwDoc::KeepPlaceThrough(const std::function<void()>& operation, Sides kept) {
    const KeptPlace place(taxReturn(), GetActiveKwDataIdx(), kept);
    const OpenGroupInstance open = navigation().openGroup();
    const bool placeIsOpen = place.stoodIn(open.groupId, open.occurrence);

    operation();

    // If the kept row stood in the open instance, that instance is followed: open as 3 and sorted
    // to 1, it is opened again as 1. Otherwise the owner of the open link decides, and with
    // neither the group is closed.
    const std::optional<int> occurrence = placeIsOpen ? place.occurrence(taxReturn()) : std::nullopt;
    if (occurrence)
        navigation().SetOpenGroupInstance(open.groupId, *occurrence, open.linkId);
    else if (const std::optional<tagKwDataIdx_s> owner = taxReturn().owner(open.linkId))
        navigation().SetOpenGroupInstance(open.groupId, owner->occurrence, open.linkId);
    else
        navigation().CloseOpenGroup();
    return place.after(taxReturn());
}

tagKwDataIdx_s CCkwDoc::GetActiveKwDataIdx() const {
    return rows_.at(activeRow_).value_or(tagKwDataIdx_s{});
}

int CCkwDoc::KwDataIdxToKwNo(const tagKwDataIdx_s& position, RowSearch search) const {
    return rows_.empty() ? GetFirstKwNo() : rows_.Find(taxReturn().store, position, search);
}

int CCkwDoc::RevealKwDataIdx(const tagKwDataIdx_s& position, RowSearch search) {
    if (!isLoaded() || !position.isKeyword())
        return KwDataIdxToKwNo(position, search);

    OpenGroupOf(position);
    rowCommands().OpenTopicOfPosition(ShownUnder(taxReturn(), position));
    Update(false);

    const KeywordDefinition& keyword = kernel_.dictionary()[position.kwIndex];
    // Only the first value of an unlinked keyword gets an empty entry made for it, so that there
    // is a row to show. An absent second occurrence is merely searched for.
    const bool isFirstValue = position == InitKwDataIdx(position.kwIndex) && !keyword.isLinked();
    if (isFirstValue && !IsRowAt(KwDataIdxToKwNo(position, search), position) &&
        taxReturn().store.AddKeywordValueIfAbsent(keyword.number, {}))
        Update(false);
    // Both updates above leave the view alone, so it hears of the finished table once.
    view_->OnRowsChanged();
    return KwDataIdxToKwNo(position, search);
}

// True when that changed which instance is open.
bool CCkwDoc::OpenGroupOf(const tagKwDataIdx_s& position) {
    // The owner supplies group and occurrence, while the link passed on is the position's own.
    const tagKwDataIdx_s shown = ShownUnder(taxReturn(), position);
    return navigation().SetOpenGroupInstance(kernel_.dictionary()[shown.kwIndex].groupId, shown.occurrence,
                                             position.linkId);
}

bool CCkwDoc::IsRowAt(int row, const tagKwDataIdx_s& position) const {
    const std::optional<tagKwDataIdx_s> at = rows_.at(row);
    return at && CompareKwDataIdx(taxReturn().store, *at, position) == 0;
}

std::optional<_KwRowData_t> CCkwDoc::GetKwRowData(int row, bool printing) const {
    if (!rows_.at(row))
        return std::nullopt;
    // Being the active row is not enough: the entry line must also aim at this row's position, or
    // its text would appear under another value.
    const bool editing = !printing && row == activeRow_ && IsRowAt(row, entryLine().GetEntryTargetPosition());
    std::optional<_KwRowData_t> data = DescribeRow(
        {rows_, navigation(), editing ? &entryLine() : nullptr, records().hooks.statements, printing}, row);
    if (data && printing)
        HideCredential(*data, kernel_.dictionary());
    return data;
}

std::optional<RawRowData> CCkwDoc::GetRawRowData(const tagKwDataIdx_s& position) const {
    const KwDataItem* item = started() ? taxReturn().store.FindKwDataItem(position) : nullptr;
    return item ? std::optional(RawRowData{item->value, item->secondText}) : std::nullopt;
}

void CCkwDoc::UpdateAllViewsKw(RowScroll scroll) {
    view_->OnUpdate({activeRow_, scroll});
}

}  // namespace korvan
