// Saving the open client, and all that follows a save.
#include "checks/chk.h"
#include "editor/document/ckw_doc.h"
#include "editor/document/document_dialogs.h"
#include "editor/document/vault_export.h"
#include "editor/navigation/field_navigation.h"
#include "platform/family_file.h"
#include "records/groups/group_sorting.h"

namespace korvan {
namespace {

// Saves the open client and settles what depends on a save. FileSave commits the entry line, lets
// the findings stop the save if asked to, writes, and hands over to FinishSave, which resets the
// change marks, tells the host and exports. SaveLoadedMember takes the shorter way through Write
// and FinishSave alone. The plug-in is told separately: pluginSavePending records that it is owed
// an event, and SendPendingSaveEvent pays that debt once.
constexpr int kSavedString = 91;

// The codes of WM_KWED_MEMBERSAVED.
constexpr int kThisMemberOnly = 1;
// Goes out once per member, with that member's id as the value: a family of three makes three
// messages.
constexpr int kEachMember = 2;

}  // namespace

// Without modifications, saveNeeded counts only while saveCounter is 0; at 1 it no longer asks for
// a save.
bool CCkwDoc::NeedsSave() const {
    return isLoaded() && (client().modified || (client().saveNeeded && client().saveCounter == 0));
}

bool CCkwDoc::FileSave(SaveRequest request) {
    // The store of a client who is only selected is empty: writing it would wipe the return.
    if (!isLoaded())
        return !request.force || (started() && clientId_ < 1);

    // The commit comes before NeedsSave is asked, so that a change it makes is counted.
    const bool committed = SaveRowChanges(false).accepted;
    const bool writes = request.force || NeedsSave();
    if (writes) {
        const Chk& checker = *GetDataChecker(true);
        if (request.ask && FindingsStopSave(checker))
            return false;

        const WaitCursor waitCursor(*kernel_.host().application);
        bool written = false;
        const auto write = [&] { written = Write(checker, request.statusUpdate); };
        // WriteAndResort ends by opening the active row again, which would replace the refused
        // text; the plain write leaves the entry line alone.
        if (committed)  // a refused row stays as it was typed
            WriteAndResort(write);
        else
            write();
        if (!written) {
            saveForCalc_ = false;
            view_->RestartAutosaveTimer();
            return false;
        }
    }
    if (std::exchange(saveForCalc_, false))
        statusWordCurrent_ = false;
    view_->RestartAutosaveTimer();
    FinishSave(writes);
    // A refused row does not prevent the write, but an unforced save then reports false, which
    // keeps OnFileSaveAndClose from closing.
    return committed || request.force;
}

bool CCkwDoc::SaveOpenClient() {
    return FileSave({.force = isModified()});
}

// Neither the entry line nor the findings are consulted here, so text still being typed is not
// part of what is written.
bool CCkwDoc::SaveLoadedMember(bool statusUpdate) {
    if (!started() || !Write(*GetDataChecker(true), statusUpdate))
        return false;
    FinishSave(true);
    return true;
}

// True stops the save. Errors are put to the user, and a yes there skips the warnings; an open
// warnings window does not by itself hold up a save that has warnings only.
bool CCkwDoc::FindingsStopSave(const Chk& checker) {
    if (!checker.errors().empty()) {
        if (dialogs_.AskSaveWithErrors())
            return false;
        if (!view_->IsWarningsWindowOpen())
            view_->ShowFindingsBeforeSave();
        return true;
    }
    const bool wanted =
        (Includes(diagWarnMode, DiagWarnMode::AnyFinding) && !checker.warnings().empty()) ||
        (Includes(diagWarnMode, DiagWarnMode::ErrorsOrUnlisted) && checker.HasUnlistedDiagnostic());
    return wanted && !view_->IsWarningsWindowOpen() && view_->ShowFindingsBeforeSave();
}

bool CCkwDoc::Write(const Chk& checker, bool statusUpdate) {
    client().checkClean = checker.errors().empty();
    if (records().SaveClientKeywordData({checker.errors(), checker.warnings(), statusUpdate}) !=
        SaveResult::Saved)
        return false;
    kernel_.host().application->SetStatusText(kernel_.messenger().LoadString(kSavedString));
    return true;
}

// Writing puts the lines of keyed keywords in the order of their keys, and the groups are sorted again
// afterwards: the entry line follows its value through both.
void CCkwDoc::WriteAndResort(const std::function<void()>& write) {
    const tagKwDataIdx_s position = KeepPlaceThrough([&] {
        write();
        ResortAllKeywordGroups(taxReturn(), this);
    });
    // The position returned is in the new order, so the rows must be rebuilt before it is looked
    // up.
    Update();
    activeRow_ = KwDataIdxToKwNo(position, RowSearch::Backward);
    OpenActiveRow(kAutomaticColumn);
}

void CCkwDoc::FinishSave(bool written) {
    // The id is taken and the marks are reset before the host is told, because afterwards client()
    // may be someone else.
    const int savedClient = client().clientId;
    client().changeBits = {};
    client().dataChangeNotified = false;
    if (written)
        AnnounceSave();
    // The host may have answered by opening someone else.
    if (client().clientId == savedClient)
        ExportClientToDocVault(kernel_, dialogs_, savedClient);
}

void CCkwDoc::AnnounceSave() {
    const ClientFileID_t saved{client().familyId, client().clientId};
    const bool isNewToHost = client().saveCounter == 1 && (client().isNew || client().localDataDropped);
    // The exchange stands first, so the flag is used up even where isNewToHost alone would decide.
    const bool thisMemberOnly = std::exchange(client().entryTriggerFlag, false) || isNewToHost;

    std::vector<int> members{saved.clientId};
    if (!thisMemberOnly) {
        members.clear();
        for (const CFamMemAllData* member : GetFamGrp().members())
            members.push_back(member->clientId());
    }
    if (isNewToHost && isLoaded())
        Send(MessageAbout(WM_KWED_SELECTCLIENT, saved));
    for (const int member : members)
        Send({.id = WM_KWED_MEMBERSAVED,
              .code = thisMemberOnly ? kThisMemberOnly : kEachMember,
              .value = member});
}

// True lets the caller go on. Declining to save also clears the modified mark; cancelling, or a
// save that fails, returns false and leaves the client open to further work.
bool CCkwDoc::SaveModified() {
    if (!isLoaded())
        return true;
    SaveRowChanges(false);
    const bool owesPlugin = kernel_.host().pluginConnected && client().pluginSavePending;
    if (!noPromptOnClose && (isModified() || owesPlugin)) {
        const SaveAnswer answer = dialogs_.AskSaveChanges();
        if (answer == SaveAnswer::Cancel || (answer == SaveAnswer::Save && isModified() && !FileSave()))
            return false;
        if (answer == SaveAnswer::Save)
            SendPendingSaveEvent();
    }
    client().modified = false;
    return true;
}

void CCkwDoc::Autosave() {
    // SaveRowChanges refuses while either flag is up, so a save from inside a commit or field end
    // would write the return with its row unfinished.
    if (isModified() && !committing_ && !endingField_ && FileSave())
        SdkSaveEventAndReload();
}

void CCkwDoc::SendPendingSaveEvent() {
    // The flag falls before the event is sent, so a nested call during the event does not send it
    // again.
    if (isLoaded() && std::exchange(client().pluginSavePending, false))
        kernel_.plugIn().SdkSaveEvent(familyId_, clientId_);
}

void CCkwDoc::SdkSaveEventAndReload() {
    if (!isLoaded() || isModified() || !client().pluginSavePending)
        return;
    SendPendingSaveEvent();
    if (!kernel_.host().pluginConnected)
        return;

    // The plug-in may have answered by changing the return.
    transferFileId_ = {familyId_, clientId_};
    SwitchTo(transferFileId_);
    UpdateTitle();
    ++client().saveCounter;
}

void CCkwDoc::OnFileSave() {
    if (FileSave({.ask = true, .force = true}))
        SdkSaveEventAndReload();
}

void CCkwDoc::OnFileSaveAndClose() {
    if (!FileSave({.ask = true}))
        return;
    SendPendingSaveEvent();
    Standby(true);
}

}  // namespace korvan
