// The dialogs of the imports from another client's return, and of the adjustment.
#pragma once

#include "exchange/import/linked_imports.h"
#include "views/dialogs/dialog.h"

class QLineEdit;

namespace korvan {

class CRelatedPartyDlg final : public Dialog {
public:
    CRelatedPartyDlg(const DialogContext& context, LinkedTable table, std::string_view preset,
                     LinkedImportDialogs::NumberCheck accepts);

    std::string clientNumber() const;
    void accept() override;

private:
    QLineEdit* number_;
    LinkedImportDialogs::NumberCheck accepts_;
};

class CRPConfirmDlg final : public Dialog {
public:
    CRPConfirmDlg(const DialogContext& context, LinkedTable table, const LinkedClientSummary& summary);
};

class CT1AdjustDlg final : public Dialog {
public:
    CT1AdjustDlg(const DialogContext& context, ReturnType type, std::string_view explanation);
};

}  // namespace korvan
