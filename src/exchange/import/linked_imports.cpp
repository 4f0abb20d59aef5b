/*
 * Copies data about another client into one occurrence of a table in the open return. A row of
 * kImports says which control file, XML section and keywords belong to the table. The preparer
 * types a client number, that client is exported to an XML tree, a summary is confirmed, and the
 * section's elements are then imported one after another. Adjustments are handed to FillAdjustment
 * instead. Both paths finish in ReturnTo, also when the preparer cancels or a step gives nothing.
 */
#include "exchange/import/linked_imports.h"

#include <fmt/format.h>

#include "editor/document/ckw_doc.h"
#include "exchange/import/adjustment_import.h"
#include "exchange/import/client_export.h"
#include "kernel/setup/client_visibility.h"
#include "kernel/store/tax_return.h"
#include "kernel/text/numbers.h"
#include "kernel/text/strings.h"
#include "platform/files.h"
#include "platform/flat.h"
#include "platform/utility.h"

namespace korvan {
namespace {

constexpr int kUnknownClientString = 2590;
constexpr int kNotCalculatedString = 2591;

constexpr std::size_t kLongestName = 60;
constexpr std::size_t kLongestDate = 11;
constexpr std::size_t kDateLength = 10;

// Element names are looked up in the exported section of the other client; the keyword numbers
// belong to the open return.
struct LinkedImport {
    std::string_view controlLetters;
    std::string_view root;
    std::string_view diagnosticCopy;
    std::string_view section;
    std::string_view nameElement;
    std::string_view dateElement;
    std::string_view clientElement;
    int numberKeyword;
    int nameKeyword;
    int dateKeyword;
    // Its address in the chosen occurrence is the anchor that the first imported value starts
    // from.
    int anchorKeyword;
};

// In the order of LinkedTable.
constexpr LinkedImport kImports[] = {
    {"RP", "KORVAN_RELATED_PARTY", "relatedparty.xml", "RELATEDPARTY", "FIRSTNAME.R", "BIRTH-DATE.R",
     "KORVAN-CLIENTNUM", 15353, 12509, 12410, 12508},
    {"RC", "KORVAN_RC65", "RC65.xml", "RC65", "SP-FIRSTNAME", "SP-BIRTHDATE", "KORVAN-CLIENTNUM", 15353,
     12509, 12410, 16564},
    {"OD", "KORVAN_OTHER-DEPENDANT", "OTHER-DEPENDAN.xml", "OTHER-DEPENDANT", "FIRSTNAME.OD", "BIRTHDATE.OD",
     "KORVAN-CLIENTNUM.OD", 15353, 16730, 16732, 16727},
    {"AN", "KORVAN_DISABCERTIFICATE", "DISABCERTIFICATE.xml", "DISABCERTIFICATE", "GIVER-FIRSTNAME",
     "GIVER-BIRTHDATE", "KORVAN-CLIENTNUM.AN", 15353, 16748, 16750, 15611},
    {"RP", "KORVAN_RELATED_PARTY", "relatedparty.xml", "RELATEDPARTY", "NAME.RE", "YEAREND.PA",
     "KORVAN-CLIENTNUM", 28052, 22880, 22810, 25100},
};

// A number without a family file, one without a member and one hidden from the user all get the
// same message, so the answer doesn't reveal that a hidden client exists. A visible client without
// calculated results is accepted only if the preparer agrees.
bool AcceptsClientNumber(const EditorKernel& kernel, int clientId) {
    FlatLibrary& flat = *kernel.host().flat;
    const std::optional<int> familyId = flat.database().GetFileId(clientId);
    const auto family = familyId ? flat.OpenFamFile(*familyId, kernel.globals().taxYear) : nullptr;
    const CFamMemAllData* member = family ? family->GetMemberById(clientId) : nullptr;

    const Messenger& messenger = kernel.messenger();
    if (!member || !IsClientIdVisibleToUser(kernel.host(), kernel.settings(), clientId) ||
        !IsClientVisibleToUser(kernel.settings(), member->identity().officeCode,
                               member->identity().restricted)) {
        messenger.ShowMessageText(messenger.LoadString(kUnknownClientString, {clientId}));
        return false;
    }
    return member->AccessRec(rec::CalcResults) ||
           messenger.prompts().AskOkCancel(messenger.LoadString(kNotCalculatedString, {clientId}));
}

// With several values the last one wins; with none the text is empty.
std::string LastText(const Values& values) {
    std::string text;
    for (const KwDataItem& item : values)
        text = item.value;
    return text;
}

LinkedClientSummary Summarise(const TaxReturn& taxReturn, const LinkedImport& import,
                              const FM_XMLNode& section, int occurrence) {
    const auto shown = [&](std::string_view element, std::size_t longest) {
        return std::string(TrimTrailingBlanks(section.textOf(element).substr(0, longest)));
    };
    const std::string client = shown(import.clientElement, kLongestName);
    const std::string currentDate = LastText(taxReturn.values(import.dateKeyword).in(occurrence));
    // The client text loses its first word if it has a blank: "1234 Smith John" is shown as "Smith
    // John", while "1234" alone stays. A current date shorter than ten characters, such as "2024",
    // is shown as empty.
    return {.client = Contains(client, " ") ? std::string(SkipFirstWord(client)) : client,
            .sourceName = shown(import.nameElement, kLongestName),
            .sourceDate = shown(import.dateElement, kLongestDate),
            .currentName = LastText(taxReturn.values(import.nameKeyword).in(occurrence)),
            .currentDate = currentDate.size() >= kDateLength ? currentDate : ""};
}

void FillFromLinkedClient(EditorKernel& kernel, LinkedImportDialogs& dialogs, LinkedTable table,
                          int occurrence, std::string_view presetNumber) {
    // The enum value is the index, so a new LinkedTable entry needs its row at the same place in
    // kImports.
    const LinkedImport& import = kImports[static_cast<int>(table)];
    const int taxYear = kernel.globals().taxYear;
    const std::filesystem::path controlFile =
        ControlFilePath(kernel, import.controlLetters,
                        kernel.host().utility->GetProgramYear(taxYear, kernel.globals().returnType));
    // Checked before the dialog opens, so that nobody types a number for an import that can't run.
    if (!FileExists(controlFile))
        return kernel.messenger().ShowMessageText(
            fmt::format("ERROR: missing Korvan system file {}\n", PathText(controlFile.filename())));

    const std::optional<std::string> typed = dialogs.AskClientNumber(
        table, presetNumber,
        [&](std::string_view text) { return AcceptsClientNumber(kernel, TextToInt(text)); });
    // A cancelled dialog gives no number, and the control file is then not loaded at all.
    const std::optional<FM_XMLNode> control = typed ? LoadControlFile(kernel, controlFile) : std::nullopt;
    if (!control)
        return;
    const auto tree =
        ExportClient(kernel, *control, {TextToInt(*typed), taxYear, import.root, import.diagnosticCopy});
    const FM_XMLNode* section = tree ? tree->find({"CLIENTS", "CLIENT", import.section}) : nullptr;
    if (!section)
        return;

    LinkedClientSummary summary = Summarise(kernel.taxReturn(), import, *section, occurrence);
    summary.typedNumber = *typed;
    if (!dialogs.ConfirmLinkedClient(table, summary))
        return;
    tagKwDataIdx_s anchor = kernel.taxReturn().address(import.anchorKeyword, occurrence);
    // The same anchor passes through all calls, so the order of the elements matters. An element's
    // KW attribute takes precedence over its tag as the specifier. Only a refusal ends the loop:
    // an unusable element is passed over, and values stored before a refusal stay.
    for (const FM_XMLNode& element : section->children)
        if (ImportSpecifiedValue(kernel, anchor, element.attribute("KW").value_or(element.tag),
                                 element.text) == ImportResult::Refused)
            return;
}

}  // namespace

void LinkedClientImports::Import(LinkedTable table, int occurrence) {
    const LinkedImport& import = kImports[static_cast<int>(table)];
    const TaxReturn& taxReturn = doc_.taxReturn();
    const KwDataItem* number = taxReturn.values(import.numberKeyword).in(occurrence).filled().first();
    const std::string preset(number ? FirstWord(number->value) : "");
    // Preset and selection are copies made before the import, which may replace the item that
    // `number` points to.
    tagKwDataIdx_s selection =
        number ? number->address() : taxReturn.address(import.numberKeyword, occurrence);
    // A table without a number of its own keeps the selection where the import was asked for.
    const KeywordDictionary& dictionary = taxReturn.dictionary();
    if (const tagKwDataIdx_s trigger = doc_.GetActiveKwDataIdx();
        dictionary[trigger.kwIndex].groupId != dictionary[selection.kwIndex].groupId)
        selection = trigger;

    FillFromLinkedClient(doc_.kernel(), dialogs_, table, occurrence, preset);
    ReturnTo(selection);
}

void LinkedClientImports::ImportT1Adjustment(int occurrence, int mode) {
    // Every mode other than 2 is treated as federal.
    const Adjustment adjustment = mode == 2 ? Adjustment::Quebec : Adjustment::Federal;
    FillAdjustment(doc_.kernel(), dialogs_, adjustment, occurrence);
    // The comparison is reloaded after the adjustment has run and before the selection moves.
    if (ComparisonData* comparison = doc_.records().hooks.comparison)
        comparison->LoadRhsData();
    ReturnTo(doc_.taxReturn().address(adjustment == Adjustment::Quebec ? 15616 : 15615, occurrence));
}

void LinkedClientImports::ReturnTo(const tagKwDataIdx_s& position) {
    // Update has to come first, because the row number looked up next must be that of the rebuilt
    // rows.
    doc_.Update(true, false);
    doc_.ChangeSelectionToKwNo(doc_.KwDataIdxToKwNo(position, RowSearch::Backward), 2);
}

}  // namespace korvan
