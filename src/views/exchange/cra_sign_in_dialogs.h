// The dialogs in which the preparer confirms whom a CRA request is for, and signs in to the service.
//
// OK asks the host for a ticket and then for the sign-in address, and opens the sign-in window. The
// dialog stays open, with OK disabled, until the window reports the token (the dialog then closes with
// OK) or ends without one, or the preparer cancels; a failure says what happened and enables OK again.
// The token is a secret: it leaves the dialog only through token().
#pragma once

#include <memory>

#include "exchange/cra/cra_client_rows.h"
#include "exchange/cra/cra_service.h"
#include "views/dialogs/dialog.h"
#include "views/exchange/sign_in_handoff.h"

class QCheckBox;

namespace korvan {

class CColourEdit;

// What OK needs: the service, the texts it may show, and the sign-in window to open.
struct CraSignInSetup {
    GovernmentServices* services = nullptr;  // none: every request fails
    CraServiceIdentity identity;
    std::string shortNumberWarning;  // string 909
    std::string uncertifiedKey;      // string 1564
    std::filesystem::path signInProgram = InstalledSignInProgram();
};

// OK of the three dialogs: the ticket, the address, the sign-in.
class CraSignIn {
public:
    CraSignIn(Dialog& dialog, QPushButton& ok, CraSignInSetup setup);

    // Either the dialog closes with the token, or a message says what failed and OK is enabled again.
    void Begin(const std::string& identifiers, bool refusesUncertifiedKey);
    void Cancel() { handoff_.Cancel(); }
    bool isWaiting() const { return handoff_.isWaiting(); }
    // The sign-in window was opened at least once.
    bool begun() const { return begun_; }
    const std::string& token() const { return token_; }
    // False when the preparer chose Cancel.
    bool ConfirmShortNumber();

private:
    void Fail(const QString& text);

    Dialog& dialog_;
    QPushButton& ok_;
    CraSignInSetup setup_;
    WebViewTokenHandoff handoff_;
    std::string token_;
    bool begun_ = false;
};

// The notices of assessment of individuals, and their tax data ("auto-fill").
class CraIndividualsDlg : public Dialog {
public:
    const CraClientRows& rows() const { return rows_; }
    const std::string& token() const { return signIn_.token(); }
    bool signInBegun() const { return signIn_.begun(); }
    void accept() override;
    void reject() override;

protected:
    struct Texts {
        Phrase title;
        Phrase notice;
        int helpTopic;
    };
    CraIndividualsDlg(const DialogContext& context, const Texts& texts, CraClientRows rows,
                      CraSignInSetup setup, bool taxData);

private:
    void AddRows();
    void Checked();

    CraClientRows rows_;
    bool taxData_;
    QPushButton* ok_;
    CraSignIn signIn_;
    std::vector<QCheckBox*> checks_;
};

class CCraNOADlg final : public CraIndividualsDlg {
public:
    static constexpr int kHelpTopic = 2122;
    CCraNOADlg(const DialogContext& context, CraClientRows rows, CraSignInSetup setup);
};

class CRHSCraDataDlg final : public CraIndividualsDlg {
public:
    static constexpr int kHelpTopic = 2099;
    static constexpr int kRepresentClientLink = 33;
    CRHSCraDataDlg(const DialogContext& context, CraClientRows rows, CraSignInSetup setup);
};

// A corporation's data, or its notice of assessment.
class CRHSCraDataT2Dlg final : public Dialog {
public:
    CRHSCraDataT2Dlg(const DialogContext& context, CraCorporationKind kind, const CraCorporation& corporation,
                     CraSignInSetup setup);

    const std::string& businessNumber() const { return corporation_.businessNumber; }
    const std::string& token() const { return signIn_.token(); }
    bool signInBegun() const { return signIn_.begun(); }
    void accept() override;
    void reject() override;

private:
    CraCorporation corporation_;
    QPushButton* ok_;
    CraSignIn signIn_;
};

}  // namespace korvan
