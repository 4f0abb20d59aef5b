// The batch jobs that the host hands to the document in a control file: renumbering, the anonymised
// export, batch printing and the conversion of stored notice keywords.
#include <fmt/format.h>

#include "editor/batch/anonymised_export.h"
#include "editor/batch/batch_control.h"
#include "editor/document/ckw_doc.h"
#include "kernel/setup/client_visibility.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "platform/flat.h"
#include "platform/online_services.h"
#include "platform/utility.h"
#include "records/client/client_messages.h"
#include "records/client/family_queries.h"
#include "records/client/scoped_flag.h"

namespace korvan {
namespace {

constexpr Phrase kNotStarted{"The editor did not start, so no batch job can run.",
                             "L'éditeur n'a pas démarré : aucun traitement par lots ne peut s'exécuter."};
constexpr Phrase kUnreadableControlFile{"The batch control file cannot be read.",
                                        "Le fichier de contrôle du traitement par lots est illisible."};
constexpr Phrase kUnknownJob{"This program has no batch job {}.",
                             "Ce programme n'a pas de traitement par lots {}."};
constexpr Phrase kOpenClientNotSaved{
    "The open client could not be saved, so the batch job did not run.",
    "Le client ouvert n'a pu être enregistré : le traitement par lots n'a pas été exécuté."};
constexpr Phrase kCancelled{"The batch job was cancelled.", "Le traitement par lots a été annulé."};
constexpr Phrase kNoRenumberRange{
    "The batch gives no range of new client numbers.",
    "Le traitement par lots ne donne aucune plage de nouveaux numéros de client."};
constexpr Phrase kDone{"Done!", "Terminé\u00A0!"};
constexpr Phrase kNotRenumbered{"{} is outside your access codes; this client was not renumbered.",
                                "{} est hors de vos codes d'accès : ce client n'a pas été renuméroté."};
constexpr Phrase kNoProgressWindow{
    "The conversion runs only with a progress window, and the batch names none.",
    "La conversion ne s'exécute qu'avec une fenêtre de progression, et le traitement par lots n'en nomme "
    "aucune."};

// Renumbering.
constexpr int kRenumberTitle = 58670;
constexpr int kRenumberFailed = 58671;
constexpr int kRenumberDone = 58672;
constexpr int kRenumberedCount = 58673;
constexpr int kRenumberIntro = 58674;
constexpr int kErrorCount = 971;
constexpr int kNumberTakenMessage = 213;
constexpr int kNoSuchClientMessage = 217;
constexpr int kClientInUseString = 970;
constexpr std::size_t kRenumberOptionSize = 14;

// What kept a client from being renumbered, beyond what the messages above say.
Phrase RenumberingRefusal(FlatError error) {
    if (const std::optional<Phrase> damage = DamagedFileOf(error))
        return *damage;
    switch (error) {
    case FlatError::Waiting:
        return {
            "a change to this family or number that was cut short waits to be finished: it is finished "
            "as soon as nobody has the family open",
            "une modification de cette famille ou de ce numéro qui a été interrompue attend d'être "
            "terminée : elle le sera dès que personne n'aura la famille ouverte"};
    case FlatError::ChangesHeld:
        return {"another workstation is changing the office's clients and has not finished: try again later",
                "un autre poste modifie les clients du bureau et n'a pas terminé : réessayez plus tard"};
    case FlatError::Flagged:
        return {"a file of the family has been set aside", "un fichier de la famille a été mis de côté"};
    case FlatError::Busy:
        return {"another workstation kept a file of the family busy: try again later",
                "un autre poste a occupé un fichier de la famille : réessayez plus tard"};
    case FlatError::ReadFailed:
        return {"a file of the family could not be read", "un fichier de la famille n'a pas pu être lu"};
    case FlatError::CannotOpen:
        return {"a file or folder of the family could not be opened",
                "un fichier ou un dossier de la famille n'a pas pu être ouvert"};
    default:
        return {"a file of the family could not be written (a read-only file or folder, or a full disk)",
                "un fichier de la famille n'a pas pu être écrit (fichier ou dossier en lecture seule, ou "
                "disque plein)"};
    }
}

// Names who keeps the office's clients changing, as the window does, where the change lock tells.
std::string ChangesHeldRefusal(const std::optional<LockResult>& holder, Language language) {
    if (!holder)
        return RenumberingRefusal(FlatError::ChangesHeld).in(language);
    constexpr Phrase kHeldBy{
        "the office's clients are being changed by {} ({}), who has not finished: try again later",
        "les clients du bureau sont en cours de modification par {} ({}), qui n'a pas terminé : réessayez "
        "plus tard"};
    return fmt::format(fmt::runtime(kHeldBy.in(language)), Utf8ToAnsi(holder->holder),
                       Utf8ToAnsi(holder->details));
}

constexpr int kConversionTitle = 1047;
constexpr int kConversionFailedWithException = -1;

std::string ConversionLine(int status, std::string_view clientId) {
    const auto failed = [&](std::string_view error) {
        return fmt::format("Failed Convertion: Error {} in Client Id: {}", error, clientId);
    };
    switch (status) {
    case KWED_INITIALIZING: return failed("KWED_INITIALIZING");
    case KWED_STANDBY: return failed("KWED_STANDBY");
    case KWED_NOACCESS: return failed("KWED_NOACCESS");
    case KWED_ERRORLOADING: return failed("KWED_ERRORLOADING");
    case KWED_TOOBIG: return failed("KWED_TOOBIG");
    case KWED_LOADINGCLIENT: return failed("KWED_LOADINGCLIENT");
    case KWED_LOADED: return fmt::format("Pass Convertion: Client Id: {}", clientId);
    default: return fmt::format("Failed Convertion: Exception LOADING in Client Id: {}", clientId);
    }
}

}  // namespace

Bytes RenumberOption(int low, int high) {
    return ByteWriter().zeros(6).i32(low).i32(high).take();
}

BatchProgress::BatchProgress(const EditorKernel& kernel, const _tag_BatchCtrl_t& header)
    : kernel_(kernel), window_(kernel.host().utility->batchProgress().Find(header.progressHandle)) {}

void BatchProgress::Start(int titleString, int count) const {
    Start(kernel_.messenger().LoadString(titleString), count);
}

void BatchProgress::Start(std::string_view title, int count) const {
    if (window_) {
        window_->Reset(0);
        window_->Init(title, count);
    }
}

bool BatchProgress::Cancelled() const {
    if (!window_)
        return false;
    window_->CheckForMessages();
    return window_->IsCancelled();
}

void BatchProgress::Next() const {
    if (window_)
        window_->NextBatchTransaction();
}

void BatchProgress::Log(std::string_view line) const {
    if (window_)
        window_->PostToLog(line);
}

std::string BatchProgress::NamedClient(int clientId) const {
    return std::to_string(clientId) + NameAfterNumber(clientId);
}

std::string BatchProgress::NameAfterNumber(int clientId) const {
    const std::optional<CZqDbRec> client = kernel_.host().flat->database().GetZqDbRec(clientId);
    if (!client || !IsClientVisibleToUser(kernel_.settings(), client->officeCode, client->restricted))
        return {};
    const KernelGlobals& globals = kernel_.globals();
    return fmt::format(" ({})", ShownClientName(client->name, globals.returnType, globals.language));
}

void BatchProgress::Status(std::string_view text, int line) const {
    if (window_)
        window_->TransactionStatusMessage(text, line);
}

void BatchProgress::ClearStatus() const {
    if (window_)
        window_->ClearStatusLines();
}

void BatchProgress::InitAtomic(int count) const {
    if (window_)
        window_->InitAtomicProgressBar(count);
}

void BatchProgress::FillAtomic() const {
    if (window_)
        window_->FillAtomicProgressBar();
}

bool CCkwDoc::BatchProc(int fd) {
    std::ignore = RunBatch(fd);
    return false;
}

BatchOutcome CCkwDoc::RunBatch(int fd) {
    BatchOutcome outcome;
    const Language language = kernel_.globals().language;
    CBatchCtrlRdr batch;
    if (!started()) {
        outcome.Refuse(kNotStarted.in(language));
        return outcome;
    }
    if (!batch.Init(fd)) {
        outcome.Refuse(kUnreadableControlFile.in(language));
        return outcome;
    }
    outcome.ran = true;
    outcome.completed = true;
    switch (static_cast<BatchCommand>(batch.GetBatchCtrl()->command)) {
    case BatchCommand::Renumber: Renumber(batch, outcome); break;
    case BatchCommand::AnonymisedExport:
        WithClientAside(outcome, [&] { ExportAnonymised(batch, outcome); });
        break;
    case BatchCommand::PrintKeywords:
        WithClientAside(outcome, [&] {
            if (!BatchPrintKeywords(batch, outcome))
                outcome.completed = false;
        });
        break;
    case BatchCommand::FixNoticeKeywords: FixNOAKeywords(batch, outcome); break;
    default:
        outcome.ran = false;
        outcome.Refuse(fmt::format(fmt::runtime(kUnknownJob.in(language)), batch.GetBatchCtrl()->command));
    }
    return outcome;
}

template <typename Job>
void CCkwDoc::WithClientAside(BatchOutcome& outcome, Job job) {
    if (!SaveOpenClient()) {
        outcome.Refuse(kOpenClientNotSaved.in(kernel_.globals().language));
        return;
    }
    const ClientFileID_t previous{familyId_, clientId_, 0};
    Standby(false);
    job();
    std::ignore = SetCurrentClient(previous);
}

void CCkwDoc::ExportAnonymised(CBatchCtrlRdr& batch, BatchOutcome& outcome) {
    ExportAnonymisedClients(records(), navigation(), batch, outcome);
}

void CCkwDoc::Renumber(CBatchCtrlRdr& batch, BatchOutcome& outcome) {
    const Language language = kernel_.globals().language;
    const Messenger& messenger = kernel_.messenger();
    if (isLoaded() && !FileSave()) {
        outcome.Refuse(kOpenClientNotSaved.in(language));
        return;
    }
    const int renumberClient = clientId_;
    const int renumberFileId = familyId_;
    int newOpenClient = 0;
    int newOpenFile = familyId_;

    std::array<std::uint8_t, kRenumberOptionSize> option{};
    if (!batch.ReadOption(option, 1)) {
        outcome.Refuse(kNoRenumberRange.in(language));
        return;
    }
    const int low = LoadAt<std::int32_t>(option, 6);
    const int high = LoadAt<std::int32_t>(option, 10);

    const BatchProgress progress(kernel_, *batch.GetBatchCtrl());
    progress.Start(kRenumberTitle, batch.GetBatchCtrl()->clientCount);
    if (const std::optional<std::string> intro = messenger.FindString(kRenumberIntro)) {
        progress.Log(" ");
        progress.Log(*intro);
    }

    FlatLibrary& flat = *kernel_.host().flat;
    // A damaged record of an unfinished change is named as the renumbering's settling found it.
    const auto refusal = [&](FlatError error) {
        if (error == FlatError::Damaged)
            if (std::optional<std::string> because = CauseText(kernel_, error))
                return *because;
        return RenumberingRefusal(error).in(language);
    };
    int renumbered = 0;
    int errors = 0;
    bool failed = false;
    for (std::optional<BatchClient> entry = batch.GetFirstClient(); entry; entry = batch.GetNextClient()) {
        if (progress.Cancelled()) {
            outcome.Refuse(kCancelled.in(language));
            break;
        }
        progress.Next();
        const int old = entry->clientId;
        if (!IsClientIdVisibleToUser(kernel_.host(), kernel_.settings(), old)) {
            const std::string line = fmt::format(fmt::runtime(kNotRenumbered.in(language)), old);
            progress.Log(line);
            outcome.Fail(old, line);
            ++errors;
            failed = true;
            continue;
        }
        int target = old;
        NewClientNumber free;
        if (old < low || old > high) {
            // Drawn once what was left unfinished is settled, as a new client's number is: a change cut short
            // and undone keeps its number no longer.
            std::ignore = flat.Settle();
            free = flat.database().GetNewClientNum(low, high);
            target = low == high ? high : (free.number > 0 ? free.number : -1);
            // Refused by the office rather than by the range.
            if (target == -1 && free.error > 0) {
                const auto error = static_cast<FlatError>(free.error);
                const std::string line =
                    fmt::format("Error {} renumbering {}    --    {}", free.error, old, refusal(error));
                progress.Log(line);
                outcome.Fail(old, line);
                outcome.completed = false;
                failed = true;
                break;
            }
        }
        if (target == -1) {
            // Only a full range is the range's fault.
            const std::optional<Phrase> damage = DamagedFileOf(static_cast<FlatError>(free.error));
            const std::string line = damage ? std::string(damage->in(language))
                                            : fmt::format("Error in new number range {}, {}", low, high);
            progress.Log(line);
            outcome.Fail(old, line);
            outcome.completed = false;
            failed = true;
            break;
        }
        if (target == old || target <= 0)
            continue;

        std::string line = fmt::format("{} -> {}{}", old, target, progress.NameAfterNumber(old));
        if (const FlatError error = flat.RenumberClient(old, target); error != FlatError::None) {
            ++errors;
            failed = true;
            switch (error) {
            case FlatError::NumberTaken:
                line += "    --    " + messenger.GetMessageText(kNumberTakenMessage);
                break;
            case FlatError::NotFound:
                line += "    --    " + messenger.GetMessageText(kNoSuchClientMessage);
                break;
            case FlatError::Locked: line += "    --    " + messenger.LoadString(kClientInUseString); break;
            case FlatError::ChangesHeld:
                line = fmt::format("Error {} renumbering {} to {}    --    {}", static_cast<int>(error), old,
                                   target, ChangesHeldRefusal(flat.ChangesHolder(), language));
                break;
            default:
                line = fmt::format("Error {} renumbering {} to {}    --    {}", static_cast<int>(error), old,
                                   target, refusal(error));
            }
            outcome.Fail(old, line);
        } else {
            // The local suite has one portal; it keeps its own list of client numbers.
            std::ignore = kernel_.host().utility->portal().UlvexClientRenumber(old, target);
            ++renumbered;
            ++outcome.handled;
            if (old == renumberClient)
                newOpenClient = target;
            if (old == renumberFileId)
                newOpenFile = target;
        }
        progress.Log(line);
    }

    progress.Log(" ");
    progress.ClearStatus();
    const std::string result = messenger.LoadString(failed ? kRenumberFailed : kRenumberDone);
    progress.Status(result, 1);
    progress.Log(result);
    const std::string count = messenger.LoadString(kRenumberedCount, {renumbered});
    progress.Status(count, 2);
    progress.Log(count);
    if (errors > 0) {
        const std::string errorCount = messenger.LoadString(kErrorCount, {errors});
        progress.Status(errorCount, 3);
        progress.Log(errorCount);
    }

    if (newOpenClient != 0) {
        transferFileId_ = {newOpenFile, newOpenClient, 0};
        Send(MessageAbout(WM_KWED_SELECTCLIENT, transferFileId_));
    }
    Send({WM_KWED_MEMBERSAVED, 0, 0});
}

void CCkwDoc::FixNOAKeywords(CBatchCtrlRdr& batch, BatchOutcome& outcome) {
    const BatchProgress progress(kernel_, *batch.GetBatchCtrl());
    // The pass opens and saves every client it lists, and only with a window that shows it and can stop it.
    if (!progress) {
        outcome.Refuse(kNoProgressWindow.in(kernel_.globals().language));
        return;
    }
    const int count = batch.GetBatchCtrl()->clientCount;
    progress.Start(kConversionTitle, count);
    progress.InitAtomic(count);
    for (std::optional<BatchClient> entry = batch.GetFirstClient(); entry; entry = batch.GetNextClient()) {
        const std::string named = progress.NamedClient(entry->clientId);
        // Refused before the client is touched, as its opening would refuse it.
        const int status = IsClientIdVisibleToUser(kernel_.host(), kernel_.settings(), entry->clientId)
                               ? OpenAndDoConversionKwAndSave(entry->clientId, entry->familyId)
                               : KWED_NOACCESS;
        const std::string line = ConversionLine(status, named);
        progress.Log(line);
        if (status == KWED_LOADED)
            ++outcome.handled;
        else
            outcome.Fail(entry->clientId, line);
        progress.Next();
        if (progress.Cancelled()) {
            outcome.Refuse(kCancelled.in(kernel_.globals().language));
            return;
        }
    }
    progress.FillAtomic();
    progress.Status(kDone.in(kernel_.globals().language), 1);
}

int CCkwDoc::OpenAndDoConversionKwAndSave(int clientId, int familyId) {
    if (!started())
        return status_;
    // Nothing of this client has been touched, so a pass line would be false.
    if (!SaveOpenClient())
        return kConversionFailedWithException;
    status_ = KWED_LOADINGCLIENT;
    Standby(false);
    // A spouse or a dependant lives in the family file of the head.
    if (familyId <= 0)
        familyId = kernel_.host().flat->database().GetFileId(clientId).value_or(0);
    TakeIds({familyId, clientId, 0});
    try {
        const ScopedFlag conversion(records().conversionRun);
        if (!OpenClient() || FileSave({.force = true}))
            return status_;
    } catch (const std::exception&) {
    }
    // Closed unsaved, so that the next client of the job is not held up by this one's changes.
    CloseClient(KWED_STANDBY);
    return kConversionFailedWithException;
}

}  // namespace korvan
