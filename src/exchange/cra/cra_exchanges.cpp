/*
 * Downloads notices and tax data from the CRA and stores them in the clients' family files. Each
 * exchange runs in the same order: the dialogs supply the clients and a token, the request is sent
 * with a progress window open, the answer is read as a whole, and only a complete answer is
 * stored. Individuals are stored one by one, each from a freshly loaded family file, so one
 * failure leaves the others alone. The entry points for marked clients drop those the user may not
 * see and then choose the exchange by return type. A true result means that a complete answer was
 * read, not that every client's data was stored.
 */
#include "exchange/cra/cra_exchanges.h"

#include <fmt/format.h>

#include "exchange/cra/cra_response.h"
#include "exchange/cra/cra_service.h"
#include "exchange/cra/cra_storage.h"
#include "kernel/catalogue/prompts.h"
#include "kernel/setup/client_visibility.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/text/identifiers.h"
#include "kernel/text/numbers.h"
#include "platform/batch_progress.h"
#include "platform/flat.h"
#include "platform/transfer.h"
#include "platform/utility.h"
#include "records/client/client_messages.h"
#include "records/client/family_queries.h"

namespace korvan {
namespace {

// The heading of the log's list of clients for whom the service has no notice.
constexpr int kNoDataHeading = 242;

// Until the service opens for a tax season, a request would only be refused.
struct ServiceOpening {
    // The first tax year to which the opening applies; later years are held to the same moment.
    int taxYear;
    LocalTime opens;
    Phrase notice;
};

// For tax year 2025 a request on February 8, 2026 is held back and the notice shown, while one on
// February 10 goes through. The date stands in the opening time and in both texts, so all three
// must change together.
constexpr ServiceOpening kAutoFillOpening{
    2025,
    {.year = 2026, .month = 2, .day = 9},
    {"The CRA's Auto-fill my return service for the delivery of 2025 tax year data will be available for use "
     "as of Monday February 9, 2026.",
     "Le service Préremplir ma déclaration de l'ARC pour la livraison des données fiscales de 2025 sera "
     "disponible pour utilisation à compter du lundi 9 février 2026."}};

// Ends the wait cursor however the exchange ends.
class OptionalWaitCursor {
public:
    // The host may be null, and then neither end of the wait does anything.
    explicit OptionalWaitCursor(HostApplication* host) : host_(host) {
        if (host_)
            host_->BeginWaitCursor();
    }
    ~OptionalWaitCursor() {
        if (host_)
            host_->EndWaitCursor();
    }
    // A copy would end the same wait a second time.
    OptionalWaitCursor(const OptionalWaitCursor&) = delete;
    OptionalWaitCursor& operator=(const OptionalWaitCursor&) = delete;

private:
    HostApplication* host_;
};

// A member's family file, loaded for the exchange alone.
struct LoadedMember {
    // The member pointer leads into this family, so the two must be kept together and the member
    // not used after the family is gone. Moving the struct is fine, since the family itself stays
    // where it is.
    std::unique_ptr<CFamFile> family;
    CFamMemAllData* member = nullptr;
};

// Nothing comes back when the client has no family file, the file cannot be loaded, or the member
// is not in it. Only the failed load is reported to the preparer; callers skip the client in all
// three cases.
std::optional<LoadedMember> LoadMember(EditorKernel& kernel, int clientId) {
    FlatLibrary& flat = *kernel.host().flat;
    const std::optional<int> familyId = flat.database().GetFileId(clientId);
    if (!familyId)
        return std::nullopt;
    LoadedMember loaded{flat.NewFamFile()};
    // Refused, as while a change cut short waits or its record cannot be read: the preparer is told why.
    if (const FlatError error = loaded.family->LoadWithCreate(*familyId, kernel.globals().taxYear);
        error != FlatError::None) {
        ReportFailure(kernel, RecordsFailure::Unreadable, clientId, error);
        return std::nullopt;
    }
    loaded.member = loaded.family->GetMemberById(clientId);
    if (!loaded.member)
        return std::nullopt;
    return loaded;
}

// A mark can outlive the client's move to an office that the user may not see; such a client is neither
// shown in the sign-in window nor asked for.
std::vector<int> VisibleClients(const EditorKernel& kernel, std::span<const int> clientIds) {
    // The order of the marks is kept, which matters for corporations: only the first visible one
    // is used.
    std::vector<int> visible;
    for (const int clientId : clientIds)
        if (IsClientIdVisibleToUser(kernel.host(), kernel.settings(), clientId))
            visible.push_back(clientId);
    return visible;
}

void Post(CBatchProgressDlg& progress, const LogLines& lines) {
    for (const std::string& line : lines)
        progress.PostToLog(line);
}

// The request of one exchange, sent once the preparer has signed in.
struct SentRequest {
    // Not owned here. The window outlives the exchange, so callers may go on writing to it after
    // the request is done.
    CBatchProgressDlg* progress = nullptr;
    std::string response;
    std::string downloadDate;
};

// Without a token or the services nothing is opened or sent. Otherwise the window is opened before
// the send, because the request carries a pointer to it for the progress.
std::optional<SentRequest> SendRequest(EditorKernel& kernel, CraServiceDialogs& dialogs, CraServiceKind kind,
                                       std::string_view token) {
    GovernmentServices* services = kernel.host().services;
    if (token.empty() || !services)
        return std::nullopt;
    CBatchProgressDlg& progress = dialogs.OpenProgressWindow();
    const CraServiceIdentity identity = IdentifyCraService(kernel, kind);
    // The token is cut to the longest length the request takes; a shorter one passes unchanged.
    CraDownloadRequest request{.progress = &progress,
                               .softwareId = identity.softwareId,
                               .serviceKey = identity.serviceKey,
                               .token = std::string(token.substr(0, CraDownloadRequest::kLongestToken))};
    const int result = services->SendCraDownload(identity.downloadMessage, request);
    progress.CheckForMessages();
    // A cancelled window discards the answer even if the send itself did not fail.
    if (result == GovernmentServices::kFailed || progress.IsCancelled())
        return std::nullopt;
    // The send has filled the response inside the request, and it is moved out here. The date is
    // taken after the send.
    return SentRequest{&progress, std::move(request.response), TodayYearFirst(kernel)};
}

// Leads from the taxpayer key back to the SIN it was made from, so that an answer that carries
// keys can be matched to the chosen people. A SIN that occurs twice yields the same key, and the
// first entry stays.
std::map<std::string, std::string> KeysOf(const std::vector<std::string>& sins) {
    std::map<std::string, std::string> keys;
    for (const std::string& sin : sins)
        keys.emplace(MakeTaxpayerKey(TextToInt(sin)), sin);
    return keys;
}

constexpr Phrase kNothingStored{"Nothing was stored for the clients of the refused request:",
                                "Rien n'a été enregistré pour les clients de la demande refusée :"};

// A refusal of the whole request names no client: the preparer is told whose data it kept out.
void LogRefusedClients(EditorKernel& kernel, CBatchProgressDlg& progress, const CraResponse& response,
                       std::span<const int> clientIds) {
    // An empty refusal means that the request as a whole was not turned down, and then nothing is
    // listed.
    if (response.refusal.empty())
        return;
    const KernelGlobals& globals = kernel.globals();
    progress.PostToLog(kNothingStored.in(globals.language));
    // A client whose database record cannot be found is left out of the list; the others still
    // appear.
    for (const int id : clientIds)
        if (const std::optional<CZqDbRec> client = kernel.host().flat->database().GetZqDbRec(id))
            progress.PostToLog(fmt::format(
                "   #{}  {}  {}", id, ShownClientName(client->name, globals.returnType, globals.language),
                FormatSinGroups(client->sin)));
}

// Once the preparer has signed in, the status bar says how the exchange ended, in place of whatever an
// earlier one left there, such as a sign-in that was cancelled.
bool Ended(const EditorKernel& kernel, bool downloaded) {
    constexpr Phrase kDownloaded{"The data was downloaded from the CRA.",
                                 "Les données ont été téléchargées de l'ARC."};
    constexpr Phrase kNotDownloaded{"Nothing was downloaded from the CRA.",
                                    "Rien n'a été téléchargé de l'ARC."};
    if (HostApplication* host = kernel.host().application)
        host->SetStatusText((downloaded ? kDownloaded : kNotDownloaded).in(kernel.globals().language));
    // Handed back unchanged, so that an exchange can set the status text and return its result in
    // one statement.
    return downloaded;
}

// The result is dropped on purpose: the data is already stored by then, and a missing event does
// not undo that.
void RecordEvent(EditorKernel& kernel, AuditEvent event, const CFamFile& family, int clientId) {
    std::ignore = kernel.host().flat->RecordEvent(
        {.event = event, .familyId = family.familyId(), .clientId = clientId});
}

}  // namespace

// Either a list of clients or the id of one client is needed; with a list the id may be 0. Nothing
// is written to a family file until the answer has proved complete.
bool CraExchanges::ProcessNoaResponse(int clientId, std::span<const int> clientIds) {
    if (clientIds.empty() && clientId < 1)
        return false;
    const std::optional<CraIndividualsChoice> choice =
        dialogs_.ChooseIndividuals(CraService::Notices, clientId, clientIds);
    if (!choice)
        return false;
    // Begun only after the dialog has closed, and ended on each return below.
    const OptionalWaitCursor waiting(kernel_.host().application);
    std::optional<SentRequest> sent = SendRequest(kernel_, dialogs_, CraServiceKind::Notices, choice->token);
    if (!sent)
        return Ended(kernel_, false);
    CBatchProgressDlg& progress = *sent->progress;

    const KernelGlobals& globals = kernel_.globals();
    CraResponseRequest request{.kind = CraResponseKind::Notices,
                               .language = globals.language,
                               .sinsByKey = KeysOf(choice->sins),
                               .downloadDate = sent->downloadDate};
    // Only the notices exchange sets this heading; the other requests leave it at its default.
    request.noDataHeading = kernel_.messenger().LoadString(kNoDataHeading);
    const CraResponse response = ReadCraResponse(sent->response, request, *kernel_.host().xml);
    Post(progress, response.log);
    LogRefusedClients(kernel_, progress, response, choice->clientIds);
    if (!response.complete) {
        progress.SetCancelled(false);
        return Ended(kernel_, false);
    }

    TransferLibrary& transfer = *kernel_.host().transfer;
    // The conversions in the loop report their progress through this callback. It refers to this
    // exchange's window, so it has to be taken off again after the loop, and the loop therefore
    // skips a client with continue and never returns.
    transfer.XferT1_SetCallBack([&progress](int event, std::string_view text) {
        return TransferProgressCallback(&progress, event, text);
    });
    // Each client gets a family file loaded anew and a commit of its own. A client that cannot be
    // loaded is passed over, and those already committed stay stored.
    for (const int id : choice->clientIds) {
        std::optional<LoadedMember> loaded = LoadMember(kernel_, id);
        if (!loaded)
            continue;
        // The item, its page, its form and its keywords are committed together, or none of them.
        const bool staged =
            StageTaxDataItem(kernel_, *loaded->family, *loaded->member, response.items, cra_rec::Notice);
        const NoticeRest rest =
            GenerateClientNoaT1(kernel_, *loaded->family, *loaded->member, id, response.items);
        // If the rest could not be staged, the item staged above must go too, or a later commit of
        // this family would store half a notice.
        if (rest == NoticeRest::Unstaged)
            DropStaged(kernel_, *loaded->family, *loaded->member);
        // The test on the left comes first so that no commit is tried after the staged parts were
        // dropped.
        const bool committed =
            rest != NoticeRest::Unstaged && CommitStaged(kernel_, *loaded->family, *loaded->member);
        // Logged whether or not the commit worked, because the summary comes from the answer and
        // not from the file.
        LogClientAssessmentSummary(progress, *loaded->member, id, response.summaries);
        // The log, which stays open after the messages, keeps the failure too.
        if (!committed)
            progress.PostToLog(NotStoredText(kernel_, *loaded->member));
        // Both conditions are needed. A commit can succeed for a client for whom no new item was
        // staged, and then neither the event nor the plug-in may announce a notice.
        if (!committed || !staged)
            continue;
        RecordEvent(kernel_, AuditEvent::NoticeStored, *loaded->family, id);
        kernel_.plugIn().SdkNoticeReceived(loaded->family->familyId(), id);
    }
    transfer.XferT1_SetCallBack({});
    progress.SetCancelled(false);
    return Ended(kernel_, true);
}

// Stores tax data for individuals. The opening date is checked before any dialog appears, so the
// preparer does not sign in for a request that would be refused.
bool CraExchanges::ProcessAutoFillResponse(int clientId, std::span<const int> clientIds) {
    const KernelGlobals& globals = kernel_.globals();
    const EditorHostContext_t& host = kernel_.host();
    // A nonzero test mode skips the opening check altogether, whatever the year and date.
    // Otherwise both the tax year and the clock must match for the request to be held back.
    if (host.utility->GetZelkoInternalConfig("EfileTestMode") == 0 &&
        globals.taxYear >= kAutoFillOpening.taxYear &&
        host.utility->clock().localNow() < kAutoFillOpening.opens) {
        kernel_.messenger().prompts().ShowMessage(kAutoFillOpening.notice.in(globals.language));
        return false;
    }
    // The id 0 that comes with marked clients is accepted only because their list is not empty.
    if (clientIds.empty() && clientId <= 0)
        return false;
    const std::optional<CraIndividualsChoice> choice =
        dialogs_.ChooseIndividuals(CraService::TaxData, clientId, clientIds);
    if (!choice)
        return false;
    const OptionalWaitCursor waiting(host.application);
    std::optional<SentRequest> sent = SendRequest(kernel_, dialogs_, CraServiceKind::TaxData, choice->token);
    if (!sent)
        return Ended(kernel_, false);
    CBatchProgressDlg& progress = *sent->progress;

    const CraResponseRequest request{.kind = CraResponseKind::TaxData,
                                     .language = globals.language,
                                     .sinsByKey = KeysOf(choice->sins),
                                     .downloadDate = sent->downloadDate};
    const CraResponse response = ReadCraResponse(sent->response, request, *host.xml);
    Post(progress, response.log);
    LogRefusedClients(kernel_, progress, response, choice->clientIds);
    if (!response.complete) {
        progress.SetCancelled(false);
        return Ended(kernel_, false);
    }

    // The year is part of the name, so 2025 gives cratdd2025 and the date for one tax year does
    // not overwrite that of another.
    const std::string dateVariable = fmt::format("cratdd{}", globals.taxYear);
    for (const int id : choice->clientIds) {
        std::optional<LoadedMember> loaded = LoadMember(kernel_, id);
        // Unlike a notice, tax data has no page or form to go with it, so one call does the
        // storing. When it fails, neither the event nor the download date is written, and the next
        // client follows.
        if (!loaded ||
            !StoreTaxDataItem(kernel_, *loaded->family, *loaded->member, response.items, cra_rec::TaxData))
            continue;
        RecordEvent(kernel_, AuditEvent::CraDataStored, *loaded->family, id);
        // In the family file that holds the member, which need not be the editor's.
        if (!loaded->family->SetVarValue(id, dateVariable, TodayDayFirst(kernel_)))
            host.utility->LogError(fmt::format("The download date of client {} could not be stored", id), id);
    }
    progress.SetCancelled(false);
    return Ended(kernel_, true);
}

// Handles one corporation at a time, for its data or its notice. The kind chooses the dialog, the
// way the answer is read, the record and the event, so it must be passed on unchanged through all
// of them.
bool CraExchanges::ProcessCorporationDataResponse(int clientId, CraCorporationKind kind) {
    std::optional<CraCorporationChoice> choice = dialogs_.ChooseCorporation(kind, clientId);
    if (!choice)
        return false;
    const EditorHostContext_t& host = kernel_.host();
    const KernelGlobals& globals = kernel_.globals();
    // A second pass happens only when the client has no family file. It needs a new choice, since
    // each pass sends its own request with the token from that choice and opens its own progress
    // window.
    while (choice) {
        const OptionalWaitCursor waiting(host.application);
        std::optional<SentRequest> sent =
            SendRequest(kernel_, dialogs_, CraServiceKind::Corporation, choice->token);
        if (!sent)
            return Ended(kernel_, false);
        CBatchProgressDlg& progress = *sent->progress;
        // The business number takes the place of the map of keys, which stays empty for a
        // corporation.
        const CraResponseRequest request{.kind = CraResponseKind::Corporation,
                                         .language = globals.language,
                                         .downloadDate = sent->downloadDate,
                                         .corporationKind = kind,
                                         .businessNumber = choice->businessNumber};
        const CraResponse response = ReadCraResponse(sent->response, request, *host.xml);
        Post(progress, response.log);
        if (!response.complete) {
            progress.SetCancelled(false);
            return Ended(kernel_, false);
        }
        // A client without a family file: the preparer may try again once it has one.
        if (!host.flat->database().GetFileId(clientId)) {
            // If the preparer cancels here, the choice is empty, the loop ends and the last line
            // of the method gives the result.
            choice = dialogs_.ChooseCorporation(kind, clientId);
            continue;
        }
        std::optional<LoadedMember> loaded = LoadMember(kernel_, clientId);
        // A family file that exists but cannot be loaded does not bring the dialog back. Nothing
        // is stored, and the exchange still ends as downloaded because the answer was complete.
        if (loaded) {
            const int record = kind == CraCorporationKind::Notice ? cra_rec::Notice : cra_rec::TaxData;
            const std::string& item = response.corporationItem;
            // The item is staged first, and nothing is permanent until the commit below. Tax data
            // has no page to generate, so its WithoutPage leads straight to that commit.
            StageItemDocument(*loaded->member, record, item);
            const NoticeRest rest =
                kind == CraCorporationKind::Notice
                    ? GenerateClientNoaT2(kernel_, *loaded->family, *loaded->member, clientId, item)
                    : NoticeRest::WithoutPage;
            if (rest == NoticeRest::Unstaged)
                DropStaged(kernel_, *loaded->family, *loaded->member);
            // After a drop the left side is already true, so no commit is attempted and the log
            // says that nothing was stored.
            if (rest == NoticeRest::Unstaged || !CommitStaged(kernel_, *loaded->family, *loaded->member)) {
                progress.PostToLog(NotStoredText(kernel_, *loaded->member));
            } else {
                RecordEvent(
                    kernel_,
                    kind == CraCorporationKind::Notice ? AuditEvent::NoticeStored : AuditEvent::CraDataStored,
                    *loaded->family, clientId);
            }
        }
        progress.SetCancelled(false);
        return Ended(kernel_, true);
    }
    return true;  // a response was read, though there was no family file to store it in
}

// For individuals one request covers all visible clients, while for corporations only the first
// visible one is asked for. With three marked corporations of which the first is hidden, the
// second is used. Other return types have no notices here and give false, as does a list with
// nobody visible.
bool CraExchanges::GetMarkedNOA(std::span<const int> marked) {
    const std::vector<int> clientIds = VisibleClients(kernel_, marked);
    if (clientIds.empty())
        return false;
    if (kernel_.globals().returnType == ReturnType::T1)
        return ProcessNoaResponse(0, clientIds);
    if (kernel_.globals().returnType == ReturnType::T2)
        return ProcessCorporationDataResponse(clientIds.front(), CraCorporationKind::Notice);
    return false;
}

// Follows the same path as the marked notices, with the same limit to the first visible
// corporation, but ends in the tax data exchanges. For individuals the opening date can still stop
// it after the clients were filtered.
bool CraExchanges::GetMarkedTDDData(std::span<const int> marked) {
    const std::vector<int> clientIds = VisibleClients(kernel_, marked);
    if (clientIds.empty())
        return false;
    if (kernel_.globals().returnType == ReturnType::T1)
        return ProcessAutoFillResponse(0, clientIds);
    if (kernel_.globals().returnType == ReturnType::T2)
        return ProcessCorporationDataResponse(clientIds.front(), CraCorporationKind::Data);
    return false;
}

}  // namespace korvan
