/*
 * Runs the commands on a return's GIFI statements: importing a file, editing one statement's items
 * in a dialog, and keeping the total rows up to date. Functions that take the document's tax
 * return do the work on the data, and the code here sets the order around them. Import and edit
 * both get the preparer's answer first, then ask MayChange, and only then store. After that the
 * comparison and the rows are brought up to date, as both show what was stored.
 */
#include "views/gifi/statement_features.h"

#include "editor/document/ckw_doc.h"
#include "gifi/statement_keywords.h"
#include "kernel/store/kept_place.h"
#include "kernel/store/tax_return.h"
#include "platform/flat.h"
#include "records/client/client_records.h"
#include "views/gifi/gifi_dialog.h"
#include "views/gifi/import_dialogs.h"

namespace korvan {
namespace {

constexpr std::size_t kLongestAuditText = 127;
constexpr int kStatementColumn = 2;
constexpr int kKeepTotalsCurrent = 27128;

constexpr Phrase kImportIncomplete{
    "The return had no room for all of the file. Check the statements and the end of the notes.",
    "La déclaration ne peut pas contenir tout le fichier. Vérifiez les états financiers et la fin des "
    "notes."};

}  // namespace

bool StatementFeatures::IsGifiTotalCode(int code, int schedule) const {
    return TotalsOf(doc_.taxReturn()).IsGifiTotalCode(code, schedule);
}

void StatementFeatures::StoreTotals() {
    StoreGifiTotalRows(doc_.taxReturn());
}

void StatementFeatures::RemoveGifiTotalRows() {
    // Qualified because the bare name would find this member, which takes no return.
    korvan::RemoveGifiTotalRows(doc_.taxReturn());
}

void StatementFeatures::RecomputeGifiTotals() {
    CopyGifiSumsToKeywords(doc_.taxReturn());
    ReloadComparisonAndRows();
}

void StatementFeatures::ImportGifiIntoKeywords() {
    EditorKernel& kernel = doc_.kernel();
    const std::optional<GifiImportRequest> request = AskGifiImport(dialogs_, kernel);
    if (!request || !MayChange(kw::GifiSchedule))
        return;

    // The comparison data shares links with the statements that are about to go.
    doc_.taxReturn().store.FreeKwData(Sides::Comparison);
    const GifiImportResult result =
        ApplyGifiImport(doc_.taxReturn(), kernel.notes(), request->file, request->options);
    // The comparison sorts the statements again beside its own, which renumbers their occurrences.
    const KeptPlace firstStatement(doc_.taxReturn(), result.firstStatement, Sides::Current);
    ReloadComparisonAndRows();
    // The place is turned into an index only now, after the reload, since result.firstStatement
    // was counted before it.
    doc_.ChangeSelectionToKwNo(
        doc_.RevealKwDataIdx(firstStatement.after(doc_.taxReturn()), RowSearch::Forward), kStatementColumn);
    // Recorded even when part of the file did not fit, since the return has been changed by then.
    RecordImport(request->options.path);
    if (!result.whole)
        kernel.messenger().ShowMessageText(kImportIncomplete.in(dialogs_.language));
}

void StatementFeatures::EditStatementItems() {
    TaxReturn& taxReturn = doc_.taxReturn();
    const std::vector<StatementLine> lines = StatementLinesOf(taxReturn);
    // The entry line picks the statement: the one whose line has the same link id. When it stands
    // on no such line, no dialog opens.
    const auto shown =
        std::ranges::find(lines, doc_.entryLine().GetEntryPosition().linkId,
                          [](const StatementLine& statement) { return statement.line->linkId; });
    if (shown == lines.end())
        return;

    // The dialog's tree is built on this local table. The keywords get it from
    // StoreGifiTableInKeywords further down, so a return before that drops the edits.
    GifiTable table = LoadGifiTableFromKeywords(taxReturn).table;
    StatementTree tree(taxReturn, table, shown->schedule, shown->line->integer());
    // The order of the tests matters: MayChange is asked last, so a dialog that was cancelled or
    // changed nothing leads to no further question.
    if (CGifiDlg(dialogs_, doc_.kernel(), tree).Run() != QDialog::Accepted || !tree.isModified() ||
        !MayChange(kw::GifiItem))
        return;

    // With totals switched off, the total items leave the table before it is stored, so that they
    // do not become keywords.
    if (!taxReturn.globals().gifiTotals)
        TotalsOf(taxReturn).RemoveGifiTotalItems(table);
    StoreGifiTableInKeywords(taxReturn, table);
    doc_.ResortStatements();
    // RecomputeGifiTotals ends with an update of the document, so only the other branch needs its
    // own.
    if (taxReturn.values(kKeepTotalsCurrent).integer() == 1)
        RecomputeGifiTotals();
    else
        doc_.Update();
}

// The store asks by keyword index, so the number is looked up first. On false the caller must
// leave the return as it is.
bool StatementFeatures::MayChange(int keyword) {
    return doc_.taxReturn().store.ConfirmFiledReturnChange(doc_.taxReturn().address(keyword).kwIndex);
}

void StatementFeatures::ReloadComparisonAndRows() {
    // The hook is null when there is no comparison to reload; the rows are updated either way.
    if (ComparisonData* comparison = doc_.records().hooks.comparison)
        comparison->LoadRhsData();
    doc_.Update();
}

void StatementFeatures::RecordImport(std::string_view path) {
    const CurrentClient_t& client = doc_.client();
    // A plan above 0 is recorded as a letter, 1 as 'A' and 2 as 'B', while 0 stays 0.
    doc_.kernel().host().flat->RecordEvent({.event = AuditEvent::GifiImported,
                                            .familyId = client.familyId,
                                            .clientId = client.clientId,
                                            .plan = client.plan == 0 ? 0 : 'A' + client.plan - 1,
                                            .text = std::string(path.substr(0, kLongestAuditText))});
}

}  // namespace korvan
