// Opens the sign-in window for a CRA service and waits, with the event loop running, for the token that it
// reports. The window is a program of its own beside the editor's, started without a shell and with the URL
// as its one argument; the token comes back over its standard output, never through anything that another
// program could read.
//
// The wait ends in one of three ways: the token, the window ending without one (or not starting at all),
// or Cancel. A window still open when the wait is cancelled, or when this object goes, is closed.
#pragma once

#include <QObject>
#include <QProcess>
#include <filesystem>
#include <functional>
#include <string>

#include "exchange/cra/sign_in_token.h"

namespace korvan {

// The sign-in program of this installation, beside the running one.
std::filesystem::path InstalledSignInProgram();

class WebViewTokenHandoff final : public QObject {
public:
    enum class Failure { NotStarted, EndedWithoutToken };

    struct Outcome {
        std::function<void(const std::string& token)> signedIn;
        std::function<void(Failure failure)> failed;
    };

    WebViewTokenHandoff(QObject* parent, Outcome outcome,
                        std::filesystem::path program = InstalledSignInProgram());
    ~WebViewTokenHandoff() override;

    // One outcome follows, unless the wait is cancelled first. A wait under way is cancelled.
    void Start(const std::string& url);
    void Cancel();
    bool isWaiting() const { return waiting_; }

private:
    void ReadOutput();
    void Ended();
    void SignedIn(const std::string& token);
    void Fail(Failure failure);

    Outcome outcome_;
    std::filesystem::path program_;
    QProcess process_;
    SignInOutput output_;
    bool waiting_ = false;
};

}  // namespace korvan
