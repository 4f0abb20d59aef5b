#include "views/exchange/sign_in_handoff.h"

#include <QCoreApplication>

#include "views/qt_text.h"

namespace korvan {
namespace {

constexpr int kClosingTime = 2000;  // milliseconds

}  // namespace

std::filesystem::path InstalledSignInProgram() {
    return QStringToPath(QCoreApplication::applicationDirPath()) / "korvan-signin";
}

WebViewTokenHandoff::WebViewTokenHandoff(QObject* parent, Outcome outcome, std::filesystem::path program)
    : QObject(parent), outcome_(std::move(outcome)), program_(std::move(program)) {
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setStandardInputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    connect(&process_, &QProcess::readyReadStandardOutput, this, [this] { ReadOutput(); });
    connect(&process_, &QProcess::finished, this, [this] { Ended(); });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Fail(Failure::NotStarted);
    });
}

WebViewTokenHandoff::~WebViewTokenHandoff() {
    Cancel();
}

void WebViewTokenHandoff::Start(const std::string& url) {
    Cancel();
    output_ = {};
    waiting_ = true;
    process_.start(PathToQString(program_), {ToQString(url)});
}

void WebViewTokenHandoff::Cancel() {
    waiting_ = false;
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(kClosingTime)) {
        process_.kill();
        process_.waitForFinished(kClosingTime);
    }
}

void WebViewTokenHandoff::ReadOutput() {
    const QByteArray bytes = process_.readAllStandardOutput();
    if (const auto token = output_.Take({bytes.constData(), static_cast<std::size_t>(bytes.size())}))
        SignedIn(*token);
}

void WebViewTokenHandoff::Ended() {
    ReadOutput();
    if (const auto token = output_.Finish())
        return SignedIn(*token);
    Fail(Failure::EndedWithoutToken);
}

void WebViewTokenHandoff::SignedIn(const std::string& token) {
    if (!waiting_)
        return;
    waiting_ = false;
    outcome_.signedIn(token);
}

void WebViewTokenHandoff::Fail(Failure failure) {
    if (!waiting_)
        return;
    waiting_ = false;
    outcome_.failed(failure);
}

}  // namespace korvan
