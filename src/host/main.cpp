// The korvan program.
#include <fmt/core.h>

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <csignal>

#include "host/batch_command.h"
#include "host/command_line.h"
#include "host/main_window.h"
#include "host/office.h"
#include "host/start_wait_window.h"
#include "platform/local/local_platform.h"
#include "views/bars/icons.h"
#include "views/qt_text.h"

namespace korvan {
namespace {

constexpr int kFailed = 1;
constexpr int kBadArguments = 2;

// Prints the reason on stderr and hands back the exit status, so that a caller can end with
// `return Fail(...)`.
int Fail(std::string_view reason, int status = kFailed) {
    PrintLine(stderr, fmt::format("korvan: {}", reason));
    return status;
}

std::filesystem::path SystemFolder() {
    // Found from the running executable, not from the working folder: /opt/korvan/bin/korvan gives
    // /opt/korvan/share/korvan. If the link cannot be read, the exception ends in main's handler.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "share" / "korvan";
}

std::filesystem::path DefaultDataFolder() {
    return QStringToPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) / "korvan";
}

// Without one Qt would abort.
bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Said in the window too, since a preparer who started the program from a menu sees no terminal.
int RefuseInWindow(const DamagedOfficeError& error) {
    QMessageBox box(QMessageBox::Critical, "Korvan", QString::fromStdString(AsSentence(error.what())),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);  // it quotes the office's files
    box.exec();
    return Fail(error.what());
}

int RunWindow(const CommandLine& line, char* program) {
    const std::filesystem::path dataFolder = line.dataFolder.value_or(DefaultDataFolder());
    if (!HasDisplay()) {
        // The office and the client are looked up even with no display, so a failure in either is
        // reported ahead of the missing display.
        const std::unique_ptr<LocalPlatform> platform = OpenOffice(dataFolder, SystemFolder(), line);
        if (line.client)
            FindClient(*platform, *line.client);
        return Fail("there is no display on which to open the window");
    }

    // Up before the office opens, so that a start that waits for another workstation can say so.
    int argumentCount = 1;
    // Qt keeps references to the count and to the argument array, so both must live as long as the
    // application. A count of 1 shows Qt the program's name alone and none of korvan's options.
    const QApplication application(argumentCount, &program);
    QApplication::setApplicationName("Korvan");
    QApplication::setApplicationVersion(KORVAN_VERSION);
    QApplication::setWindowIcon(EditorIcon());
    StartWaitWindow wait;
    std::unique_ptr<LocalPlatform> platform;
    try {
        // Only a damaged office is also told in a box; any other std::exception passes on to main
        // and is printed on stderr. The platform is declared before the window, which uses it and
        // so is destroyed first.
        platform = OpenOffice(dataFolder, SystemFolder(), line, &wait);
    } catch (const DamagedOfficeError& error) {
        return RefuseInWindow(error);
    }
    const std::optional<ClientFileID_t> client =
        line.client ? std::optional(FindClient(*platform, *line.client)) : std::nullopt;

    QSettings profile("korvan", "korvan");
    MainWindow window(*platform, profile);
    window.show();
    window.activateWindow();
    // The timer fires once exec() handles events, when the window is already shown. The lambda's
    // references stay valid because these locals last until exec() returns.
    if (client)
        QTimer::singleShot(0, &window, [&] { window.OpenClient(*client); });
    return QApplication::exec();
}

int RunBatch(const CommandLine& line) {
    const std::unique_ptr<LocalPlatform> platform =
        OpenOffice(line.dataFolder.value_or(DefaultDataFolder()), SystemFolder(), line);
    return RunBatchLine(*platform, line.batch);
}

}  // namespace
}  // namespace korvan

// The handler covers the whole body, so a std::exception from opening the office or from a batch
// ends as a message and status 1. Fail is qualified there because the using directive ends with
// the body.
int main(int argc, char** argv) try {
    using namespace korvan;
    // A write past the file-size limit is a full disk: it fails, and is told, rather than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const CommandLine line = ParseCommandLine(arguments);
    switch (line.action) {
    case CommandLine::Action::ShowHelp:
        fmt::print(
            "{}",
            Usage(line.language.value_or(LanguageOfOffice(line.dataFolder.value_or(DefaultDataFolder())))));
        return 0;
    case CommandLine::Action::ShowVersion: fmt::print("korvan {}\n", KORVAN_VERSION); return 0;
    // Status 2 tells a calling script that the arguments were refused, as against 1 for a failure
    // while running.
    case CommandLine::Action::Refuse: return Fail(line.refusal, kBadArguments);
    case CommandLine::Action::Run: return RunWindow(line, argv[0]);
    case CommandLine::Action::Batch: return RunBatch(line);
    }
} catch (const std::exception& error) {
    return korvan::Fail(error.what());
}
