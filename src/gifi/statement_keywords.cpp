/*
 * Carries financial statements between the return's keywords and a GifiTable. Each statement is a
 * line of one keyword, and its link id ties it to the rows of another, which hold an amount and a
 * code. Loading gathers the rows of all lines and then computes the totals; storing removes those
 * rows and writes the table's items in their place, adding a line where a statement has none.
 * Which further income statement a line stands for is not stored but follows from the order of the
 * lines.
 */
#include "gifi/statement_keywords.h"

#include <algorithm>

#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

// Schedules 126 to 139 share one kind, so the stored value does not tell them apart.
std::string KindOf(int schedule) {
    if (schedule >= schedule::SecondIncome && schedule <= schedule::LastIncome)
        return std::to_string(statement::FurtherIncome);
    switch (schedule) {
    case schedule::BalanceSheet: return std::to_string(statement::BalanceSheet);
    case schedule::OpeningBalanceSheet: return std::to_string(statement::OpeningBalanceSheet);
    case schedule::FirstIncome: return std::to_string(statement::Income);
    case schedule::Summary: return std::to_string(statement::Summary);
    case schedule::Checklist: return std::to_string(statement::Checklist);
    default: return {};
    }
}

// Empty for an item that gets no row.
std::string StoredText(const GifiItem& item, const GifiTotals& totals) {
    // Text is kept as given apart from trailing blanks; if nothing else is in it, the item gets no
    // row.
    if (item.text)
        return std::string(TrimTrailingBlanks(*item.text));
    const std::string text = totals.Format(item.cents);
    // A computed zero needs no row, since loading computes it again; an entered zero has to be
    // kept. In whole units 0.30 is cut to "0" and counts as zero too.
    return text == "0" && !item.userEntered ? std::string() : text;
}

const KwDataItem* FindOrAddLine(TaxReturn& taxReturn, int schedule) {
    for (const StatementLine& statement : StatementLinesOf(taxReturn))
        if (statement.schedule == schedule)
            return statement.line;
    // Lines for the summary and the checklist are not added here, so without a line their items
    // are not stored.
    if (schedule >= schedule::Summary)
        return nullptr;
    const KwDataItem* first = taxReturn.values(kw::GifiSchedule).first();
    return AddStatementLine(taxReturn, first ? first->occurrence : 1, schedule);
}

// A link keeps its occurrence while it has no rows, so the highest one in use may not be the highest taken.
int FreeRowOccurrence(const KWT& store, int kwIndex) {
    // With rows up to occurrence 3 and an empty link that holds 5, the result is 6. Taking 4 + 1
    // or less would put two statements into one occurrence.
    int highest = GetMaxGroupOccurrence(store, kwIndex);
    const int groupStart = store.dictionary().GetKeywordGroupStart(kwIndex);
    for (int id = 1; id < store.links().size(); ++id)
        if (const KwLinkEntry* link = store.links().GetKwLink(id); link->groupFirstIndex == groupStart)
            highest = std::max(highest, link->rowOccurrence);
    return highest + 1;
}

}  // namespace

GifiTotals TotalsOf(const TaxReturn& taxReturn) {
    return {taxReturn.returnType(), taxReturn.taxYear()};
}

// Further income statements are numbered from 126 in the order of their lines, and those after the
// fourteenth are left out. So are lines of other kinds, whose rows are then neither loaded nor
// replaced.
std::vector<StatementLine> StatementLinesOf(const TaxReturn& taxReturn) {
    std::vector<StatementLine> lines;
    int further = schedule::SecondIncome;
    for (const KwDataItem& line : taxReturn.values(kw::GifiSchedule)) {
        switch (line.integer()) {
        case statement::BalanceSheet: lines.push_back({&line, schedule::BalanceSheet}); break;
        case statement::OpeningBalanceSheet: lines.push_back({&line, schedule::OpeningBalanceSheet}); break;
        case statement::Income: lines.push_back({&line, schedule::FirstIncome}); break;
        case statement::Summary: lines.push_back({&line, schedule::Summary}); break;
        case statement::FurtherIncome:
            if (further <= schedule::LastIncome)
                lines.push_back({&line, further++});
            break;
        default: break;
        }
    }
    return lines;
}

LoadedStatements LoadGifiTableFromKeywords(const TaxReturn& taxReturn) {
    LoadedStatements loaded;
    for (const auto& [line, schedule] : StatementLinesOf(taxReturn)) {
        for (const KwDataItem& row : taxReturn.values(kw::GifiItem).under(line->linkId).filled()) {
            GifiItem item = ParseGifiAmount({schedule, row.code()}, row.value);
            // The mark makes a total an entered one, but only for a number: text has no amount to
            // verify.
            item.userEntered = row.exclamationMark && !item.text;
            item.origin = row.origin == Origin::Accepted ? Origin::Accepted : Origin::Entered;
            item.noteNumber = row.noteNumber;
            item.queryMark = row.queryMark;
            // When two rows of a statement have the same code, the later one counts.
            loaded.table.SetItem(std::move(item));
        }
    }
    // Only after the last line, since the balance sheet takes in the income of statements that may
    // follow it.
    loaded.differences = TotalsOf(taxReturn).ComputeGifiTotals(loaded.table);
    return loaded;
}

const KwDataItem* AddStatementLine(TaxReturn& taxReturn, int occurrence, int schedule) {
    tagKwDataIdx_s at = taxReturn.address(kw::GifiSchedule, occurrence);
    at.line = GetMaxSubIndex(taxReturn.store, at.kwIndex, occurrence) + 1;
    return taxReturn.store.InsertKwDataItem(at, {.value = KindOf(schedule)});
}

tagKwDataIdx_s NextStatementRow(const TaxReturn& taxReturn, const KwDataItem& line, int keyword) {
    const KWT& store = taxReturn.store;
    tagKwDataIdx_s at = taxReturn.address(keyword);
    const KwLinkEntry* link = store.links().GetKwLink(line.linkId);
    at.linkId = line.linkId;
    // A statement whose link already holds an occurrence goes on using it; otherwise it gets one
    // that no row or link of the group has.
    at.occurrence =
        link && link->rowOccurrence != 0 ? link->rowOccurrence : FreeRowOccurrence(store, at.kwIndex);
    at.line = GetMaxSubIndex(store, at.kwIndex, at.occurrence, Sides::Current) + 1;
    return at;
}

// Relies on the list being in order of place. From here until the destructor runs, the list lacks
// the later rows, so nothing else should read or change it meanwhile.
ItemRows::ItemRows(TaxReturn& taxReturn, const KwDataItem& line)
    : store_(taxReturn.store),
      next_(NextStatementRow(taxReturn, line, kw::GifiItem)),
      rows_(store_.list(next_.kwIndex)) {
    // With the rows of later places aside, each new one belongs at the end of the list.
    const auto later =
        std::ranges::find_if(rows_, [&](const KwDataItem& row) { return row.place() > next_.place(); });
    later_.splice(later_.end(), rows_, later, rows_.end());
}

ItemRows::~ItemRows() {
    rows_.splice(rows_.end(), later_);
}

void ItemRows::Add(const GifiItem& item, std::string_view amount) {
    // A row owns no link and its note number came from a row, so the store always takes it.
    std::ignore = store_.AppendKwDataItem(
        next_, {.value = amount,
                .secondText = std::to_string(item.key.code),
                .origin = item.origin == Origin::Accepted ? Origin::Accepted : Origin::Entered,
                .noteNumber = item.noteNumber,
                .exclamationMark = item.userEntered,
                .queryMark = item.queryMark});
    // Each Add takes the line after the one before, which keeps the appended rows in order.
    ++next_.line;
}

// Replaces the rows of all listed statements, including those for which the table has no items.
// Their lines stay.
void StoreGifiTableInKeywords(TaxReturn& taxReturn, const GifiTable& table) {
    KwDataList& rows = taxReturn.store.list(taxReturn.address(kw::GifiItem).kwIndex);
    for (const StatementLine& statement : StatementLinesOf(taxReturn))
        rows.remove_if([&](const KwDataItem& row) { return row.linkId == statement.line->linkId; });

    const GifiTotals totals = TotalsOf(taxReturn);
    // The items are in order of schedule, so a change of schedule starts the next statement.
    // Nothing is set at first, and the first item with text therefore always looks for its line.
    std::optional<int> schedule;
    std::optional<ItemRows> rowsOfLine;
    for (const GifiItem& item : table.items()) {
        const std::string text = StoredText(item, totals);
        if (text.empty())
            continue;
        if (std::exchange(schedule, item.key.schedule) != item.key.schedule) {
            // Puts the later rows back before the next place is looked up, which needs the
            // complete list.
            rowsOfLine.reset();
            const KwDataItem* line = FindOrAddLine(taxReturn, item.key.schedule);
            if (line)
                rowsOfLine.emplace(taxReturn, *line);
        }
        if (rowsOfLine)
            rowsOfLine->Add(item, text);
    }
}

// Loading computes the totals and storing writes them out as rows, all but the zeros.
void StoreGifiTotalRows(TaxReturn& taxReturn) {
    StoreGifiTableInKeywords(taxReturn, LoadGifiTableFromKeywords(taxReturn).table);
}

// Takes out the rows of computed totals; entered ones stay.
void RemoveGifiTotalRows(TaxReturn& taxReturn) {
    const GifiTotals totals = TotalsOf(taxReturn);
    for (const StatementLine& statement : StatementLinesOf(taxReturn)) {
        const Values rows = taxReturn.values(kw::GifiItem).under(statement.line->linkId);
        const auto isComputed = [&](const KwDataItem& row) {
            return !row.exclamationMark && totals.IsGifiTotalCode(row.code(), statement.schedule);
        };
        // The search starts afresh after each deletion, as the row it found is gone. A refused
        // deletion has to end the loop, or the same row would be found forever.
        while (const KwDataItem* row = rows.find(isComputed))
            if (taxReturn.store.DeleteKwDataLine(row->address(), {.guarded = false}) != Deletion::Deleted)
                break;
    }
}

}  // namespace korvan
