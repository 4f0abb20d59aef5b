// Which client is open: selection by the host, activation, standby and removal.
#include "editor/document/ckw_doc.h"
#include "editor/document/client_removal.h"
#include "editor/document/new_client_forms.h"
#include "kernel/store/tax_return.h"
#include "records/client/plans.h"
#include "records/client/scoped_flag.h"

namespace korvan {
namespace {

constexpr int kNoComparisonString = 58555;
constexpr int kFirstInterviewYear = 2003;

// Leaves the updates that wait in a family file where they are for the length of a scope.
class HeldUpdates {
public:
    // Moves the pointer out of the hooks, so whoever looks there finds null while the scope lasts.
    explicit HeldUpdates(ClientHooks& hooks)
        : hooks_(hooks), pending_(std::exchange(hooks.updates, nullptr)) {}
    // Puts the pointer back on every way out of the scope, over anything plugged in meanwhile. The
    // hooks must outlive this object, which holds only a reference to them.
    ~HeldUpdates() { hooks_.updates = pending_; }
    HeldUpdates(const HeldUpdates&) = delete;
    HeldUpdates& operator=(const HeldUpdates&) = delete;

private:
    ClientHooks& hooks_;
    PendingUpdates* pending_;
};

}  // namespace

bool CCkwDoc::isModified() const {
    return isLoaded() && client().modified;
}

// The plan is read from the kernel's globals at each call; the document keeps no copy of it.
ClientFileID_t CCkwDoc::currentId() const {
    return {familyId_, clientId_, ClientFileID_t::PlanBit(kernel_.globals().currentPlan)};
}

bool CCkwDoc::SetCurrentClient(ClientFileID_t id) {
    // Folds a number that is too large back into range: kLastClientNumber + 1 becomes 0, while 0
    // to kLastClientNumber stay as they are.
    id.clientId %= kLastClientNumber + 1;
    if (!started())
        status_ = KWED_ERRORLOADING;
    if (!started() || !CheckAccess()) {
        // The request is only remembered here, and the answer is true although no client has been
        // opened.
        requestedId_ = id;
        return true;
    }
    // OpenClient sets this status while it runs, so a selection that arrives in the middle of a
    // load is refused.
    if (status_ == KWED_LOADINGCLIENT)
        return false;

    if (id.clientId != clientId_ || id.plan() != kernel_.globals().currentPlan) {
        if (!SaveOpenClient())
            return false;
        // Has to come before SwitchTo, which overwrites clientId_. A change of plan for the same
        // client sends nothing.
        if (isLoaded() && id.clientId != clientId_)
            SendPendingSaveEvent();
        SwitchTo(id);
    } else if (!isLoaded()) {
        TakeIds(id);
    }
    requestedId_ = id;
    view_->CloseWarningsWindow();
    UpdateTitle();
    return true;
}

bool CCkwDoc::CheckAccess() {
    const bool allowed = kernel_.settings().grants(UserRight::UseEditor);
    if (!allowed)
        status_ = KWED_NOACCESS;
    return allowed;
}

// Whatever was open has been saved, or given up.
void CCkwDoc::SwitchTo(const ClientFileID_t& id) {
    // Downloaded data belongs to the client for whom it was fetched.
    if (RhsMode& mode = kernel_.globals().rhsMode;
        mode == RhsMode::QuebecTaxData || mode == RhsMode::CraTaxData)
        mode = RhsMode::None;
    reloadRequested_ = false;
    TakeIds(id);

    // While the editor is inactive the new client is only selected and left in standby; Activate
    // opens it later.
    if (!isActive_ || status_ == KWED_INITIALIZING) {
        CloseClient(KWED_STANDBY);
    } else if (OpenClient()) {
        OfferClientProfile();
        AnnounceClient();
    } else {
        // Replaces the failure that OpenClient recorded. Activate will try again and, because it
        // finds standby, announces the client even if that attempt fails too.
        status_ = KWED_STANDBY;
    }
}

// Writes the ids to the settings, the globals, the client record and this document together, so
// that they agree.
void CCkwDoc::TakeIds(ClientFileID_t id) {
    kernel_.settings().familyId = client().familyId = familyId_ = id.familyId;
    client().clientId = clientId_ = id.clientId;
    kernel_.globals().currentPlan = client().plan = id.plan();
}

// After a failure nothing is open, and the status says why.
bool CCkwDoc::OpenClient() {
    const ClientFileID_t id = currentId();
    // Until the load ends, this status makes SetCurrentClient refuse and Activate return at once.
    status_ = KWED_LOADINGCLIENT;
    ClearRows();
    const KwEdStatus result = records().OpenClientForEditing(id.familyId, id.clientId, id.plan());
    if (result == KWED_LOADED)
        status_ = result;
    else
        CloseClient(result);
    return isLoaded();
}

// The client stays selected.
void CCkwDoc::CloseClient(KwEdStatus status) {
    // Read before the records are closed and reset, then written back by TakeIds, so the reset
    // cannot lose the selection.
    const ClientFileID_t id = currentId();
    status_ = status;
    ClearRows();
    records().CloseCurrentClient();
    records().ResetCurrentClientState();
    TakeIds(id);
    view_->ScrollToRow(0);
    view_->Repaint();
    UpdateTitle();
}

// Runs before a load as well as on closing, so that no row, filter or typed text of one client is
// left under the next. Typed text is dropped, not stored: a caller that wants it must save first.
void CCkwDoc::ClearRows() {
    DropTypedText();
    entryLine().ClearEntryLine();
    entryLine().ClearEnumFilterLocation();
    rows_.Clear();
    activeRow_ = 0;
    activeColumn_ = 1;
    view_->ShowFieldEditor(EntryControlKind::Unavailable);
    view_->CloseWarningsWindow();
    view_->OnRowsChanged();
}

void CCkwDoc::OfferClientProfile() {
    const KernelGlobals& globals = kernel_.globals();
    // A saveCount of 0 or 1 is enough by itself. With a saveCount of 2, a client that is not new
    // counts as fresh only when firstOpen is set and darurOravuMode is above 0.
    const bool isFresh =
        client().isNew || client().saveCount <= 1 || (client().firstOpen && globals.darurOravuMode > 0);
    if (isFresh && ClientProfileSwitch(kernel_.host(), globals.returnType).isOn())
        view_->OnInterviewSetup();
}

void CCkwDoc::AnnounceClient() {
    view_->Repaint();
    Post(MessageAbout(WM_KWED_CLIENTOPENED, {familyId_, clientId_}));

    // In a mode that needs comparison data, the text is left as it was when there is none.
    const RhsMode mode = kernel_.globals().rhsMode;
    const ComparisonData* comparison = records().hooks.comparison;
    if (mode == RhsMode::Unset || mode == RhsMode::None)
        view_->SetRhsModeText(kernel_.messenger().LoadString(kNoComparisonString));
    else if (comparison && (mode == RhsMode::PreviousYearCarriedForward || NamesOtherClient(mode)))
        view_->SetRhsModeText(comparison->description());
}

void CCkwDoc::PreActivate(bool activate) {
    // Read before the flag is raised, so it is true only when this call arrives during another
    // PreActivate.
    const bool nested = activating_;
    const ScopedFlag activating(activating_);
    // Recorded even when the call goes no further, because SwitchTo decides by it whether to open
    // a client.
    isActive_ = activate;
    if (!started() || !CheckAccess())
        return;
    if (activate)
        Activate(nested);
    else
        Deactivate(nested);
}

void CCkwDoc::Activate(bool nested) {
    // The request is used up here in any case; edits that are not yet saved prevent the reload
    // that would lose them.
    const bool reload = std::exchange(reloadRequested_, false) && !isModified();
    if (status_ == KWED_INITIALIZING || status_ == KWED_LOADINGCLIENT)
        return;
    if (isLoaded() && !reload) {
        if (!std::exchange(statusWordCurrent_, true))
            records().RefreshYearRecordStatus();
        return;
    }

    // Has to be read before OpenClient, which changes the status.
    const bool wasInStandby = status_ == KWED_STANDBY;
    const bool opened = OpenClient();
    if (opened && !nested && kernel_.globals().taxYear >= kFirstInterviewYear)
        OfferClientProfile();
    if (opened || wasInStandby)
        AnnounceClient();
    UpdateTitle();
}

// An open paragraph editor has only its changed text stored, without a file save. A nested
// deactivation does not save the file either.
void CCkwDoc::Deactivate(bool nested) {
    if (!isLoaded()) {
        reloadRequested_ = false;
    } else if (view_->IsParagraphEditorOpen()) {
        if (const std::optional<std::string> text = view_->TakeChangedParagraph())
            ParaSave(*text);
    } else if (!nested) {
        // After a failure the edits stay in the editor, and the user has been told.
        std::ignore = FileSave();
    }
}

void CCkwDoc::Standby(bool minimise) {
    if (started()) {
        // CloseClient restores whichever ids are current, so the client number is cleared first.
        // Only the family stays selected.
        TakeIds({.familyId = familyId_});
        CloseClient(KWED_STANDBY);
    }
    if (minimise) {
        view_->MinimizeEditor();
        Send({WM_KWED_EDITORSTANDBY});
    }
}

void CCkwDoc::OnUpdateFromYearDbRequest(int clientId) {
    // Only sets a flag; the reload waits for the next Activate, which checks again for edits made
    // in the meantime.
    if (clientId == clientId_ && !isModified())
        reloadRequested_ = true;
}

UpdateDelivery CCkwDoc::OnKeywordImportAndUpdate(ByteSpan buffer) {
    if (!started() || !features.updates || !SaveOpenClient())
        return UpdateDelivery::Failed;
    // Kept here because Standby clears clientId_. The ids are put back even when no client was
    // loaded; only the reopening depends on that.
    const ClientFileID_t selected{familyId_, clientId_};
    const bool wasLoaded = isLoaded();
    UpdateDelivery delivery = UpdateDelivery::Failed;
    {
        // The delivery, not the preparer, closes the client and opens it again: what waits in the
        // family file is tried by the delivery alone, so that no package is asked about twice.
        const HeldUpdates held(records().hooks);
        Standby(false);
        delivery = features.updates->UpdateKeywordsWithChangesFromOneUpdateBuffer(buffer);
        TakeIds(selected);
        if (wasLoaded && OpenClient()) {
            view_->Repaint();
            UpdateTitle();
        }
    }
    return delivery;
}

bool CCkwDoc::RemoveClient(int clientId, int mode) {
    if (!started() || (mode != 0 && mode != 1))
        return false;
    const std::optional<ClientRemoval> removal = ClientRemoval::Prepare(kernel_, clientId);
    if (!removal || !removal->Confirm(dialogs_))
        return false;
    // Edits are saved only if the open client stays. A failed save stops the removal before
    // anything is deleted.
    if (!removal->removes(clientId_) && !SaveOpenClient())
        return false;
    if (!removal->Delete())
        return false;
    Standby(false);
    return true;
}

bool CCkwDoc::LhsSelect(int plan) {
    if (plan < 0 || !isLoaded() || !SaveOpenClient())
        return false;
    const ClientFileID_t wanted{familyId_, clientId_, ClientFileID_t::PlanBit(plan)};
    // Plan 0 needs no copy. For any other plan CopyPlan must succeed before the host is told, and
    // the ids here are left unchanged by this method.
    if (wanted.plan() != 0 && !CopyPlan(records(), familyId_, wanted.plan()))
        return false;
    Send(MessageAbout(WM_KWED_SELECTCLIENT, wanted));
    return true;
}

}  // namespace korvan
