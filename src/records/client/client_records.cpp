// Opening and closing a client. The load and the save have files of their own.
#include "records/client/client_records.h"

#include <fmt/format.h>

#include "kernel/catalogue/topic_table.h"
#include "kernel/setup/client_visibility.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/para_access.h"
#include "kernel/store/positions.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/strings.h"
#include "platform/flat.h"
#include "platform/utility.h"
#include "records/client/client_messages.h"
#include "records/client/edit_guard.h"
#include "records/client/new_clients.h"
#include "records/client/scoped_flag.h"
#include "records/client/status_words.h"
#include "records/client/stored_family_facts.h"

namespace korvan {
namespace {

constexpr int kFamilyLockedMessage = 629;
constexpr Phrase kLockedFamilyAdvice{
    "Nothing was opened. Wait, or open the client again once the other workstation has closed it.",
    "Rien n'a été ouvert. Attendez, ou rouvrez le client une fois qu'il aura été fermé sur l'autre poste."};

// A client missing from the family file has no identity to test, so its number alone decides.
// OpenMember asks this before it deals with a missing member, so a preparer who may not see the
// client is told just that.
bool IsVisible(const EditorKernel& kernel, const CFamMemAllData* member, int clientId) {
    if (!member)
        return IsClientIdVisibleToUser(kernel.host(), kernel.settings(), clientId);
    const MemberIdentity identity = member->identity();
    return IsClientVisibleToUser(kernel.settings(), identity.officeCode, identity.restricted);
}

void LogMissingMember(const EditorKernel& kernel, int familyId, int clientId) {
    const KernelGlobals& globals = kernel.globals();
    // Relies on the ReturnType values running from 1 to 4: value 2 picks index 1, the letter C.
    // With family 1042, tax year 2005 and short year 5, the path ends in 2005\1042.C05.
    const char letter = "PCTS"[static_cast<int>(globals.returnType) - 1];
    const std::string file = fmt::format("T{}\\{}\\{}.{}{:02}", FormNumber(globals.returnType),
                                         globals.taxYear, familyId, letter, globals.taxYearShort());
    // If the database places the client in this family, the file has lost a member it should hold;
    // otherwise the client and family numbers do not belong together.
    const bool belongsHere = kernel.host().flat->database().GetFileId(clientId) == familyId;
    kernel.host().utility->LogError(belongsHere
                                        ? fmt::format("Client {} in file {} is corrupted", clientId, file)
                                        : fmt::format("Client {} is not a member of file {}", clientId, file),
                                    clientId);
}

bool PlugInPermitsOpening(const EditorKernel& kernel, int familyId, const CFamMemAllData& member, int plan) {
    // The plug-in is asked only for plan 0, and not for a client whose Closed bit is set; without
    // a question the open goes ahead.
    if (!kernel.host().pluginConnected || plan != 0)
        return true;
    const MemberIdentity identity = member.identity();
    if (GetStatusBit(identity.summaryStatus, summary_bit::Closed))
        return true;

    const PermissionAnswer answer =
        kernel.host().utility->EventHandlerRequestPermission({.familyId = familyId,
                                                              .clientId = member.clientId(),
                                                              .role = static_cast<int>(member.clientType()),
                                                              .name = identity.name,
                                                              .account = identity.account});
    if (!answer.granted)
        kernel.messenger().ShowMessageText(
            answer.reason.empty() ? "Permission to open client denied by SDK.\n No reason provided by SDK."
                                  : answer.reason);
    return answer.granted;
}

// A plug-in that gives no answer about a client it has not yet handed over has stored its own data.
bool PlugInSupersedesLocalData(const EditorKernel& kernel, int familyId, const CFamMemAllData& member) {
    constexpr int kNamesFamily = 10;
    constexpr int kOtherMember = 20;
    if (!kernel.host().pluginConnected)
        return false;
    const MemberIdentity identity = member.identity();
    if (GetStatusBit(identity.summaryStatus, summary_bit::PluginCopyDropped))
        return false;
    const int place = member.clientId() == familyId ? kNamesFamily : kOtherMember;
    // A verdict of 0 makes LoadLockedMember drop the family's local data before the load, so the
    // tests above must rule out the clients for which that is not wanted.
    return kernel.plugIn()
               .SdkOpenClientRequest(familyId, member.clientId(), static_cast<int>(member.clientType()),
                                     place, identity.name, identity.sin)
               .verdict == 0;
}

// Used when an open is given up after the family was read. The head's number comes from the family
// file, so it must still hold that family.
void SendHostBackToHead(const EditorKernel& kernel, const CFamFile& family) {
    HostApplication& host = *kernel.host().application;
    host.Post({WM_KWED_EDITORSTANDBY});
    host.Post({.id = WM_KWED_SELECTCLIENT, .client = {family.familyId(), family.GetFamilyHeadId()}});
}

// Where the preparer left off, or else the first keyword.
void ShowStartPosition(EditorKernel& kernel, EditorRows* rows) {
    TaxReturn& taxReturn = kernel.taxReturn();
    const tagKwDataIdx_s& saved = taxReturn.client.activeRowPos;
    // A saved position counts only if the dictionary has its keyword; otherwise the link below
    // would be sought for a keyword that this editor does not know.
    const tagKwDataIdx_s start = kernel.dictionary().contains(saved.kwIndex)
                                     ? saved
                                     : InitKwDataIdx(kernel.dictionary().firstOwnIndex());

    taxReturn.client.currentLocation = kNoLocation;
    kernel.topics().SetMarked(kernel.topics().FindTopicOfKeyword(start.kwIndex), true);
    if (rows)
        rows->StartAt(LoadKwDataIdxLink(taxReturn.store, start));
}

}  // namespace

// The kernel's store and tax return get plain pointers to guard_ and familyFacts_, which this
// object owns. familyFacts_ is built on *family_, so family_ must be initialised before it.
// doubleEntry_ stays null where the kernel does not allow double entry.
ClientRecords::ClientRecords(EditorKernel& kernel)
    : kernel_(kernel),
      family_(kernel.host().flat->NewFamFile()),
      doubleEntry_(kernel.allowsDoubleEntry() ? std::make_unique<DoubleEntryList>() : nullptr),
      guard_(std::make_unique<EditGuard>(*this)),
      familyFacts_(std::make_unique<StoredFamilyFacts>(kernel, *family_)),
      lock_(kernel.host().flat->NewLockMgr()) {
    kernel.taxReturn().store.SetGuard(guard_.get());
    kernel.taxReturn().SetFamilyFacts(familyFacts_.get());
}

// The members are destroyed after this body, so the kernel's pointers are cleared while their
// targets still exist. The kernel must outlive this object.
ClientRecords::~ClientRecords() {
    kernel_.taxReturn().store.SetGuard(nullptr);
    kernel_.taxReturn().SetFamilyFacts(nullptr);
}

// Puts the client's state back to its defaults, keeping only the language. It does not empty the
// keyword store or release the lock; CloseCurrentClient does both.
void ClientRecords::ResetCurrentClientState() {
    TaxReturn& taxReturn = kernel_.taxReturn();
    taxReturn.client = {.language = kernel_.globals().language};
    taxReturn.blocked.ClearClientList();
    kernel_.topics().ClearSelection();
    kernel_.topics().ClearMarks();
    familyFacts_->Forget();
    loaded_ = {};
    storeHoldsClient_ = false;
}

// Reads the family without a lock, so that the checks and questions in OpenMember hold up no other
// workstation; LoadLockedMember reads it again under the lock. The store is emptied before the
// numbers are checked, so a number of zero or less leaves the editor empty and on standby.
KwEdStatus ClientRecords::OpenClientForEditing(int familyId, int clientId, int plan) {
    if (opening_)  // a dialog of the first open lets the host ask for another
        return KWED_STANDBY;
    const ScopedFlag opening(opening_);

    storeHoldsClient_ = false;
    kernel_.taxReturn().store.FreeKwData(Sides::Both);
    if (familyId <= 0 || clientId <= 0)
        return KWED_STANDBY;

    const FlatError error = family_->LoadWithCreate(familyId, kernel_.globals().taxYear);
    // Tested before the general error, so a flagged family gets its own message even if the load
    // failed. The number is compared because, after a failed load, family_ may still hold an
    // earlier family, whose flag must not count.
    if (error == FlatError::Flagged || (family_->familyId() == familyId && family_->isFlagged())) {
        kernel_.messenger().ShowMessageById(kFamilyFlaggedMessage);
        return KWED_NOACCESS;
    }
    if (error != FlatError::None) {
        ReportFailure(kernel_, RecordsFailure::Unreadable, clientId, error);
        return KWED_ERRORLOADING;
    }
    family_->DropLocalData();  // whatever an earlier client left unsaved
    return OpenMember(familyId, clientId, plan);
}

KwEdStatus ClientRecords::OpenMember(int familyId, int clientId, int plan) {
    const CFamMemAllData* member = FindOrRestoreMember(*this, familyId, clientId);
    if (!IsVisible(kernel_, member, clientId)) {
        kernel_.messenger().ShowMessageById(kClientNotVisibleMessage);
        return KWED_NOACCESS;
    }
    if (!member) {
        LogMissingMember(kernel_, familyId, clientId);
        return KWED_NOACCESS;
    }
    if (!PlugInPermitsOpening(kernel_, familyId, *member, plan)) {
        SendHostBackToHead(kernel_, *family_);
        return KWED_NOACCESS;
    }

    // An active client is edited without a question. An inactive one needs an answer, so without
    // dialogs the open is cancelled.
    InactiveChoice choice = InactiveChoice::Edit;
    if (member->IsInactive())
        choice = hooks.dialogs ? hooks.dialogs->AskEditInactiveClient() : InactiveChoice::Cancel;
    if (choice == InactiveChoice::Cancel) {
        SendHostBackToHead(kernel_, *family_);
        return KWED_STANDBY;
    }

    if (const LockResult lock = lock_->Lock(familyId); !lock) {
        kernel_.messenger().ShowMessageText(
            fmt::format("{} [{}] {}\n\n{}", kernel_.messenger().GetMessageText(kFamilyLockedMessage),
                        lock.holder, lock.details, kLockedFamilyAdvice.in(kernel_.globals().language)));
        return KWED_STANDBY;
    }
    // Updates are applied only once the lock is held. They may load another family into family_,
    // so member must not be used after this call; the next call gets the numbers and looks the
    // member up again.
    ApplyPendingKeywordUpdates(familyId);
    return LoadLockedMember(familyId, clientId, plan, choice == InactiveChoice::Reactivate)
               ? KWED_LOADED
               : KWED_ERRORLOADING;
}

bool ClientRecords::LoadLockedMember(int familyId, int clientId, int plan, bool reactivate) {
    // The updates may have loaded another family, and others may have changed this one before the lock.
    const FlatError error = family_->LoadWithCreate(familyId, kernel_.globals().taxYear);
    CFamMemAllData* member = error == FlatError::None ? family_->GetMemberById(clientId) : nullptr;
    if (!member) {
        ReportFailure(kernel_, RecordsFailure::Unreadable, clientId, error);
        return false;
    }

    // Local data is dropped before the reactivation, which would otherwise be among the unsaved
    // changes thrown away.
    const bool dropped = PlugInSupersedesLocalData(kernel_, familyId, *member);
    if (dropped)
        family_->DropLocalData();
    if (reactivate)
        member->In_Re_Activate();
    if (hooks.rows) {
        hooks.rows->CloseOpenGroup();
        hooks.rows->ResetSubFieldCursor();
    }
    if (!LoadClientKeywordData(*family_, clientId, plan,
                               {.carryForwardNotice = true,
                                .reactivated = reactivate,
                                .localDataDropped = dropped,
                                .conversionRun = conversionRun}))
        return false;

    ShowStartPosition(kernel_, hooks.rows);
    kernel_.taxReturn().client.openTime = kernel_.host().utility->clock().now();
    // Reached only after a successful load, so a failed open leaves no audit event. Plan 0 is
    // recorded as a blank, plan 1 as A and plan 3 as 'A' + 3 - 1, which is C.
    kernel_.host().flat->RecordEvent(
        {AuditEvent::ClientOpened, familyId, clientId, plan == 0 ? ' ' : 'A' + plan - 1});
    return true;
}

void ClientRecords::CloseCurrentClient() {
    // Applying the updates below may lead back into this method. The inner call sees closing_ set
    // and does not apply them again, which ends the recursion.
    const bool outermost = !closing_;
    const ScopedFlag closing(closing_);
    const auto emptyStore = [&] {
        storeHoldsClient_ = false;
        kernel_.taxReturn().store.FreeKwData(Sides::Both);
        kernel_.notes().Unbind();
    };

    if (hooks.rows)
        hooks.rows->CloseOpenGroup();
    emptyStore();
    // Updates are applied only under a lock that is still held, since after a lost one another
    // workstation may have the family open. Unsaved changes are dropped first so that the updates
    // do not store them, and the store is emptied again because the updates may have filled it.
    if (const int familyId = lock_->lockedFamily(); familyId != 0 && outermost && !lock_->isLost()) {
        family_->DropLocalData();
        ApplyPendingKeywordUpdates(familyId);
        emptyStore();
    }
    lock_->UnLock();
}

bool ClientRecords::lockIsLost() const {
    return lock_->isLost();
}

// Updates that cannot be applied stay parked for the next open or close.
void ClientRecords::ApplyPendingKeywordUpdates(int familyId) {
    if (hooks.updates)
        hooks.updates->ApplyParked(familyId);
}

bool ClientRecords::RefreshYearRecordStatus() {
    CurrentClient_t& client = kernel_.taxReturn().client;
    // Reads the record from the family file already in memory. If it cannot be decoded, nothing is
    // changed. The status word is replaced, but its flags are only added: 0100 with 0001 gives
    // 0101, and a flag once set stays set until the client's state is reset.
    const auto year = YearRecord::Decode(family_->GetClientRec(client.clientId, rec::Year).bytes);
    if (!year)
        return false;
    loaded_.statusWord = year->header.statusWord;
    client.statusFlags |= StatusFlagsOf(loaded_.statusWord);
    return true;
}

}  // namespace korvan
