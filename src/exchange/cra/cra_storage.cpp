/*
 * Stages what the exchanges received in a client's family file: tax data items as member records,
 * and notices as a page, a form record and an update package of keywords. The functions that
 * generate notices or stage items only prepare changes; the caller makes them lasting with
 * CommitStaged or discards them with DropStaged, and both of these tell the preparer when data was
 * not saved. StoreTaxDataItem does staging and commit in one call. Individuals are matched to
 * their items through the taxpayer key made from the SIN, never by position in the response.
 */
#include "exchange/cra/cra_storage.h"

#include <fmt/format.h>

#include "exchange/cra/transfer_params.h"
#include "kernel/catalogue/keywords.h"
#include "kernel/catalogue/prompts.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/text/identifiers.h"
#include "platform/batch_progress.h"
#include "platform/data_folders.h"
#include "platform/files.h"
#include "platform/flat.h"
#include "platform/transfer.h"
#include "platform/update.h"
#include "platform/xml.h"
#include "records/stream/record_headers.h"

namespace korvan {
namespace {

// These capacities are passed to the transfer library as the limits for a notice's form and for
// its keyword stream.
constexpr std::size_t kNoticeFormCapacity = 65535;
constexpr std::size_t kKeywordCapacity = 32000;
// From this tax year on, a notice of an individual is also stored as a form record.
constexpr int kFirstNoticeFormYear = 2017;
// From this tax year on, an individual's item that is too large may be reduced by the transfer
// library before it is given up.
constexpr int kFirstReducedYear = 2022;

constexpr Phrase kTooLarge{
    "Unable to retrieve data from client with SIN \"{}\" (the amount of data is too large).",
    "Impossible de récupérer les données pour le client avec le NAS \"{}\" (la taille des données est trop "
    "grande)."};

constexpr Phrase kT5008Spilled{
    "The T5008 slip data must be entered manually for the client with SIN \"{}\". It is saved to a CSV file\n"
    "(the size of data exceeds Korvan's storage capacity or the option selected in Preferences – User’s "
    "default - Miscellaneous – CRA Auto-fill my return T5008 slips).\n\nFor full details on the T5008 CSV "
    "file, please consult the \"CRA Auto - fill my return - T5008 CSV file\" page and \"Many T5008 slips\" "
    "section of the \"Procedure to download tax data from the CRA\" page in our knowledge base.",
    "Les données des feuillets T5008 devront être saisies manuellement pour le client avec le NAS \"{}\". "
    "Elles sont enregistrées dans un fichier CSV\n(la taille des données dépasse la capacité de stockage de "
    "Korvan ou l’option sélectionnée dans Préférences - Valeurs implicites de l’utilisateur - Divers - "
    "Préremplir ma déclaration de l’ARC feuillets T5008).\n\nPour tous les détails relativement au fichier "
    "CSV T5008, veuillez consulter la page « Préremplir ma déclaration de l’ARC – fichier CSV T5008 » et la "
    "section « Nombre élevé de feuillets T5008 » de la page « Procédure pour télécharger les données "
    "fiscales "
    "de l’ARC » dans notre base de référence."};

constexpr Phrase kNotStored{
    "The data received for the client with SIN \"{}\" could not be saved.",
    "Les données reçues pour le client avec le NAS \"{}\" n'ont pas pu être enregistrées."};
constexpr Phrase kCorporationNotStored{
    "The data received for the corporation with business number \"{}\" could not be saved.",
    "Les données reçues pour la société avec le numéro d'entreprise \"{}\" n'ont pas pu être "
    "enregistrées."};

struct ProvinceRow {
    int code;
    std::string_view abbreviation;
};

// Codes 16 and 17 are kept as the other programs of the suite print them.
constexpr ProvinceRow kProvinces[] = {{1, "QC"},  {2, "NL"},  {3, "PE"},  {4, "NS"},  {5, "NB"},
                                      {6, "ON"},  {7, "MB"},  {8, "SK"},  {9, "AB"},  {10, "BC"},
                                      {11, "YT"}, {12, "NT"}, {16, ". "}, {17, ". "}, {18, "NU"}};

// The phrase is formatted at run time with the SIN as its only argument, so its text in both
// languages must have no placeholder beyond that one.
void Tell(EditorKernel& kernel, const Phrase& phrase, int sin) {
    kernel.messenger().prompts().ShowMessage(
        fmt::format(fmt::runtime(phrase.in(kernel.globals().language)), sin));
}

// Stored documents end with a zero byte, so a record is one byte longer than its text.
Bytes WithNul(std::string_view text) {
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// The member's own permanent stream; empty when it cannot be read.
KeywordStream PermanentStream(const CFamMemAllData& member) {
    // A record that cannot be decoded gives an empty stream, and the texts read from it are then
    // empty too. A notice is still produced, without the address.
    const std::optional<PermRecord> record = PermRecord::Decode(member.ReadRec(rec::Permanent).bytes);
    return record ? record->stream : KeywordStream();
}

std::string StreamText(const KeywordStream& stream, int keyword) {
    return ReadStreamKeywordText(stream, keyword).value_or("");
}

// With no children the result is a bare Params element, which is how the T1 notice says that there
// is no page file.
std::string ParamsDocument(const EditorKernel& kernel,
                           std::initializer_list<std::pair<std::string_view, std::string>> children) {
    const std::unique_ptr<XmlDocument> document = kernel.host().xml->NewDocument();
    std::ignore = document->AddElem("Params");
    for (const auto& [name, text] : children)
        document->AddChildElem(name, text);
    return document->GetDoc();
}

// Stages a notice's keyword stream as one update package of the member, parked by the family file's commit.
void StageNoticeKeywords(EditorKernel& kernel, CFamFile& family, int clientId, const Bytes& stream) {
    // The package is written into the family file's pending updates only on commit, so the
    // keywords of a notice that is dropped do not remain. A stream that yields no groups leaves no
    // package behind.
    kwUpdater updater(*kernel.host().update);
    if (!updater.StartClientUpdate(kernel.globals().taxYear, family.familyId(), clientId))
        return;
    ApplyKeywordStream(updater, stream, kernel.dictionary());
    if (!updater.package().groups.empty())
        family.AppendOnCommit(kPendingUpdatesSection,
                              kernel.host().update->WriteUpdateBuffer({&updater.package(), 1}));
}

void TellNotStored(EditorKernel& kernel, const CFamMemAllData& member) {
    kernel.messenger().prompts().ShowMessage(NotStoredText(kernel, member));
}

// The T1 notice follows the client's own language, not the program's: 1 for French, 0 otherwise.
int LanguageFlag(const CFamMemAllData& member) {
    return member.identity().language == Language::French ? 1 : 0;
}

}  // namespace

// An unknown code gives an empty string, and BuildNoticeAccount then prints the city alone.
std::string ProvinceAbbreviation(int provinceCode) {
    const auto found = std::ranges::find(kProvinces, provinceCode, &ProvinceRow::code);
    return found != std::end(kProvinces) ? std::string(found->abbreviation) : std::string();
}

// For 123456789 the mask is "XXX-XX6-789" after 2018 and "XXX-XXX-789" up to 2018. The zero
// padding matters: when the last four digits are 0042, the newer form gives "XXX-XX0-042".
std::string MaskedSin(int sin, int taxYear) {
    if (taxYear > 2018) {
        const std::string last = fmt::format("{:04}", sin % 10000);
        return fmt::format("XXX-XX{}-{}", last.front(), last.substr(1));
    }
    return fmt::format("XXX-XXX-{:03}", sin % 1000);
}

// Builds the addressee of a T1 notice from the member's own record, since the page shows name and
// address as they are stored here. The SIN appears only as the taxpayer key and in its masked
// form.
std::string BuildNoticeAccount(const EditorKernel& kernel, const CFamMemAllData& member) {
    const MemberIdentity identity = member.identity();
    const MemberNames names = NamesOf(member, kernel.globals().returnType);
    const KeywordStream stream = PermanentStream(member);
    std::string street = StreamText(stream, kw::Street);
    // Street "12 Main" with apartment "4" becomes "12 Main #4"; without an apartment the street
    // stands as stored.
    if (const std::string apartment = StreamText(stream, kw::Apartment); !apartment.empty())
        street = fmt::format("{} #{}", street, apartment);
    std::string city = StreamText(stream, kw::City);
    if (const std::string province = ProvinceAbbreviation(identity.province); !province.empty())
        city = fmt::format("{}, {}", city, province);

    const std::unique_ptr<XmlDocument> document = kernel.host().xml->NewDocument();
    std::ignore = document->AddElem("account");
    // A field that is missing in the record is still written, as an empty element.
    for (const auto& [name, text] :
         {std::pair<std::string_view, std::string>{"hash", MakeTaxpayerKey(identity.sin)},
          {"GivenName", names.given},
          {"LastName", names.last},
          {"Mask", MaskedSin(identity.sin, kernel.globals().taxYear)},
          {"AddressLine2", street},
          {"AddressLine3", city},
          {"AddressLine4", StreamText(stream, kw::PostalCode)}})
        document->AddChildElem(name, text);
    return document->GetDoc();
}

// False means that nothing was staged: either the response has no item for this member, which is
// passed over silently, or the item is too large, which the preparer is told. On true the record
// still waits for a commit.
bool StageTaxDataItem(EditorKernel& kernel, const CFamFile& family, CFamMemAllData& member,
                      const std::map<std::string, std::string>& items, int record) {
    const MemberIdentity identity = member.identity();
    const auto found = items.find(MakeTaxpayerKey(identity.sin));
    if (found == items.end())
        return false;
    std::string document = found->second;

    const KernelGlobals& globals = kernel.globals();
    // The limit is met with >= because the stored record adds a zero byte: the text must be
    // shorter than kLongestStoredItem for both to fit. Only T1 tax data from 2022 on can be
    // reduced.
    if (document.size() >= kLongestStoredItem && globals.returnType == ReturnType::T1 &&
        globals.taxYear >= kFirstReducedYear && record == cra_rec::TaxData) {
        const MemberNames names = NamesOf(member, globals.returnType);
        // The ids of the member being stored: several may be stored in one exchange.
        const std::string params = BuildStoredItemParams(
            kernel, document.size() + 1, {names.last, names.given}, family.familyId(), identity.clientId);
        // The library works on a copy, so that a failed reduction, or one that does not make the
        // text shorter, leaves the received document as it was.
        std::string reduced = document;
        int result = 0;
        if (kernel.host().transfer->XferT1_PrepareBuffer(SectionName(TransferSection::AutoFill),
                                                         globals.taxYear, globals.language, reduced,
                                                         kLongestStoredItem, params, result) &&
            reduced.size() < document.size()) {
            document = std::move(reduced);
            // Told only when the reduced document is really used, because only then are the slips
            // missing from the stored data.
            if (result == TransferLibrary::kSlipsSpilled)
                Tell(kernel, kT5008Spilled, identity.sin);
        }
    }
    // Catches both the items that were never eligible for reduction and those still too large
    // after it.
    if (document.size() >= kLongestStoredItem) {
        Tell(kernel, kTooLarge, identity.sin);
        return false;
    }
    StageItemDocument(member, record, document);
    return true;
}

// Nothing is committed when nothing was staged. False therefore covers a missing item, one that is
// too large and a failed commit; the last two have already been shown to the preparer.
bool StoreTaxDataItem(EditorKernel& kernel, CFamFile& family, CFamMemAllData& member,
                      const std::map<std::string, std::string>& items, int record) {
    return StageTaxDataItem(kernel, family, member, items, record) && CommitStaged(kernel, family, member);
}

void StageItemDocument(CFamMemAllData& member, int record, std::string_view document) {
    member.WriteRec(record, 0, WithNul(document));
}

// The commit is for the family file as a whole, so it also carries whatever else is staged there.
// `member` only serves to name the client in the message when the commit fails.
bool CommitStaged(EditorKernel& kernel, CFamFile& family, const CFamMemAllData& member) {
    if (family.Commit() == FlatError::None)
        return true;
    TellNotStored(kernel, member);
    return false;
}

// Used instead of a commit when a client's part cannot be completed. The drop is made on the
// family file, not on one member, so other changes that wait there are affected too.
void DropStaged(EditorKernel& kernel, CFamFile& family, const CFamMemAllData& member) {
    family.DropLocalData();
    TellNotStored(kernel, member);
}

// Both phrases are filled from the same field: for a corporation, identity().sin is what is
// printed as the business number.
std::string NotStoredText(const EditorKernel& kernel, const CFamMemAllData& member) {
    const Phrase& phrase = kernel.globals().returnType == ReturnType::T1 ? kNotStored : kCorporationNotStored;
    return fmt::format(fmt::runtime(phrase.in(kernel.globals().language)), member.identity().sin);
}

// Staged means that the page was rendered and everything waits for the commit. Unstaged means that
// the page could not be staged or written; WithoutPage covers the cases that give no page for
// other reasons, such as a missing item or no usable path. The form and the keywords are extras:
// their failure does not change the result.
NoticeRest GenerateClientNoaT1(EditorKernel& kernel, CFamFile& family, CFamMemAllData& member, int clientId,
                               const std::map<std::string, std::string>& items) {
    const MemberIdentity identity = member.identity();
    // The member must be the one loaded for `clientId`; otherwise another client's name and SIN
    // would go into this notice.
    if (identity.clientId != clientId)
        return NoticeRest::WithoutPage;
    const auto found = items.find(MakeTaxpayerKey(identity.sin));
    if (found == items.end() || found->second.empty())
        return NoticeRest::WithoutPage;
    const std::string& item = found->second;
    const std::string account = BuildNoticeAccount(kernel, member);
    const std::optional<std::filesystem::path> page = BuildClientDocumentPath(
        kernel, family.familyId(), member, clientId, data_folders::kNoticePages, ".htm");
    if (!page)
        return NoticeRest::WithoutPage;
    // The library writes to the staged path, and the page reaches its final place with the commit.
    // Until then the client's folder does not show the new page.
    const std::optional<std::filesystem::path> staged = family.StagePage(clientId, *page);
    if (!staged)
        return NoticeRest::Unstaged;

    const int year = kernel.globals().taxYear;
    const int language = LanguageFlag(member);
    TransferLibrary& transfer = *kernel.host().transfer;
    // The form and the keywords are made only after the page was written, so a failed rendering
    // leaves neither of them staged.
    if (const RenderedPage rendered = transfer.XferT1_GenerateNOA(item, account, year, language, *staged);
        rendered != RenderedPage::Written)
        return rendered == RenderedPage::NotWritten ? NoticeRest::Unstaged : NoticeRest::WithoutPage;
    if (year >= kFirstNoticeFormYear) {
        // A failed form keeps the one stored before.
        if (const std::optional<Bytes> form =
                transfer.XferT1_GenerateNOAForm(item, account, year, language, kNoticeFormCapacity))
            member.WriteRec(cra_rec::NoticeForm, 0, *form);
    }
    // The keywords name the page where the commit puts it.
    const std::string params = FileExists(*staged)
                                   ? ParamsDocument(kernel, {{"html-file-path", PathText(*page)}})
                                   : ParamsDocument(kernel, {});
    // Without a stream the notice is still staged; it just brings no updates for the return.
    if (const std::optional<Bytes> stream =
            transfer.XferT1_GenerateNOAKeywords(item, year, language, params, kKeywordCapacity))
        StageNoticeKeywords(kernel, family, clientId, *stream);
    return NoticeRest::Staged;
}

// Differs from the T1 notice in that there is one item, passed in directly, no form record, and
// the address goes into the parameters instead of an account document. The page and the keywords
// follow the program's language rather than the client's.
NoticeRest GenerateClientNoaT2(EditorKernel& kernel, CFamFile& family, CFamMemAllData& member, int clientId,
                               std::string_view item) {
    const MemberIdentity identity = member.identity();
    if (identity.clientId != clientId)
        return NoticeRest::WithoutPage;
    const KernelGlobals& globals = kernel.globals();
    const std::filesystem::path familyFile =
        kernel.host().flat->FamilyFilePath(family.familyId(), globals.taxYear);
    if (familyFile.empty())
        return NoticeRest::WithoutPage;
    // The year end is stored as month and day in one number: 1231 gives month 12 and day 31, and
    // 630 gives month 6 and day 30.
    const int month = identity.yearEnd / 100;
    const int day = identity.yearEnd % 100;
    // The date in the name puts the day first: a year end of 1231 in tax year 2024 ends the name
    // with "_31122024.htm". A later notice for the same year end gets the same name.
    const std::string name =
        fmt::format("{}{}_{}_{:02}{:02}{}.htm", data_folders::PagePrefix(family.familyId()),
                    SafeFileNamePart(NamesOf(member, globals.returnType).last), identity.sin, day, month,
                    globals.taxYear);
    const std::filesystem::path page = familyFile.parent_path() / data_folders::kNoticePages / ToPath(name);
    // Tested before staging, so that a path that is too long leaves nothing behind in the family
    // file.
    if (PathText(page).size() > kLongestPath)
        return NoticeRest::WithoutPage;

    const std::optional<std::filesystem::path> staged = family.StagePage(clientId, page);
    if (!staged)
        return NoticeRest::Unstaged;
    const KeywordStream stream = PermanentStream(member);
    // The first address of the corporation, as stored; the province code is passed as it stands.
    const std::string params =
        ParamsDocument(kernel, {{"html-file-path", PathText(page)},
                                {"year-end", fmt::format("{:04}-{:02}-{:02}", globals.taxYear, month, day)},
                                {"Street", StreamText(stream, 20180)},
                                {"Apt", ""},
                                {"City", StreamText(stream, 20190)},
                                {"Prov", StreamText(stream, 20200)},
                                {"Postcode", StreamText(stream, 20220)},
                                {"Country", ""}});
    TransferLibrary& transfer = *kernel.host().transfer;
    // NotWritten is reported as Unstaged, and any other result but Written as WithoutPage, the
    // same split as for individuals.
    if (const RenderedPage rendered =
            transfer.XferT2_GenerateNOA(item, globals.taxYear, globals.language, params, *staged);
        rendered != RenderedPage::Written)
        return rendered == RenderedPage::NotWritten ? NoticeRest::Unstaged : NoticeRest::WithoutPage;
    // As for individuals, missing keywords do not undo the staged page.
    if (const std::optional<Bytes> keywords = transfer.XferT2_GenerateNOAKeywords(
            item, globals.taxYear, globals.language, params, kKeywordCapacity))
        StageNoticeKeywords(kernel, family, clientId, *keywords);
    return NoticeRest::Staged;
}

// True only when a summary was posted, so the caller can tell whether the log has something for
// this client. A SIN of zero is turned away before a key is made from it, and a client without a
// summary adds no lines, not even the blank one that separates the clients.
bool LogClientAssessmentSummary(CBatchProgressDlg& progress, const CFamMemAllData& member, int clientId,
                                const std::map<std::string, std::string>& summaries) {
    const MemberIdentity identity = member.identity();
    if (identity.clientId != clientId || identity.sin == 0)
        return false;
    const auto found = summaries.find(MakeTaxpayerKey(identity.sin));
    if (found == summaries.end())
        return false;
    const int sin = identity.sin;
    progress.PostToLog("");
    progress.PostToLog("Client: " + FormatSinGroups(sin));
    progress.PostToLog(found->second);
    return true;
}

}  // namespace korvan
