// The status dialog of the selected client, who need not be open.
#include "editor/document/ckw_doc.h"
#include "editor/document/progress_keywords.h"
#include "kernel/setup/client_visibility.h"
#include "kernel/store/tax_return.h"
#include "platform/flat.h"
#include "records/client/status_words.h"

namespace korvan {
namespace {

constexpr int kFamilyFlaggedMessage = 412;
constexpr int kNotVisibleMessage = 156;
constexpr Phrase kStatusNotStored{"The status could not be stored.", "L'état n'a pas pu être enregistré."};

// Null when there is none that the user may see; the user has then been told.
CFamMemAllData* VisibleMember(const EditorKernel& kernel, const CFamFile& family, int clientId) {
    if (family.isFlagged()) {
        kernel.messenger().ShowMessageById(kFamilyFlaggedMessage);
        return nullptr;
    }
    CFamMemAllData* member = family.GetMemberById(clientId);
    const bool visible = member ? IsClientVisibleToUser(kernel.settings(), member->identity().officeCode,
                                                        member->identity().restricted)
                                : IsClientIdVisibleToUser(kernel.host(), kernel.settings(), clientId);
    if (!visible)
        kernel.messenger().ShowMessageById(kNotVisibleMessage);
    return visible ? member : nullptr;
}

}  // namespace

void CCkwDoc::OnStatusReport() {
    if (!features.status || clientId_ <= 0 || !SaveRowChanges(isActive_))
        return;
    if (isModified()) {
        if (!FileSave({.force = true, .statusUpdate = true}))
            return;
        reloadRequested_ = false;
    }
    const CFamFile* family = LoadFamily();
    CFamMemAllData* member = family ? VisibleMember(kernel_, *family, clientId_) : nullptr;
    if (!member)
        return;

    // The open client's family is locked already, unless its lock was lost: another workstation may then
    // have saved since the dialog read the year record.
    const std::unique_ptr<CClientLockMgr> lock = kernel_.host().flat->NewLockMgr();
    const bool writable = kernel_.settings().grants(UserRight::Override) &&
                          (isLoaded() ? !records().lockIsLost() : bool(lock->Lock(familyId_)));
    const std::unique_ptr<StatusSheet> sheet = features.status->OpenStatusSheet(*member, writable);
    // The dialog is about the return: a plan's keywords are not its status.
    const bool inFile = !isLoaded() || !isActive_ || reloadRequested_ || client().plan != 0;
    if (!sheet->ReadStatusFromDataBases(inFile))
        return;
    if (inFile)
        sheet->SetStatusInfoFromProgressKws();
    else
        sheet->SetStatusInfoFromOpenReturn(ReadOpenReturnStatus(taxReturn(), records().loaded().statusWord));
    sheet->SetStatusInfoFromFixedFields();

    const std::pair before(sheet->summaryStatus(), sheet->yearStatus());
    if (!sheet->DoModal() || !writable || !StoreStatus(*sheet, inFile))
        return;
    Post({.id = WM_KWED_MEMBERSAVED, .code = 2, .value = clientId_});
    if (before != std::pair(sheet->summaryStatus(), sheet->yearStatus()))
        kernel_.host().flat->RecordEvent({.event = AuditEvent::StatusChanged,
                                          .familyId = familyId_,
                                          .clientId = clientId_,
                                          .status = sheet->yearStatus()});
    if (inFile && isLoaded()) {
        reloadRequested_ = true;
        if (isActive_)
            PreActivate(true);
    }
}

// Into the family file, or by way of the open return's keywords.
bool CCkwDoc::StoreStatus(StatusSheet& sheet, bool inFile) {
    if (!sheet.WriteStatusToDataBases(inFile) || (inFile && GetFamGrp().Commit() != FlatError::None)) {
        GetFamGrp().DropLocalData();
        kernel_.messenger().ShowMessageText(kStatusNotStored.in(kernel_.globals().language));
        return false;
    }
    if (inFile)
        return true;

    // The save builds both records from what was loaded, so the dialog's words go there too.
    const StatusWord word = sheet.yearStatus();
    records().loaded().statusWord = word;
    records().loaded().permanent.summaryStatus = sheet.summaryStatus();
    client().statusFlags = StatusFlagsOf(word);
    client().modified = true;
    client().pluginSavePending = true;

    const tagKwDataIdx_s position = GetActiveKwDataIdx();
    WriteProgressKeywords(taxReturn(), sheet.progress());
    Update();
    ChangeSelectionToKwNo(KwDataIdxToKwNo(position, RowSearch::Backward), activeColumn_,
                          RowScroll::IntoPlace);
    return FileSave({.force = true, .statusUpdate = true});
}

}  // namespace korvan
