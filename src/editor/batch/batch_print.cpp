// Batch printing: the keyword listings of the clients that a control file names, one page set each, in
// one print job. A client who cannot be printed is reported and the run goes on; a printer that fails
// ends the run, and it then counts as failed.
#include <fmt/format.h>

#include "editor/batch/batch_control.h"
#include "editor/document/ckw_doc.h"
#include "editor/navigation/field_navigation.h"
#include "kernel/setup/client_visibility.h"
#include "kernel/store/para_access.h"
#include "kernel/store/tax_return.h"
#include "platform/flat.h"

namespace korvan {
namespace {

constexpr int kTitleString = 58792;
constexpr int kClientString = 58793;
constexpr int kNotVisibleString = 58135;
constexpr int kDoneString = 58746;
constexpr int kFailedString = 58747;

constexpr Phrase kNoPrinting{"Batch printing is not available in this program.",
                             "L'impression par lots n'est pas offerte dans ce programme."};
constexpr Phrase kNoPrinter{"No printer could be used, so nothing was printed.",
                            "Aucune imprimante n'a pu servir : rien n'a été imprimé."};
constexpr Phrase kCancelled{"Batch printing was cancelled.", "L'impression par lots a été annulée."};
constexpr Phrase kNotInFamily{"Client {} is not in family {} for this year; nothing was printed for it.",
                              "Le client {} ne fait pas partie de la famille {} cette année : rien n'a été "
                              "imprimé pour lui."};
constexpr Phrase kNoSuchClient{"There is no client {} this year; nothing was printed for it.",
                               "Il n'y a pas de client {} cette année : rien n'a été imprimé pour lui."};
constexpr Phrase kUnreadable{"Client {} could not be read; nothing was printed for it.",
                             "Le client {} n'a pu être lu : rien n'a été imprimé pour lui."};
constexpr Phrase kNotFinished{"The listings could not be written to their end, so nothing was printed.",
                              "Les listes n'ont pu être écrites jusqu'au bout : rien n'a été imprimé."};
constexpr Phrase kPrinterFailed{
    "The printer stopped while printing client {}; the clients after it were "
    "not printed.",
    "L'imprimante s'est arrêtée pendant l'impression du client {} : les clients "
    "suivants n'ont pas été imprimés."};

// The comparison column that the batch's print kind asks for; the kinds are the strings that name them.
constexpr std::pair<int, RhsMode> kPrintKinds[] = {
    {58543, RhsMode::Spouse},
    {58544, RhsMode::PreviousYear},
    {58545, RhsMode::CarriedForward},
    {58546, RhsMode::NextYear},
};

RhsMode ComparisonOfPrintKind(int kind) {
    const auto found = std::ranges::find(kPrintKinds, kind, &std::pair<int, RhsMode>::first);
    return found == std::end(kPrintKinds) ? RhsMode::None : found->second;
}

// While it lives, every row is listed, for the return itself, with amounts as they are stored.
class ListingDisplay {
public:
    explicit ListingDisplay(EditorKernel& kernel)
        : globals_(kernel.globals()),
          settings_(kernel.settings()),
          savedGlobals_(globals_),
          decimal_(settings_.decimalSeparator),
          thousands_(settings_.thousandsSeparator) {
        globals_.darurOravuMode = 0;
        globals_.currentPlan = 0;
        settings_.decimalSeparator = '.';
        settings_.thousandsSeparator = '\0';
    }
    ~ListingDisplay() {
        globals_.darurOravuMode = savedGlobals_.darurOravuMode;
        globals_.currentPlan = savedGlobals_.currentPlan;
        globals_.rhsMode = savedGlobals_.rhsMode;
        settings_.decimalSeparator = decimal_;
        settings_.thousandsSeparator = thousands_;
    }
    ListingDisplay(const ListingDisplay&) = delete;
    ListingDisplay& operator=(const ListingDisplay&) = delete;

private:
    KernelGlobals& globals_;
    EditorSettings& settings_;
    const KernelGlobals savedGlobals_;
    const char decimal_;
    const char thousands_;
};

}  // namespace

bool CCkwDoc::BatchPrintKeywords(CBatchCtrlRdr& batch, BatchOutcome& outcome) {
    const Language language = kernel_.globals().language;
    const Messenger& messenger = kernel_.messenger();
    if (!features.listings) {
        outcome.Refuse(kNoPrinting.in(language));
        return false;
    }
    const _tag_BatchCtrl_t& header = *batch.GetBatchCtrl();
    const ListingDisplay display(kernel_);
    const BatchProgress progress(kernel_, header);
    progress.Start(kTitleString, header.clientCount);

    const std::unique_ptr<ListingJob> job = features.listings->MakeListingJob();
    if (!job->PreRun()) {
        outcome.Refuse(kNoPrinter.in(language));
        return false;
    }
    kernel_.globals().rhsMode = ComparisonOfPrintKind(header.reserve[0]);

    FlatLibrary& flat = *kernel_.host().flat;
    const int taxYear = kernel_.globals().taxYear;
    // The checks read the family through the document's family file, so each client's family goes there.
    CFamFile& family = GetFamGrp();
    const int rememberedFamily = family.familyId();
    const auto skip = [&](int clientId, const std::string& line) {
        progress.Log(line);
        outcome.Fail(clientId, line);
    };
    bool succeeded = true;
    const std::size_t failuresBefore = outcome.failures.size();
    for (std::optional<BatchClient> entry = batch.GetFirstClient(); entry; entry = batch.GetNextClient()) {
        if (progress.Cancelled()) {
            outcome.Refuse(kCancelled.in(language));
            succeeded = false;
            break;
        }
        progress.Next();
        const int clientId = entry->clientId;
        progress.Log(
            fmt::format("{} {}", messenger.LoadString(kClientString), progress.NamedClient(clientId)));

        const std::string hidden = fmt::format("{} {}", clientId, messenger.LoadString(kNotVisibleString));
        // The client list hides the client: nothing of it is read.
        if (!IsClientIdVisibleToUser(kernel_.host(), kernel_.settings(), clientId)) {
            skip(clientId, hidden);
            continue;
        }
        taxReturn().client.clientId = clientId;
        const int familyId =
            entry->familyId > 0 ? entry->familyId : flat.database().GetFileId(clientId).value_or(0);
        const FlatError load = family.LoadWithCreate(familyId, taxYear);
        const CFamMemAllData* member = load == FlatError::None ? family.GetMemberById(clientId) : nullptr;
        if (!member) {
            // A family file that cannot be read says nothing of who is in the family.
            const Phrase& reason = familyId <= 0             ? kNoSuchClient
                                   : load != FlatError::None ? kUnreadable
                                                             : kNotInFamily;
            skip(clientId, fmt::format(fmt::runtime(reason.in(language)), clientId, familyId));
            continue;
        }
        if (const MemberIdentity identity = member->identity();
            !IsClientVisibleToUser(kernel_.settings(), identity.officeCode, identity.restricted)) {
            skip(clientId, hidden);
            continue;
        }
        navigation().CloseOpenGroup();
        if (!records().LoadClientKeywordData(family, clientId, 0)) {
            skip(clientId, fmt::format(fmt::runtime(kUnreadable.in(language)), clientId));
            continue;
        }
        Update(false, false);

        const std::string heading = fmt::format("#{}  {}  {} ", clientId, ClientIdForTitle(), taxYear);
        if (!job->RunPageSet(heading, {familyId, clientId, 0})) {
            skip(clientId, fmt::format(fmt::runtime(kPrinterFailed.in(language)), clientId));
            succeeded = false;
            break;
        }
        ++outcome.handled;
    }
    if (!job->EndRun() && succeeded) {
        progress.Log(kNotFinished.in(language));
        outcome.Refuse(kNotFinished.in(language));
        succeeded = false;
    }

    taxReturn().store.FreeKwData(Sides::Both);
    kernel_.notes().Unbind();
    records().ResetCurrentClientState();
    Update(false, false);
    if (rememberedFamily > 0)
        std::ignore = family.Load(rememberedFamily, taxYear);

    const bool everyClient = succeeded && outcome.failures.size() == failuresBefore;
    progress.ClearStatus();
    const std::string result = messenger.LoadString(everyClient ? kDoneString : kFailedString);
    progress.Status(result, 1);
    progress.Log(result);
    return everyClient;
}

}  // namespace korvan
