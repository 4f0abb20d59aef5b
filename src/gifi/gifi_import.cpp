/*
 * Writes a parsed GIFI file into a tax return. The amounts are first normalised against the
 * computed totals, then an Importer deletes the statements being replaced, adds a line per
 * schedule with its items, stores the notes and makes sure that a checklist exists. Sums and total
 * rows come last because they build on the stored statements. All new values share one occurrence,
 * and a write that fails does not stop the import but makes its result report that it is not
 * whole.
 */
#include "gifi/gifi_import.h"

#include <algorithm>

#include "gifi/statement_keywords.h"
#include "kernel/store/para_access.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/strings.h"

namespace korvan {
namespace {

constexpr int kFilePath = 26902;
constexpr int kInvolvement = 26905;
constexpr int kAnsweredYes = 26906;
constexpr int kStatementNotes = 26912;

constexpr std::string_view kSourceIsFile = "2";
constexpr int kInvolvementCode = 100;  // the checklist's questions follow it
constexpr std::size_t kLongestNoteTitle = 50;

// Prefers the first source that has a value, then falls back on the last entry even if it is
// blank. Null means that the return has no source at all.
const KwDataItem* SourceValue(const TaxReturn& taxReturn) {
    if (const KwDataItem* source = taxReturn.values(kw::GifiSource).filled().first())
        return source;
    const KwDataList& sources = taxReturn.store.list(taxReturn.address(kw::GifiSource).kwIndex);
    return sources.empty() ? nullptr : &sources.back();
}

// A comma before exactly three digits groups thousands. Where cents are kept, any other is a decimal comma.
std::string WithoutCommas(std::string_view text, bool keepsCents) {
    // With cents kept, "1,234,50" becomes "1234.50": the first comma has three digits after it and
    // goes, the second has two and turns into a point. Without cents the second comma stays.
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != ',')
            plain += text[at];
        else if (LeadingDigits(text.substr(at + 1)).size() != 3)
            plain += keepsCents ? '.' : ',';
    }
    return plain;
}

// Every item becomes an amount, and a total that its components do not give counts as entered.
GifiTable Normalised(const GifiTable& read, const GifiTotals& totals) {
    GifiTable table;
    for (const GifiItem& item : read.items()) {
        const Cents cents =
            item.text
                ? ParseGifiAmount(item.key, WithoutCommas(TrimBlanks(*item.text), totals.keepsCents())).cents
                : item.cents;
        table.AppendItem({.key = item.key, .cents = totals.Round(cents)});
    }

    // The totals are computed in a copy, so that the amounts the file gave remain in the table for
    // the comparison.
    GifiTable computed = table;
    totals.ComputeGifiTotals(computed);
    for (const GifiItem& total : computed.items()) {
        // A total that the file leaves out is not added here; only those it gives are compared.
        // The comparison is in whole units, so a difference that stays within one unit does not
        // make a total count as entered.
        const GifiItem* given = table.Find(total.key);
        if (given && totals.IsGifiTotalCode(total.key.code, total.key.schedule) &&
            given->cents / kCentsInUnit != computed.amount(total.key) / kCentsInUnit)
            table.SetAmount(total.key, given->cents, true);
    }
    return table;
}

// Serves one import: occurrence_ and whole_ carry over from step to step and are not reset.
class Importer {
public:
    Importer(TaxReturn& taxReturn, const GifiImportOptions& options)
        : return_(taxReturn), store_(taxReturn.store), options_(options), totals_(TotalsOf(taxReturn)) {
        if (const KwDataItem* source = SourceValue(taxReturn))
            occurrence_ = source->occurrence;
    }

    GifiImportResult Run(const GifiFile& file, CParaAccess& notes) {
        if (options_.readsFile()) {
            // The old statements go first, since otherwise the deletion would take the new ones
            // with them.
            DeleteOldStatements(file.table.HasSchedule(schedule::Checklist));
            // The first import of the return begins an occurrence of its own.
            if (!SourceValue(return_))
                occurrence_ = GetMaxGroupOccurrence(store_, return_.address(kw::GifiSource).kwIndex) + 1;
            // Has to follow the question above whether a source exists, because this line creates
            // one.
            Put(return_.address(kw::GifiSource, occurrence_), kSourceIsFile);
            Put(return_.address(kFilePath, occurrence_), options_.path);
            AddStatements(Normalised(file.table, totals_));
        }
        if (options_.notes && !file.notes.empty())
            AddNotes(file.notes, notes);
        // Comes after the statements, so that a checklist brought by the file is not doubled by an
        // empty one.
        EnsureChecklist();

        if (options_.updateKeywords)
            CopyGifiSumsToKeywords(return_);
        if (return_.globals().gifiTotals)
            StoreGifiTotalRows(return_);
        else
            RemoveGifiTotalRows(return_);

        // Points the caller to the first statement of this occurrence, or to its source when there
        // is none.
        const KwDataItem* first = return_.values(kw::GifiSchedule).in(occurrence_).first();
        return {first ? first->address() : return_.address(kw::GifiSource, occurrence_), whole_};
    }

private:
    // Replacing a value would lose the note attached to it, so the old note number is carried
    // over.
    void Put(const tagKwDataIdx_s& at, std::string_view value) {
        const KwDataItem* old = store_.FindKwDataItem(at);
        if (!store_.ReplaceKwDataItem(at, {.value = value, .noteNumber = old ? old->noteNumber : 0}))
            whole_ = false;
    }

    void DeleteAll(const Values& values) {
        // Asks for the first value anew after each deletion. Anything but Deleted has to end the
        // loop, as the same value would otherwise come back forever.
        while (const KwDataItem* value = values.first())
            if (store_.DeleteKwDataLine(value->address(), {.guarded = false}) != Deletion::Deleted)
                break;
    }

    void DeleteOldStatements(bool fileHasChecklist) {
        const Values statements = return_.values(kw::GifiSchedule);
        if (options_.balanceSheet)
            DeleteAll(statements.withCode(statement::BalanceSheet));
        if (options_.incomeStatement)
            DeleteAll(statements.withCode(statement::Income));
        // The old checklist goes only when the file brings another; without this condition its
        // answers would be lost with nothing in their place.
        if (options_.notes && fileHasChecklist)
            DeleteAll(statements.withCode(statement::Checklist));
        if (options_.notes)
            DeleteAll(return_.values(kStatementNotes));
    }

    // A schedule that has no case here is always taken, whatever the options say.
    bool IsChosen(int schedule) const {
        switch (schedule) {
        case schedule::BalanceSheet:
        case schedule::OpeningBalanceSheet: return options_.balanceSheet;
        case schedule::FirstIncome: return options_.incomeStatement;
        case schedule::Checklist: return options_.notes;
        default: return true;
        }
    }

    const KwDataItem* AddLine(int schedule) {
        const KwDataItem* line = AddStatementLine(return_, occurrence_, schedule);
        whole_ = whole_ && line;
        return line;
    }

    void AddStatements(const GifiTable& table) {
        std::optional<int> schedule;
        const KwDataItem* line = nullptr;
        std::optional<ItemRows> rows;
        for (const GifiItem& item : table.items()) {
            // Detects the start of a new schedule by comparing with the previous item, so the
            // table has to hold the items of a schedule together; otherwise a second line would be
            // added for it.
            if (std::exchange(schedule, item.key.schedule) != item.key.schedule) {
                rows.reset();
                line = IsChosen(item.key.schedule) ? AddLine(item.key.schedule) : nullptr;
                // For statements other than the checklist, rows is set exactly when line is.
                // AddRow relies on that when it dereferences rows.
                if (line && item.key.schedule != schedule::Checklist)
                    rows.emplace(return_, *line);
            }
            // A T2 return takes only codes from its list; other types take every code.
            if (line && (return_.returnType() != ReturnType::T2 ||
                         return_.enumerations().EnumContainsValue(item.key.code, kGifiCodeList)))
                AddRow(*line, rows, item);
        }
    }

    // Checklist answers are stored only when they are yes, that is exactly one unit: code 103 with
    // amount 1 stores "3", while with 0 it leaves no row.
    void AddRow(const KwDataItem& line, std::optional<ItemRows>& rows, const GifiItem& item) {
        if (item.key.schedule != schedule::Checklist)
            rows->Add(item, totals_.Format(item.cents));
        else if (item.key.code == kInvolvementCode)
            Put(NextStatementRow(return_, line, kInvolvement), FormatGifiAmount(item.cents, false));
        else if (item.key.code > kInvolvementCode && item.cents == kCentsInUnit)
            Put(NextStatementRow(return_, line, kAnsweredYes),
                std::to_string(item.key.code - kInvolvementCode));
    }

    void AddNotes(const std::vector<std::string>& lines, CParaAccess& notes) {
        tagKwDataIdx_s at = return_.address(kStatementNotes, occurrence_);
        const KeywordDefinition& keyword = return_.dictionary()[at.kwIndex];
        const NoteId note = NoteOf(keyword, notes.GetFreeNoteNumber(keyword));
        std::string text;
        for (const std::string& line : lines)
            text += line + '\n';

        // The text is stored before its keyword line, so a failure leaves no line without a text.
        // Any outcome other than Failed still gets the line, but only Whole keeps the result
        // whole.
        const CParaAccess::Stored stored = notes.LoadText(note, CParaAccess::IfAbsent::Create)
                                               ? notes.StoreText(text, keyword.limits.width)
                                               : CParaAccess::Stored::Failed;
        whole_ = whole_ && stored == CParaAccess::Stored::Whole;
        if (stored == CParaAccess::Stored::Failed)
            return;
        // The note goes on a new line after those that the occurrence already has.
        at.line = GetMaxSubIndex(store_, at.kwIndex, occurrence_) + 1;
        Put(at, notes.GetTitle(note, kLongestNoteTitle));
    }

    void EnsureChecklist() {
        if (return_.values(kw::GifiSchedule).in(occurrence_).holds(statement::Checklist))
            return;
        if (const KwDataItem* line = AddLine(schedule::Checklist))
            Put(NextStatementRow(return_, *line, kInvolvement), "");
    }

    TaxReturn& return_;
    KWT& store_;
    // Held by reference, so the caller's options have to live until Run returns.
    const GifiImportOptions& options_;
    GifiTotals totals_;
    int occurrence_ = 1;
    bool whole_ = true;
};

}  // namespace

// Looks up the source the same way as the import does, so both mean the same occurrence. Empty
// when nothing has been imported or no path was kept.
std::string LastGifiImportPath(const TaxReturn& taxReturn) {
    const KwDataItem* source = SourceValue(taxReturn);
    return std::string(source ? taxReturn.values(kFilePath).in(source->occurrence).text() : "");
}

GifiImportResult ApplyGifiImport(TaxReturn& taxReturn, CParaAccess& notes, const GifiFile& file,
                                 const GifiImportOptions& options) {
    return Importer(taxReturn, options).Run(file, notes);
}

}  // namespace korvan
