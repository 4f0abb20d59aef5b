// The government services of one document: the CRA exchanges with their dialogs and progress windows, the
// tax data of comparison modes 18 (Revenu Québec) and 19 (CRA), and the exchanges over the clients that
// the host has marked.
#pragma once

#include <memory>
#include <vector>

#include "editor/document/document_features.h"
#include "exchange/comparison/download_dialogs.h"
#include "exchange/cra/cra_comparison.h"
#include "exchange/cra/cra_dialogs.h"
#include "exchange/cra/cra_exchanges.h"
#include "exchange/cra/cra_service.h"
#include "exchange/quebec/quebec_download.h"
#include "views/dialogs/dialog.h"

namespace korvan {

class CCkwDoc;
class ComparisonLoader;
class ProgressWindow;
struct CraSignInSetup;

class GovernmentFeatures final : public MarkedClientExchanges,
                                 private CraServiceDialogs,
                                 private DownloadDialogs {
public:
    // The document has started. All three outlive this; the download modes are registered with the loader
    // while it lives.
    GovernmentFeatures(CCkwDoc& doc, const DialogContext& context, ComparisonLoader& loader);
    ~GovernmentFeatures() override;
    GovernmentFeatures(const GovernmentFeatures&) = delete;
    GovernmentFeatures& operator=(const GovernmentFeatures&) = delete;

    bool GetMarkedNOA(std::span<const int> clientIds) override { return exchanges_.GetMarkedNOA(clientIds); }
    bool GetMarkedTDDData(std::span<const int> clientIds) override {
        return exchanges_.GetMarkedTDDData(clientIds);
    }

private:
    std::optional<CraIndividualsChoice> ChooseIndividuals(CraService service, int clientId,
                                                          std::span<const int> clientIds) override;
    std::optional<CraCorporationChoice> ChooseCorporation(CraCorporationKind kind, int clientId) override;
    CBatchProgressDlg& OpenProgressWindow() override;

    std::optional<DataSource> AskQuebecSource(DataSource preset) override;
    std::optional<DataSource> AskCraSource(ReturnType type, DataSource preset) override;
    std::optional<QuebecAccess> AskQuebecAccess(const QuebecAccess& preset) override;
    std::optional<std::filesystem::path> ChooseDownloadedDocument() override;

    CraSignInSetup SignInSetup(CraServiceKind kind) const;
    void SayIfSignInCancelled(bool begun) const;

    CCkwDoc& doc_;
    const DialogContext& context_;
    ComparisonLoader& loader_;
    CraExchanges exchanges_;
    QuebecTaxDataSource quebec_;
    CraTaxDataSource cra_;
    std::vector<std::unique_ptr<ProgressWindow>> progress_;
};

}  // namespace korvan
