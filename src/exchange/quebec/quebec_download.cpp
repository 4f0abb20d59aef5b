/*
 * Loads one family member's Revenu Québec data as a keyword stream, either from the document
 * already stored or from a new download. Load chooses the way: a download goes through AskAccess,
 * the request, the service and JudgeQuebecReply, then Store writes the accepted reply and Convert
 * turns it into keywords by the rules of the open tax year. AskAccess has to run before debugging_
 * is read, because that is where it is set. Where the user cancels or the service is not open yet,
 * NotLoaded also resets rhsMode.
 */
#include "exchange/quebec/quebec_download.h"

#include <fmt/format.h>

#include "exchange/comparison/member_document.h"
#include "exchange/cra/cra_client_rows.h"
#include "exchange/cra/cra_text.h"
#include "exchange/cra/transfer_params.h"
#include "exchange/quebec/quebec_reply.h"
#include "kernel/catalogue/keywords.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/identifiers.h"
#include "platform/files.h"
#include "platform/flat.h"
#include "platform/transfer.h"
#include "platform/utility.h"
#include "records/client/client_records.h"
#include "records/stream/record_headers.h"

namespace korvan {
namespace {

constexpr int kQuebecDataRecord = 18;
constexpr int kAccessCode = kw::QuebecAccessCode;
constexpr int kTestCase = 14469;
constexpr std::size_t kLongestTestCase = 19;
constexpr std::size_t kStreamCapacity = 32000;
constexpr int kEmptyConversionString = 912;
constexpr std::string_view kDownloadYearVariable = "czqf";

// The service delivers a tax year's data from this day on.
constexpr int kFirstYearWithOpening = 2025;
// The same day is written out in both languages of kNotYetOpen, so the constant and the message
// change together.
constexpr LocalTime kServiceOpens{2026, 2, 23};

constexpr Phrase kNotYetOpen{
    "The Revenu Québec Tax Data Download service for the delivery of 2025 tax year data will be available "
    "for "
    "use as of Monday February 23, 2026.",
    "Le service Téléchargement des données fiscales de Revenu Québec pour la livraison des données fiscales "
    "de "
    "2025 sera disponible pour utilisation à compter du lundi 23 février 2026."};
// Convert hands this over only when it works interactively; a silent reload passes a null pointer
// instead.
constexpr Phrase kManyReleve18{
    "The RL-18 slip data must be entered manually for the client with SIN \"{}\". It is saved to a CSV file "
    "(the size of data exceeds Korvan's storage capacity).\n\nFor full details on the RL-18 CSV file, please "
    "consult the \"Many RL-18 slips\" section of the \"Procedure to download tax data from Revenu Québec\" "
    "page "
    "in our knowledge base.",
    "Les données des relevés 18 devront être saisies manuellement pour le client avec le NAS \"{}\". Elles "
    "sont "
    "enregistrées dans un fichier CSV (la taille des données dépasse la capacité de stockage de "
    "Korvan).\n\nPour "
    "tous les détails relativement au fichier CSV Relevé 18, veuillez consulter la section « Nombre élevé de "
    "relevés 18 » de la page « Procédure pour télécharger les données fiscales de Revenu Québec » dans notre "
    "base de référence."};
constexpr std::string_view kDebugQuestion = "Use TDD Debug";
constexpr Phrase kSignInFailed{"The sign-in failed: the comparison shown before stands again.",
                               "La connexion a échoué : la comparaison affichée auparavant est rétablie."};

}  // namespace

QuebecTaxDataSource::QuebecTaxDataSource(ClientRecords& records, DownloadDialogs& dialogs)
    : records_(records), kernel_(records.kernel()), dialogs_(dialogs) {}

// Empty means that there is nothing to compare with: no such member, a cancelled dialog, a refused
// reply, a failed store or no conversion.
std::optional<KeywordStream> QuebecTaxDataSource::Load(int clientId, bool interactive) {
    const CFamMemAllData* member = records_.family().GetMemberById(clientId);
    if (!member)
        return std::nullopt;
    std::string stored = ReadMemberDocument(*member, kQuebecDataRecord);
    const bool complete = IsCompleteQuebecDocument(stored, kernel_.globals().taxYear);

    // A silent reload asks nothing and downloads nothing. It lives on the stored document alone,
    // and one that is incomplete for the open tax year counts as none.
    if (!interactive) {
        if (complete)
            return Convert(clientId, std::move(stored), false);
        NotLoaded();
        return std::nullopt;
    }
    // The choice between stored and new data is offered only when the stored document is complete.
    // Otherwise the code goes straight on to the download.
    if (complete) {
        const std::optional<DataSource> source = dialogs_.AskQuebecSource(DataSource::Stored);
        if (!source) {
            NotLoaded();
            return std::nullopt;
        }
        // What was stored is converted again; nothing is downloaded, stored or audited.
        if (*source == DataSource::Stored)
            return Convert(clientId, std::move(stored), true);
    }
    // Store runs before the conversion, so an accepted reply is kept even if converting it fails.
    // When nothing could be stored, nothing is converted either.
    std::optional<std::string> downloaded = Download();
    if (!downloaded || !Store(clientId, *downloaded))
        return std::nullopt;
    return Convert(clientId, std::move(*downloaded), true);
}

// Returns the reply only when the service accepted it; each other way out has already told the
// user or was the user's own choice.
std::optional<std::string> QuebecTaxDataSource::Download() {
    if (!IsServiceOpen()) {
        kernel_.messenger().ShowMessageText(kNotYetOpen.in(kernel_.globals().language));
        NotLoaded();
        return std::nullopt;
    }
    const std::optional<QuebecAccess> access = AskAccess();
    if (!access) {
        NotLoaded();
        return std::nullopt;
    }
    // A path is recognised only while debugging_ is on. In normal use the same text is an ordinary
    // access code and goes through the markup check below.
    const bool local = debugging_ && IsLocalDocumentPath(access->accessCode);
    if (!local && !IsSendableAccessCode(access->accessCode)) {
        kernel_.messenger().ShowMessageText(kAccessCodeHasMarkup.in(kernel_.globals().language));
        return std::nullopt;
    }

    const std::string testCase(kernel_.taxReturn().values(kTestCase).text().substr(0, kLongestTestCase));
    const std::string request =
        BuildRqTaxDataRequest(SinTextToNumber(access->sin), access->accessCode, testCase);
    // The buffer goes in holding the request and comes back holding the reply. If nobody writes to
    // it, it still equals the request, which JudgeQuebecReply takes as no answer; starting from
    // kFailed covers a host without services.
    std::string reply = request;
    int result = GovernmentServices::kFailed;
    {
        // The block ends the wait cursor's life before a message can be shown below.
        std::optional<WaitCursor> wait;
        if (kernel_.host().application)
            wait.emplace(*kernel_.host().application);
        if (local)
            result = ReadDownloadedDocumentFile(kernel_, kQuebecDataRecord, access->accessCode, reply,
                                                kDownloadBufferSize)
                         ? 0
                         : GovernmentServices::kFailed;
        else if (GovernmentServices* services = kernel_.host().services)
            result = services->SendRqTaxData(reply);
    }
    // A reply that fills the buffer cannot be told from one that was cut. It is failed here, but a
    // refusal text found in it still decides the warning.
    if (reply.size() >= kDownloadBufferSize)
        result = GovernmentServices::kFailed;  // the host would have cut it

    const QuebecReplyVerdict verdict = JudgeQuebecReply(request, reply, result, kernel_.globals().taxYear);
    // A refused code must not put the one that was last accepted out.
    if (verdict.accepted) {
        RememberAccessCode(access->accessCode);
        return reply;
    }
    std::string warning = kernel_.messenger().LoadString(verdict.warning);
    if (!verdict.shownReply.empty())
        warning += "\n" + verdict.shownReply;
    // Only an unknown pair of number and code adds the sentence about the sign-in; other refusals
    // show their own string alone.
    if (verdict.warning == QuebecReplyVerdict::kUnknownCombination)
        warning += "\n\n" + std::string(kSignInFailed.in(kernel_.globals().language));
    kernel_.messenger().ShowMessageText(warning);
    return std::nullopt;
}

// Offers the return's own number and the last accepted code as a preset. In debugging mode a
// chosen file's path replaces the code, but the dialog still follows, so the user can change or
// cancel it.
std::optional<QuebecAccess> QuebecTaxDataSource::AskAccess() {
    QuebecAccess preset{FormatSinGroups(kernel_.taxReturn().client.sinNumber),
                        std::string(kernel_.taxReturn().values(kAccessCode).text())};
    debugging_ = kernel_.host().utility->GetZelkoInternalConfig("DEBUG_TDD") != 0;
    if (debugging_ && kernel_.messenger().prompts().AskYesNo(kDebugQuestion))
        if (const std::optional<std::filesystem::path> file = dialogs_.ChooseDownloadedDocument())
            preset.accessCode = PathText(*file);
    return dialogs_.AskQuebecAccess(preset);
}

// The opening day holds back only tax years from 2025 on. Year 2024 is open on any date, while
// 2025 waits until the local clock reaches kServiceOpens, unless the test mode is set.
bool QuebecTaxDataSource::IsServiceOpen() const {
    const UtilityLibrary& utility = *kernel_.host().utility;
    return utility.GetZelkoInternalConfig("EfileTestMode") != 0 ||
           kernel_.globals().taxYear < kFirstYearWithOpening || utility.clock().localNow() >= kServiceOpens;
}

// Called only for an accepted code. An unchanged code returns early, so that repeating a download
// does not mark the return as modified; the flags are likewise set only when the store took the
// value.
void QuebecTaxDataSource::RememberAccessCode(std::string_view code) {
    TaxReturn& taxReturn = kernel_.taxReturn();
    const std::optional<int> index = kernel_.dictionary().FindKeywordIndex(kAccessCode);
    if (!index || taxReturn.values(kAccessCode).text() == code)
        return;
    if (taxReturn.store.ReplaceKwDataItem({.kwIndex = *index, .occurrence = 1, .line = 1}, {.value = code})) {
        taxReturn.client.modified = true;
        taxReturn.client.changeBits.yearData = true;
    }
}

// Changes the caller's string: the XML declarations are blanked in place, so the document that
// Load converts next is the same text that was stored.
bool QuebecTaxDataSource::Store(int clientId, std::string& document) {
    BlankXmlDeclarations(document);
    const CFamFile& open = records_.family();
    FlatLibrary& flat = *kernel_.host().flat;
    if (!StoreMemberDocument(flat, open, clientId, kQuebecDataRecord, document))
        return false;
    (void)records_.family().SetVarValue(clientId, kDownloadYearVariable, std::to_string(open.taxYear()));
    // Reached only after the document was stored, so a failed store leaves no event behind.
    flat.RecordEvent({AuditEvent::QuebecDataStored, open.familyId(), clientId});
    return true;
}

// The tax year picks the converter. Years before 2018 share one stylesheet, 2018 and 2019 each
// name their own, such as "mrq2pumo2019.xsl", and from 2020 on ImportMemberDocument does the work,
// with one more flag set from 2024.
std::optional<KeywordStream> QuebecTaxDataSource::Convert(int clientId, std::string document,
                                                          bool interactive) {
    TransferLibrary* transfer = kernel_.host().transfer;
    const KernelGlobals& globals = kernel_.globals();
    if (!transfer)
        return std::nullopt;

    TransferStream converted;
    if (globals.taxYear < 2018)
        converted = transfer->XferT1_MrqXml2ZQ(document, "mrq2pumo.xsl", globals.taxYear, kStreamCapacity,
                                               globals.language);
    else if (globals.taxYear < 2020)
        converted = transfer->XferT1_MrqXml2ZQ(document, fmt::format("mrq2pumo{}.xsl", globals.taxYear),
                                               globals.taxYear, kStreamCapacity, globals.language);
    else
        converted =
            ImportMemberDocument(kernel_, records_.family(), clientId, TransferSection::QuebecTaxData,
                                 document, globals.taxYear >= 2024, interactive ? &kManyReleve18 : nullptr);
    return ConvertedKeywords(kernel_, converted, kEmptyConversionString);
}

// A refused reply does not come through here, so rhsMode keeps its value in that case.
void QuebecTaxDataSource::NotLoaded() {
    kernel_.globals().rhsMode = RhsMode::None;
}

}  // namespace korvan
