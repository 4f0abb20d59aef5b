/*
 * Decides whether the user may leave a return, and runs the warnings window that can hold the
 * leave up. OnLeaveRequest saves the row, runs the checks and then cancels the leave, parks it in
 * pendingLeave_ or saves and answers the host. A parked leave is completed by OnWarningsAccepted
 * or given up by OnWarningsDismissed. Showing the window also records which diagnostics were
 * listed and may settle diagWarnMode, so the order of the steps matters.
 */
#include "views/rows/return_review.h"

#include "checks/chk.h"
#include "checks/individual/double_entry.h"
#include "editor/document/ckw_doc.h"
#include "views/rows/double_entry_repair.h"

namespace korvan {
namespace {

bool IsDoubleEntryFinding(const ChkDiagnostic& finding) {
    return IsOneOf(finding.message, kDoubleEntryMissing, kDoubleEntryDiffers);
}

}  // namespace

HostApplication& ReturnReview::host() const {
    return *doc_.kernel().host().application;
}

const Chk& ReturnReview::CurrentChecker() {
    return *doc_.GetDataChecker(doc_.client().recheckNeeded);
}

// Without a checker, or with a recheck due, the findings are unknown, and the answer is true.
bool ReturnReview::mayHaveFindings() const {
    const Chk* checker = doc_.existingChecker();
    return !checker || doc_.client().recheckNeeded || !checker->errors().empty() ||
           !checker->warnings().empty();
}

void ReturnReview::OnLeaveRequest(ClientFileID_t next) {
    // A new request replaces one still waiting. Clearing it here also means that
    // CloseWarningsWindow, further down, posts no status change for the old one.
    pendingLeave_.reset();
    doc_.GetTransferFileId() = next;
    if (!doc_.isLoaded())
        return host().Post({.id = WM_KWED_LEAVEOK, .client = next});

    doc_.SaveRowChanges(false);
    if (!PassesDoubleEntry()) {
        host().Send({WM_KWED_LEAVECANCELLED});
        host().Post({WM_KWED_STATUSCHANGED});
        host().Post({WM_KWED_SHOWEDITOR});
        return doc_.kernel().messenger().ShowMessageById(kDoubleEntryDiffers);
    }

    const Chk& checker = CurrentChecker();
    // Taken before the window is shown, because ShowWarningsWindow fetches the checker again.
    const bool hasErrors = !checker.errors().empty();
    if (WantsWindow(checker))
        ShowWarningsWindow(hasErrors ? WarningsMode::NoOk : WarningsMode::Leave);
    else
        CloseWarningsWindow();
    // The host does not know a new client yet, so that is the one to go to.
    if (doc_.client().isNew)
        doc_.GetTransferFileId().clientId = next.clientId = doc_.GetCurrentClient();

    // The window, opening for the first time, has just settled the preparer's choice on errors only.
    if (hasErrors) {
        host().Send({WM_KWED_LEAVECANCELLED});
    } else if (display_.isOpen() && doc_.diagWarnMode != DiagWarnMode::ErrorsOnly) {
        // The leave waits for the window's answer only in the two modes that list more than
        // errors. From NotChosen without errors, the window opens, the mode becomes ErrorsOnly,
        // and the leave is saved at once.
        pendingLeave_ = next;
    } else {
        doc_.PreFileSaveForCalc();
        SaveAndLeave(next);
    }
}

// Runs the checks. When the double entry is all that is wrong, the preparer can put it right at once.
bool ReturnReview::PassesDoubleEntry() {
    const std::span<const ChkDiagnostic> errors = doc_.GetDataChecker(true)->errors();
    // True here means only that there is no lone double entry finding. With two errors, say, the
    // caller goes on and cancels the leave through hasErrors.
    if (errors.size() != 1 || !IsDoubleEntryFinding(errors.front()))
        return true;
    CloseWarningsWindow();
    RepairDoubleEntry(doc_, dialogs_);
    // The checks run again, since the repair may have changed the data; any error left makes this
    // false.
    return doc_.GetDataChecker(true)->errors().empty();
}

// While no mode has been chosen the window is wanted even without findings.
bool ReturnReview::WantsWindow(const Chk& checker) const {
    const bool hasErrors = !checker.errors().empty();
    switch (doc_.diagWarnMode) {
    case DiagWarnMode::AnyFinding: return hasErrors || !checker.warnings().empty();
    case DiagWarnMode::ErrorsOrUnlisted: return hasErrors || checker.HasUnlistedDiagnostic();
    case DiagWarnMode::ErrorsOnly: return hasErrors;
    case DiagWarnMode::NotChosen: break;
    }
    return true;
}

void ReturnReview::SaveAndLeave(const ClientFileID_t& next) {
    // A text that is refused cannot be stored, and does not hold the leave up.
    if (!doc_.SaveRowChanges(false))
        doc_.RowChangesCancel();
    // The host is told that it may leave only after the file has been saved; a failed save cancels
    // the leave.
    if (doc_.FileSave())
        host().Post({.id = WM_KWED_LEAVEOK, .client = next});
    else
        host().Send({WM_KWED_LEAVECANCELLED});
}

void ReturnReview::ShowWarningsWindow(WarningsMode mode) {
    // A mode other than the two that list more than errors becomes ErrorsOnly, which is how
    // NotChosen gets settled.
    if (!IsOneOf(doc_.diagWarnMode, DiagWarnMode::AnyFinding, DiagWarnMode::ErrorsOrUnlisted))
        doc_.diagWarnMode = DiagWarnMode::ErrorsOnly;
    const Chk& checker = CurrentChecker();
    std::vector<FindingLine> lines = ListFindings(doc_.kernel(), checker.errors(), checker.warnings());

    // The list is rebuilt from what is shown now, without the errors. It must be filled before the
    // lines are moved into the display.
    doc_.client().ClearListedDiagnostics();
    for (const FindingLine& line : lines)
        if (line.finding.severity != DiagnosticClass::Error)
            doc_.client().AddListedDiagnostic(line.finding.message);
    display_.Show(std::move(lines), mode);
}

void ReturnReview::RefreshWarningsWindow() {
    if (display_.isOpen())
        ShowWarningsWindow(WarningsMode::NoOk);
}

// Closing from code counts as a dismissal, so a waiting leave is given up as well.
void ReturnReview::CloseWarningsWindow() {
    display_.Close();
    OnWarningsDismissed();
}

void ReturnReview::OnWarningsAccepted(WarningsMode mode) {
    // The exchange empties pendingLeave_ before the save starts, so a later dismissal finds
    // nothing to give up. In other modes a waiting leave is dropped, and Save reloads only after a
    // successful save.
    if (mode == WarningsMode::Leave && pendingLeave_)
        return SaveAndLeave(*std::exchange(pendingLeave_, std::nullopt));
    OnWarningsDismissed();
    if (mode == WarningsMode::Save && doc_.FileSave())
        doc_.SdkSaveEventAndReload();
}

void ReturnReview::OnWarningsDismissed() {
    // The host hears of a dismissal only when a leave was really waiting.
    if (std::exchange(pendingLeave_, std::nullopt))
        host().Post({WM_KWED_STATUSCHANGED});
}

void ReturnReview::GoToFinding(const ChkDiagnostic& finding) {
    // The selection must not move away from a row that cannot be committed, so the finding is then
    // ignored.
    if (!doc_.isLoaded() || !doc_.SaveRowChanges(true))
        return;
    if (IsDoubleEntryFinding(finding)) {
        CloseWarningsWindow();
        RepairDoubleEntry(doc_, dialogs_);
    } else if (finding.location.isKeyword()) {
        // The row is revealed first, and the position that this returns is the one selected. A
        // finding without a keyword location goes nowhere.
        doc_.ChangeSelectionToKwNo(doc_.RevealKwDataIdx(finding.location, RowSearch::Forward), 2,
                                   RowScroll::IntoPlace);
    }
}

}  // namespace korvan
