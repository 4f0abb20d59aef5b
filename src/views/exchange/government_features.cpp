#include "views/exchange/government_features.h"

#include "editor/document/ckw_doc.h"
#include "platform/flat.h"
#include "views/dialogs/file_window.h"
#include "views/exchange/comparison_dialogs.h"
#include "views/exchange/cra_sign_in_dialogs.h"
#include "views/exchange/progress_window.h"

namespace korvan {
namespace {

constexpr int kShortNumberString = 909;
constexpr int kUncertifiedString = 1564;

constexpr Phrase kSignInCancelled{"The CRA sign-in was cancelled: nothing was downloaded.",
                                  "La connexion à l'ARC a été annulée : rien n'a été téléchargé."};

}  // namespace

GovernmentFeatures::GovernmentFeatures(CCkwDoc& doc, const DialogContext& context, ComparisonLoader& loader)
    : doc_(doc),
      context_(context),
      loader_(loader),
      exchanges_(doc.kernel(), *this),
      quebec_(doc.records(), *this),
      cra_(doc.records(), exchanges_, *this) {
    loader_.RegisterSource(RhsMode::QuebecTaxData, &quebec_);
    loader_.RegisterSource(RhsMode::CraTaxData, &cra_);
}

GovernmentFeatures::~GovernmentFeatures() {
    loader_.RegisterSource(RhsMode::QuebecTaxData, nullptr);
    loader_.RegisterSource(RhsMode::CraTaxData, nullptr);
}

CraSignInSetup GovernmentFeatures::SignInSetup(CraServiceKind kind) const {
    const EditorKernel& kernel = doc_.kernel();
    return {kernel.host().services, IdentifyCraService(kernel, kind),
            kernel.messenger().LoadString(kShortNumberString),
            kernel.messenger().LoadString(kUncertifiedString)};
}

std::optional<CraIndividualsChoice> GovernmentFeatures::ChooseIndividuals(CraService service, int clientId,
                                                                          std::span<const int> clientIds) {
    const bool taxData = service == CraService::TaxData;
    CraClientRows rows(taxData);
    if (clientIds.empty())
        rows.FillFromFamily(doc_.records().family(), clientId);
    else
        rows.FillFromClientList(doc_.kernel().host().flat->database(), clientIds,
                                doc_.kernel().globals().taxYear);

    const auto choice = [this](const CraIndividualsDlg& dialog) -> std::optional<CraIndividualsChoice> {
        if (dialog.result() != QDialog::Accepted || dialog.token().empty()) {
            SayIfSignInCancelled(dialog.signInBegun());
            return std::nullopt;
        }
        return CraIndividualsChoice{dialog.rows().CheckedClientIds(), dialog.rows().CheckedSins(),
                                    dialog.token()};
    };
    if (taxData) {
        CRHSCraDataDlg dialog(context_, std::move(rows), SignInSetup(CraServiceKind::TaxData));
        dialog.Run();
        return choice(dialog);
    }
    CCraNOADlg dialog(context_, std::move(rows), SignInSetup(CraServiceKind::Notices));
    dialog.Run();
    return choice(dialog);
}

std::optional<CraCorporationChoice> GovernmentFeatures::ChooseCorporation(CraCorporationKind kind,
                                                                          int clientId) {
    const EditorKernel& kernel = doc_.kernel();
    const CraCorporation corporation =
        LoadCorporation(*kernel.host().flat, clientId, kernel.globals().taxYear).value_or(CraCorporation{});
    CRHSCraDataT2Dlg dialog(context_, kind, corporation, SignInSetup(CraServiceKind::Corporation));
    if (dialog.Run() != QDialog::Accepted || dialog.token().empty()) {
        SayIfSignInCancelled(dialog.signInBegun());
        return std::nullopt;
    }
    return CraCorporationChoice{dialog.businessNumber(), dialog.token()};
}

// Whoever gave up before signing in sees that nothing came of it; whoever gave up earlier knows.
void GovernmentFeatures::SayIfSignInCancelled(bool begun) const {
    if (HostApplication* host = doc_.kernel().host().application; host && begun)
        host->SetStatusText(kSignInCancelled.in(context_.language));
}

CBatchProgressDlg& GovernmentFeatures::OpenProgressWindow() {
    // No exchange runs while another opens a window, so one that the preparer has closed is done with.
    std::erase_if(progress_,
                  [](const std::unique_ptr<ProgressWindow>& window) { return !window->isVisible(); });
    ProgressWindow& window =
        *progress_.emplace_back(std::make_unique<ProgressWindow>(nullptr, context_.language));
    // The log stays open when the exchange is done, so it takes the keys: Enter or Esc closes it.
    window.show();
    window.raise();
    window.activateWindow();
    return window;
}

std::optional<DataSource> GovernmentFeatures::AskQuebecSource(DataSource preset) {
    CRHSMrqDownloadOrPreviousDlg dialog(context_, preset);
    return dialog.Run() == QDialog::Accepted ? std::optional(dialog.source()) : std::nullopt;
}

std::optional<DataSource> GovernmentFeatures::AskCraSource(ReturnType type, DataSource preset) {
    CRHSCraDownloadOrPreviousDlg dialog(context_, type, preset);
    return dialog.Run() == QDialog::Accepted ? std::optional(dialog.source()) : std::nullopt;
}

std::optional<QuebecAccess> GovernmentFeatures::AskQuebecAccess(const QuebecAccess& preset) {
    CRHSMrqDataDlg dialog(context_, preset.sin, preset.accessCode,
                          doc_.kernel().messenger().LoadString(kShortNumberString));
    if (dialog.Run() != QDialog::Accepted)
        return std::nullopt;
    return QuebecAccess{dialog.sin(), dialog.accessCode()};
}

std::optional<std::filesystem::path> GovernmentFeatures::ChooseDownloadedDocument() {
    const QString name = AskForFile(
        context_, {.filters = ToQString(
                       {"Documents (*.xml);;All files (*)", "Documents (*.xml);;Tous les fichiers (*)"},
                       context_.language)});
    return name.isEmpty() ? std::nullopt : std::optional(QStringToPath(name));
}

}  // namespace korvan
