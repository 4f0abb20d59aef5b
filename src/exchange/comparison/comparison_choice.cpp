/*
 * Carries out the preparer's pick of a comparison mode. SwitchComparison stores the mode in the
 * kernel globals, lets the matching Choose method ask its questions, and passes the resulting
 * request to the loader. Those methods return nothing when cancelled or when there is nothing to
 * offer, and SwitchComparison then decides whether the earlier comparison stands or is cleared.
 * The choice is split between the globals, which hold mode, client and plan, and the request,
 * which holds a source number and path.
 */
#include "exchange/comparison/comparison_choice.h"

#include "exchange/comparison/comparison_loader.h"
#include "exchange/files/template_file.h"
#include "exchange/files/transfer_file.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "platform/family_file.h"
#include "platform/files.h"
#include "records/client/client_records.h"

namespace korvan {
namespace {

constexpr Phrase kDamagedWebData{
    "The stored web data is damaged and cannot be shown.",
    "Les données Web enregistrées sont endommagées et ne peuvent être affichées."};
constexpr Phrase kDamagedTemplate{"This template is damaged or incomplete.",
                                  "Ce modèle est endommagé ou incomplet."};

void Tell(const EditorKernel& kernel, const Phrase& text) {
    kernel.messenger().ShowMessageText(text.in(kernel.globals().language));
}

RhsMode ModeOf(OtherClientChoice::Year year) {
    switch (year) {
    case OtherClientChoice::Year::Previous: return RhsMode::OtherClientPreviousYear;
    case OtherClientChoice::Year::Next: return RhsMode::OtherClientNextYear;
    case OtherClientChoice::Year::This: break;
    }
    // This year leaves the switch and ends here, as would a value outside the enumeration.
    return RhsMode::OtherClient;
}

}  // namespace

bool ComparisonChoice::hasTemplates() const {
    const EditorKernel& kernel = records_.kernel();
    return !TemplateFile(kernel.host(), kernel.globals()).ListTemplates(1).empty();
}

bool ComparisonChoice::SwitchComparison(RhsMode mode) {
    // A reference into the globals, so a mode written by a Choose method or during the load is
    // seen here as well.
    RhsMode& current = records_.kernel().globals().rhsMode;
    const RhsMode before = current;
    current = mode == RhsMode::Unset ? RhsMode::None : mode;

    // Modes that need no question go to the loader with this empty request.
    std::optional<RhsRequest> request = RhsRequest{};
    if (mode == RhsMode::OtherClient)
        request = ChooseOtherClient();
    else if (mode == RhsMode::FirstTemplate)
        request = ChooseTemplate();
    else if (mode == RhsMode::TransferFile)
        request = ChooseTransferMember();

    if (!request) {
        // Nothing was chosen, so the comparison that stood beside the return still does.
        if (mode != RhsMode::TransferFile) {
            // Putting back the mode is enough: the methods that can end here write the client,
            // plan and template mode only after an answer.
            current = before;
            return false;
        }
        // What the list says must be what stands beside the return: no comparison at all.
        current = RhsMode::None;
        (void)loader_.LoadRhsData(RhsRequest{});
        return true;
    }
    request->interactive = true;
    const bool loaded = loader_.LoadRhsData(*request);
    // The test is on the mode that was asked for, because the current one may by now name a later
    // template.
    if (!loaded && mode == RhsMode::FirstTemplate)
        Tell(records_.kernel(), kDamagedTemplate);
    // A download that failed once the code was given brings back the comparison that stood before it.
    if (!loaded && mode == RhsMode::QuebecTaxData && current == RhsMode::QuebecTaxData) {
        // Unset is never put back as such; None takes its place, as it does on the way in.
        current = before == RhsMode::Unset ? RhsMode::None : before;
        (void)loader_.LoadRhsData(RhsRequest{});
    }
    return true;
}

std::optional<RhsRequest> ComparisonChoice::ChooseOtherClient() {
    KernelGlobals& globals = records_.kernel().globals();
    // The dialog opens on the client and plan in the globals. The year is not carried over and
    // starts at this year.
    const auto choice = dialogs_.AskOtherClient({globals.rhsClientId, globals.rhsPlan});
    if (!choice)
        return std::nullopt;
    globals.rhsMode = ModeOf(choice->year);
    globals.rhsClientId = choice->clientNumber;
    globals.rhsClientStamp = 0;  // whoever has the number now
    globals.rhsPlan = choice->plan;
    return RhsRequest{};
}

std::optional<RhsRequest> ComparisonChoice::ChooseTemplate() {
    EditorKernel& kernel = records_.kernel();
    const std::vector<TemplateEntry> templates =
        TemplateFile(kernel.host(), kernel.globals()).ListTemplates();
    std::vector<std::string> names;
    for (const TemplateEntry& entry : templates)
        names.push_back(entry.name);

    // With no templates the dialog is not opened, and the result is the same as a cancelled one.
    const auto line = names.empty() ? std::nullopt : dialogs_.ChooseLine(SourceList::Templates, names);
    if (!line)
        return std::nullopt;
    kernel.globals().rhsMode = static_cast<RhsMode>(static_cast<std::size_t>(RhsMode::FirstTemplate) + *line);
    return RhsRequest{.sourceNumber = templates.at(*line).clientId};
}

std::optional<RhsRequest> ComparisonChoice::ChooseTransferMember() {
    const EditorKernel& kernel = records_.kernel();
    const std::filesystem::path path =
        TransferFilePath(kernel.globals(), records_.family().GetFamilyHeadId());
    // Stored data is proposed when the family's file exists, a new fetch when it does not; the
    // preparer may still pick the other.
    const auto source =
        dialogs_.AskWebDataSource(FileExists(path) ? DataSource::Stored : DataSource::FetchAgain);
    if (!source)
        return std::nullopt;
    const bool fetched = source == DataSource::FetchAgain;
    if (fetched)
        kernel.host().application->Send({.id = WM_KWED_HOSTCOMMAND, .value = kFetchWebDataCommand});
    // Checked after the command has returned, and also for the stored choice, which can be picked
    // when there is no file.
    if (!FileExists(path)) {
        // The host has told why a fetch stored nothing.
        if (!fetched)
            kernel.messenger().ShowMessageText(kernel.messenger().LoadString(kNoWebDataString));
        return std::nullopt;
    }

    std::vector<std::string> names;
    for (const KeywordStream& member : TransferFileReader(path).ReadMembers())
        names.push_back(FormatTransferMemberName(member));
    // A file that is there but yields no members is reported as damaged, rather than shown as an
    // empty list.
    if (names.empty()) {
        Tell(kernel, kDamagedWebData);
        return std::nullopt;
    }
    const auto line = dialogs_.ChooseLine(SourceList::TransferMembers, names);
    if (!line)
        return std::nullopt;
    // Members are numbered from 1 in the request, while lines count from 0: the first line gives
    // source number 1.
    return RhsRequest{.sourceNumber = static_cast<int>(*line) + 1, .transferPath = path};
}

}  // namespace korvan
