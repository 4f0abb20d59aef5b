#include "exchange/cra/transfer_params.h"

#include <fmt/format.h>

#include <new>

#include "kernel/catalogue/prompts.h"
#include "kernel/setup/editor_kernel.h"
#include "platform/files.h"
#include "platform/transfer.h"
#include "platform/utility.h"
#include "platform/xml.h"

namespace korvan {
namespace {

constexpr std::size_t kSmallestOutput = 128;
constexpr std::size_t kSlipLimitItem = 2480;
constexpr int kDefaultSlipLimit = 500;

constexpr Phrase kRl18Spilled{
    "The RL-18 slip data must be entered manually for client #{}. It is saved to a CSV file (the size of "
    "data "
    "exceeds Korvan's storage capacity).\n\nFor full details on the RL-18 CSV file, please consult the "
    "\"Many "
    "RL-18 slips\" section of the \"Procedure to download tax data from Revenu Québec\" page in our "
    "knowledge "
    "base.",
    "Les données des relevés 18 devront être saisies manuellement pour le client #{}. Elles sont "
    "enregistrées "
    "dans un fichier CSV (la taille des données dépasse la capacité de stockage de Korvan).\n\nPour tous les "
    "détails relativement au fichier CSV Relevé 18, veuillez consulter la section « Nombre élevé de relevés "
    "18 "
    "» de la page « Procédure pour télécharger les données fiscales de Revenu Québec » dans notre base de "
    "référence."};

struct SectionRow {
    TransferSection section;
    std::string_view name;
    std::string_view limitElement;
    int firstConfiguredYear;  // of the slip limit
    int firstReducedYear;     // of a local file too large for the buffer
    int kind;                 // of ReadDownloadedDocumentFile
};

constexpr SectionRow kSections[] = {
    {TransferSection::AutoFill, "[AFRT1]", "MaxT5008", 2023, 2022, 19},
    {TransferSection::QuebecTaxData, "[TDFT1]", "MaxReleve18", 2024, 2024, 18},
};

const SectionRow& RowOf(TransferSection section) {
    return *std::ranges::find(kSections, section, &SectionRow::section);
}

using Child = std::pair<std::string_view, std::string>;

std::string Document(const EditorKernel& kernel, std::span<const Child> children) {
    const std::unique_ptr<XmlDocument> document = kernel.host().xml->NewDocument();
    std::ignore = document->AddElem("Params");
    for (const auto& [name, text] : children)
        document->AddChildElem(name, text);
    return document->GetDoc();
}

std::string DataPath(const EditorKernel& kernel) {
    const KernelGlobals& globals = kernel.globals();
    const std::filesystem::path folder = kernel.host().dataRoot /
                                         fmt::format("T{}", FormNumber(globals.returnType)) /
                                         std::to_string(globals.taxYear);
    return PathText(folder / "");
}

std::vector<Child> Identification(const EditorKernel& kernel, std::string dataPath,
                                  std::size_t documentSize) {
    const EditorHostContext_t& host = kernel.host();
    return {{"data-path", std::move(dataPath)},
            {"FileId", std::to_string(host.currentFileId)},
            {"ClientId", std::to_string(host.currentClientId)},
            {"MaxBufferSize", std::to_string(kDownloadBufferSize)},
            {"DocumentSize", std::to_string(documentSize)}};
}

std::string WithoutQuotes(std::string_view path) {
    if (path.size() > 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
    return std::string(path);
}

// The document as the transfer library expects it: from the first '<', on one line.
std::optional<std::string> Cleaned(std::string_view contents, std::size_t longest) {
    std::string cleaned;
    const std::size_t start = contents.find('<');
    for (const char c : contents.substr(start == std::string_view::npos ? contents.size() : start)) {
        if (c == '\0')
            break;
        if (c == '\r' || c == '\n')
            continue;
        if (cleaned.size() == longest)
            return std::nullopt;
        cleaned += c == '\t' ? ' ' : c;
    }
    return cleaned;
}

}  // namespace

std::string_view SectionName(TransferSection section) {
    return RowOf(section).name;
}

int TransferSlipLimit(const EditorKernel& kernel, TransferSection section) {
    if (kernel.globals().taxYear < RowOf(section).firstConfiguredYear)
        return kDefaultSlipLimit;
    // A setup that never had the preference holds 0, which would send every slip to the CSV file.
    const int limit = kernel.setup().ReadNumber<std::int32_t>(kSlipLimitItem).value_or(0);
    return limit > 0 ? limit : kDefaultSlipLimit;
}

std::string BuildComparisonParams(const EditorKernel& kernel, TransferSection section,
                                  std::string_view province, std::size_t documentSize,
                                  const std::optional<TransferPerson>& person) {
    std::vector<Child> children{{"prov", fmt::format("{:>2.2}", province)}};
    std::ranges::move(Identification(kernel, DataPath(kernel), documentSize), std::back_inserter(children));
    children.emplace_back(RowOf(section).limitElement, std::to_string(TransferSlipLimit(kernel, section)));
    if (person) {
        children.emplace_back("LastName", person->lastName);
        children.emplace_back("GivenName", person->givenName);
    }
    return Document(kernel, children);
}

std::string BuildStoredItemParams(const EditorKernel& kernel, std::size_t documentSize,
                                  const TransferPerson& person, int familyId, int clientId) {
    // The T5008 limit of 2022 is fixed; the setup's applies from 2023.
    const int limit = TransferSlipLimit(kernel, TransferSection::AutoFill);
    const std::vector<Child> children{
        {"data-path", PathText(std::filesystem::path(DataPath(kernel)) / "afr-prd" / "")},
        {"GivenName", person.givenName},
        {"LastName", person.lastName},
        {"FileId", std::to_string(familyId)},
        {"ClientId", std::to_string(clientId)},
        {"MaxBufferSize", std::to_string(kDownloadBufferSize)},
        {"DocumentSize", std::to_string(documentSize)},
        {"MaxT5008", std::to_string(limit)},
        {"LastName", person.lastName},
        {"GivenName", person.givenName}};
    return Document(kernel, children);
}

bool ReadDownloadedDocumentFile(EditorKernel& kernel, int kind, std::string_view path, std::string& output,
                                std::size_t size) {
    const std::string unquoted = WithoutQuotes(path);
    if (size < kSmallestOutput)
        return false;
    output.clear();
    const std::filesystem::path file = ToPath(unquoted);
    if (!FileExists(file)) {
        output = "File does not exist";
        return false;
    }
    std::string contents;
    try {
        const std::optional<Bytes> bytes = ReadWholeFile(file);
        if (!bytes) {
            output = "Reading error";
            return false;
        }
        contents.assign(bytes->begin(), bytes->end());
    } catch (const std::bad_alloc&) {
        // A file far larger than any document must not end the program.
        output = "Memory error";
        return false;
    }

    const KernelGlobals& globals = kernel.globals();
    const auto row = std::ranges::find(kSections, kind, &SectionRow::kind);
    if (contents.size() + 1 > size && globals.returnType == ReturnType::T1 && row != std::end(kSections) &&
        globals.taxYear >= row->firstReducedYear) {
        std::vector<Child> children = Identification(kernel, DataPath(kernel), contents.size());
        children.emplace_back("source-data-path", std::string(path));
        children.emplace_back(row->limitElement, std::to_string(TransferSlipLimit(kernel, row->section)));
        int result = 0;
        if (kernel.host().transfer->XferT1_PrepareBuffer(row->name, globals.taxYear, globals.language,
                                                         contents, size, Document(kernel, children),
                                                         result) &&
            result == TransferLibrary::kSlipsSpilled && row->section == TransferSection::QuebecTaxData)
            kernel.messenger().prompts().ShowMessage(
                fmt::format(fmt::runtime(kRl18Spilled.in(globals.language)), kernel.host().currentClientId));
    }
    // A document cut short would be stored as if it were whole.
    std::optional<std::string> cleaned = Cleaned(contents, size - 1);
    if (!cleaned) {
        output = "buff too short";
        return false;
    }
    output = std::move(*cleaned);
    return true;
}

}  // namespace korvan
