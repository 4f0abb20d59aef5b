/*
 * Turns the tax data delivered for the open client into a keyword stream for the comparison. Load
 * chooses between the document kept in the member's record and a new download, and Convert then
 * picks the conversion for the return type. Download leaves its result in the same record that
 * Load reads, so a later load finds it there. All steps look the member up in the family that the
 * client records hold. An empty result means that there is nothing to show. The corporation path
 * also writes two files on the way, and a problem with them need not cost the keywords.
 */
#include "exchange/cra/cra_comparison.h"

#include <fmt/format.h>

#include "exchange/comparison/member_document.h"
#include "exchange/cra/cor_file.h"
#include "exchange/cra/cra_exchanges.h"
#include "exchange/cra/cra_text.h"
#include "exchange/cra/transfer_params.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/text/base64.h"
#include "platform/data_folders.h"
#include "platform/files.h"
#include "platform/flat.h"
#include "platform/transfer.h"
#include "platform/utility.h"
#include "platform/xml.h"
#include "records/client/client_records.h"
#include "records/stream/record_headers.h"

namespace korvan {
namespace {

// The same number as CraCorporationKind::Data. Reading the stored document, importing a chosen
// file and storing it must all use this record, or a reload would miss what a download left.
constexpr int kCraDataRecord = 19;
constexpr std::size_t kStreamCapacity = 32000;
// A corporation stream of this many bytes or fewer counts as empty: 4 bytes bring up the message,
// 5 do not.
constexpr std::size_t kShortestStream = 4;
constexpr int kEmptyConversionString = 243;

// Handed to the import only for an interactive load, so a silent reload passes no text. Each
// language has one placeholder, for the SIN.
constexpr Phrase kManyT5008{
    "The T5008 slip data must be entered manually for the client with SIN \"{}\". It is saved to a CSV file\n"
    "(the size of data exceeds Korvan's storage capacity or the option selected in Preferences – User’s "
    "default "
    "- Miscellaneous – CRA Auto-fill my return T5008 slips).\n\nFor full details on the T5008 CSV file, "
    "please "
    "consult the \"CRA Auto - fill my return - T5008 CSV file\" page and \"Many T5008 slips\" section of the "
    "\"Procedure to download tax data from the CRA\" page in our knowledge base.\n",
    "Les données des feuillets T5008 devront être saisies manuellement pour le client avec le NAS \"{}\". "
    "Elles "
    "sont enregistrées dans un fichier CSV\n(la taille des données dépasse la capacité de stockage de Korvan "
    "ou "
    "l’option sélectionnée dans Préférences - Valeurs implicites de l’utilisateur - Divers - Préremplir ma "
    "déclaration de l’ARC feuillets T5008).\n\nPour tous les détails relativement au fichier CSV T5008, "
    "veuillez consulter la page « Préremplir ma déclaration de l’ARC – fichier CSV T5008 » et la section « "
    "Nombre élevé de feuillets T5008 » de la page « Procédure pour télécharger les données fiscales de l’ARC "
    "» "
    "dans notre base de référence."};
constexpr Phrase kCorFileNotOpened{"File Open Failed.", "Échec de l'ouverture du fichier."};

// A plain text search for this name decides whether the record holds usable data, so text left by
// the other kind of return counts as nothing stored.
std::string_view MarkerOf(ReturnType type) {
    return type == ReturnType::T2 ? "CorporationTaxDataItem" : "IndividualIncomeTaxDataItem";
}

// Takes the text as raw bytes, so decoded binary content may be passed too. False when either the
// folder or the file could not be written.
bool WriteText(const std::filesystem::path& path, std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return CreateFolders(path.parent_path()) && WriteWholeFile(path, ByteSpan(bytes, text.size()));
}

}  // namespace

CraTaxDataSource::CraTaxDataSource(ClientRecords& records, CraExchanges& exchanges, DownloadDialogs& dialogs)
    : records_(records), kernel_(records.kernel()), exchanges_(exchanges), dialogs_(dialogs) {}

// A silent load uses the stored document or gives up, because a download needs the preparer to
// sign in. An interactive load asks only if there is something stored to choose; otherwise it goes
// straight to the download.
std::optional<KeywordStream> CraTaxDataSource::Load(int clientId, bool interactive) {
    const CFamMemAllData* member = records_.family().GetMemberById(clientId);
    if (!member)
        return std::nullopt;
    const ReturnType type = kernel_.globals().returnType;
    std::string stored = ReadMemberDocument(*member, kCraDataRecord);
    const bool hasStored = stored.find(MarkerOf(type)) != std::string::npos;

    bool useStored = hasStored;
    if (hasStored && interactive) {
        const std::optional<DataSource> source = dialogs_.AskCraSource(type, DataSource::Stored);
        // No answer is not the same as choosing the stored data: it abandons the load and resets
        // the mode.
        if (!source) {
            NotLoaded();
            return std::nullopt;
        }
        useStored = *source == DataSource::Stored;
    }
    if (useStored)
        return Convert(clientId, std::move(stored), interactive);
    if (!interactive) {
        NotLoaded();
        return std::nullopt;
    }

    // Left empty, this sends Download to the CRA exchange. That also happens when the setting is
    // on but the dialog yields no path.
    std::optional<std::filesystem::path> file;
    if (kernel_.host().utility->GetZelkoInternalConfig("DEBUG_TDD") != 0)
        file = dialogs_.ChooseDownloadedDocument();
    std::optional<std::string> downloaded = Download(clientId, file);
    if (!downloaded) {
        NotLoaded();
        return std::nullopt;
    }
    return Convert(clientId, std::move(*downloaded), true);
}

// Both routes store the document in the member's record before its text is returned. A chosen file
// that can be read but not stored therefore counts as a failed download.
std::optional<std::string> CraTaxDataSource::Download(int clientId,
                                                      const std::optional<std::filesystem::path>& file) {
    std::string document;
    if (file) {
        if (!ReadDownloadedDocumentFile(kernel_, kCraDataRecord, PathText(*file), document,
                                        kDownloadBufferSize) ||
            !StoreMemberDocument(*kernel_.host().flat, records_.family(), clientId, kCraDataRecord, document))
            return std::nullopt;
    } else {
        // The empty list makes the dialog offer the family of this client instead of a list of
        // marked ones.
        const bool downloaded =
            kernel_.globals().returnType == ReturnType::T2
                ? exchanges_.ProcessCorporationDataResponse(clientId, CraCorporationKind::Data)
                : exchanges_.ProcessAutoFillResponse(clientId, {});
        // The exchange reports only whether it ran through, so the text is read back from the
        // record. The member is looked up after the exchange, and no pointer is held across it.
        const CFamMemAllData* member = records_.family().GetMemberById(clientId);
        if (!downloaded || !member)
            return std::nullopt;
        document = ReadMemberDocument(*member, kCraDataRecord);
        // The exchange can succeed without storing anything for this client, for example when the
        // preparer unchecked that row.
        if (document.empty())
            return std::nullopt;
    }
    BlankXmlDeclarations(document);
    return document;
}

std::optional<KeywordStream> CraTaxDataSource::Convert(int clientId, std::string document, bool interactive) {
    // A stored document comes here straight from the record without passing through Download, so
    // its declarations must be blanked here as well.
    BlankXmlDeclarations(document);
    switch (kernel_.globals().returnType) {
    case ReturnType::T1: return ConvertIndividual(clientId, std::move(document), interactive);
    case ReturnType::T2: return ConvertCorporation(clientId, document);
    case ReturnType::T3:
    case ReturnType::T5013: break;
    }
    return std::nullopt;
}

std::optional<KeywordStream> CraTaxDataSource::ConvertIndividual(int clientId, std::string document,
                                                                 bool interactive) {
    TransferLibrary* transfer = kernel_.host().transfer;
    const KernelGlobals& globals = kernel_.globals();
    if (!transfer)
        return std::nullopt;

    // Tax years before 2020 use a style sheet named after the year, so 2019 asks for
    // CRAtoPumo2019.xsl. From 2020 on, the member import does the work and needs the family and
    // the client as well.
    const TransferStream converted =
        globals.taxYear < 2020
            ? transfer->XferT1_MrqXml2ZQ(document, fmt::format("CRAtoPumo{}.xsl", globals.taxYear),
                                         globals.taxYear, kStreamCapacity, globals.language)
            : ImportMemberDocument(kernel_, records_.family(), clientId, TransferSection::AutoFill, document,
                                   true, interactive ? &kManyT5008 : nullptr);
    return ConvertedKeywords(kernel_, converted, kEmptyConversionString);
}

// The keywords come first and decide the result; the .cor file and its page follow only if the
// keywords were generated and both paths exist.
std::optional<KeywordStream> CraTaxDataSource::ConvertCorporation(int clientId, const std::string& document) {
    TransferLibrary* transfer = kernel_.host().transfer;
    XmlLibrary* xml = kernel_.host().xml;
    const CFamMemAllData* member = records_.family().GetMemberById(clientId);
    if (!transfer || !xml || !member)
        return std::nullopt;
    const KernelGlobals& globals = kernel_.globals();
    const int familyId = records_.family().familyId();

    // A client whose identity names someone else has no place for the files: the keywords still come.
    const auto corPath = BuildClientDocumentPath(kernel_, familyId, *member, clientId,
                                                 data_folders::kCorrespondencePages, ".cor");
    const auto htmPath = BuildClientDocumentPath(kernel_, familyId, *member, clientId,
                                                 data_folders::kCorrespondencePages, ".htm");
    const std::unique_ptr<XmlDocument> params = xml->NewDocument();
    // The page's path is passed as a parameter only when there is one. Without it the keywords are
    // still requested.
    if (!params->AddElem("Params") || (htmPath && !params->AddChildElem("K28856", PathText(*htmPath))))
        return std::nullopt;

    const std::optional<Bytes> stream = transfer->XferT2_GenerateAFRKeywords(
        document, globals.taxYear, globals.language, params->GetDoc(), kStreamCapacity);
    const KeywordStream keywords = stream ? KeywordStream(*stream) : KeywordStream();
    int status = 0;
    // The same parameter document serves both calls. The JSON path is added only now, so the
    // keyword call above does not see it.
    if (stream && corPath && htmPath && params->AddChildElem("JSONPATH", "$.DOTCORBASE64")) {
        const std::optional<std::string> raw = transfer->XferT2_GetRawXMLValue(
            document, globals.taxYear, globals.language, params->GetDoc(), kDownloadBufferSize);
        if (raw && !raw->empty()) {
            // A file that could not be written is not read back: an older one may lie there.
            const std::optional<Bytes> cor =
                WriteText(*corPath, Base64Decode(*raw)) ? ReadWholeFile(*corPath) : std::nullopt;
            const std::unique_ptr<XmlDocument> view = xml->NewDocument();
            if (!cor)
                kernel_.messenger().ShowMessageText(kCorFileNotOpened.in(globals.language));
            else if (BuildCorFileDocument({reinterpret_cast<const char*>(cor->data()), cor->size()}, *view)) {
                // For 2024 in English the style sheet is CORtoHtml2024-en.xsl; any other language
                // gets the -fr one.
                const TransferPage page = transfer->XferT2_CorXml2Html(
                    view->GetDoc(), fmt::format("CORtoHtml{}{}.xsl", globals.taxYear,
                                                globals.language == Language::English ? "-en" : "-fr"));
                // A status other than 0 makes the whole load return nothing, even though the
                // keywords were generated before. Where no page is made, the status stays 0.
                status = page.status;
                if (!page.html.empty())
                    (void)WriteText(*htmPath, page.html);
            }
        }
    }
    // The message does not end the load: the short stream is still returned. With a failed page
    // conversion the message is left out.
    if (status == 0 && keywords.size() <= kShortestStream)
        kernel_.messenger().ShowMessageText(kernel_.messenger().LoadString(kEmptyConversionString));
    if (status != 0)
        return std::nullopt;
    return keywords;
}

// Leaves no comparison mode set when the preparer cancels or a download brings nothing.
void CraTaxDataSource::NotLoaded() {
    kernel_.globals().rhsMode = RhsMode::None;
}

}  // namespace korvan
