/*
 * Turns one client's return into a tree of fields, as a control file prescribes, and brings single
 * values back the other way. A caller builds the control file's path, loads it, may alter the
 * tree, and passes it on with a request. Loading and exporting show their own message on failure
 * and return nothing, so the caller can simply stop.
 */
#include "exchange/import/client_export.h"

#include <fmt/format.h>

#include "kernel/catalogue/keyword_dictionary.h"
#include "kernel/setup/editor_kernel.h"
#include "platform/files.h"
#include "platform/utility.h"

namespace korvan {
namespace {

constexpr int kUnreadableError = 1;
constexpr int kNoProgramError = 2;

constexpr Phrase kExportFailed{"The return of client %d could not be read.",
                               "La déclaration du client %d n'a pas pu être lue."};

// It holds a client's data, so only its owner may enter the folder.
void WriteDiagnosticCopy(const EditorHostContext_t& host, const FM_XMLNode& tree, std::string_view name) {
    const std::filesystem::path folder = host.dataRoot / "diagnostics";
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    // Set on every call, so a folder that already existed is restricted too. If this fails, no
    // copy is written; a failed write is ignored, because the copy must not hinder the export.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    if (!error)
        std::ignore = WriteWholeFile(folder / name, AsBytes(host.keywordExport->Serialize(tree)));
}

}  // namespace

// The year is cut to two digits with a leading zero: type 1, letters "AD" and 2005 give
// "ZQ1WAD05.XML".
std::filesystem::path ControlFilePath(const EditorKernel& kernel, std::string_view letters, int year) {
    const KernelGlobals& globals = kernel.globals();
    return globals.systemFolder /
           fmt::format("ZQ{}W{}{:02}.XML", static_cast<int>(globals.returnType), letters, year % 100);
}

std::optional<FM_XMLNode> LoadControlFile(const EditorKernel& kernel, const std::filesystem::path& path) {
    std::optional<FM_XMLNode> control = kernel.host().keywordExport->LoadFromFile(path);
    if (!control)
        kernel.messenger().ShowMessageText(
            fmt::format("Problem loading control file {}  error ={}\n", PathText(path), kUnreadableError));
    return control;
}

std::optional<FM_XMLNode> ExportClient(const EditorKernel& kernel, const FM_XMLNode& control,
                                       const ExportRequest& request) {
    const EditorHostContext_t& host = kernel.host();
    // A program year of 0 means that no program covers this tax year, so the export is not
    // attempted.
    if (host.utility->GetProgramYear(request.taxYear, kernel.globals().returnType) == 0) {
        kernel.messenger().ShowMessageText(
            fmt::format("CExportKwXML->Init failed error ={}\n", kNoProgramError));
        return std::nullopt;
    }

    FM_XMLNode root{std::string(request.rootName)};
    // The export takes a list of clients; the request's single id is passed as a list of one.
    const bool exported = host.keywordExport->Export(root, control, request.taxYear, {&request.clientId, 1});
    // Written before the result is looked at, so that a failed export also leaves its tree for
    // diagnosis.
    if (kernel.settings().isDiagnostic())
        WriteDiagnosticCopy(host, root, request.diagnosticName);
    if (exported)
        return root;
    kernel.messenger().ShowMessageText(
        FillText(kExportFailed.in(kernel.globals().language), {request.clientId}));
    return std::nullopt;
}

// The specifier is first translated from its external form by means of the dictionary's keyword
// list. One that cannot be translated is Unusable, and the import is then not called.
ImportResult ImportSpecifiedValue(EditorKernel& kernel, tagKwDataIdx_s& anchor, std::string_view specifier,
                                  std::string_view value) {
    const auto qualified = kernel.host().keywordExport->ConvertExternalKeywordSpecifierStringToInternal(
        kernel.dictionary().keywordList(), specifier);
    return qualified ? ImportKeywordValue(kernel, anchor, *qualified, value) : ImportResult::Unusable;
}

}  // namespace korvan
