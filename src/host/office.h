// Opening the office that the command line names, before there is any window.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/host.h"
#include "records/client/client_messages.h"

namespace korvan {

class LocalPlatform;
struct CommandLine;

// Its text is one line for the terminal.
class OfficeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file of the office that a fault has emptied, cut or garbled, and that is left as it is. The text says
// which file and what to do, in the office's language.
class DamagedOfficeError : public OfficeError {
public:
    using OfficeError::OfficeError;
};

// Shows the preparer, while a start waits for the change that another workstation is making to the
// office's clients, what it waits for, in the office's language.
class StartWaitNotice {
public:
    // Again at each look while the wait lasts, so that the notice can be kept on the screen.
    virtual void Show(const std::string& text) = 0;
    virtual void Hide() = 0;

protected:
    ~StartWaitNotice() = default;
};

// Set to the command line's return type, year and language. A missing or empty data folder is first given
// the sample office. Throws OfficeError, and DamagedOfficeError for a setup file that is shorter than a
// setup or a client database of that type that is damaged. The notice, if any, is shown while the start
// waits for another workstation's change.
std::unique_ptr<LocalPlatform> OpenOffice(const std::filesystem::path& dataFolder,
                                          const std::filesystem::path& systemFolder, const CommandLine& line,
                                          StartWaitNotice* notice = nullptr);

// The language the office last ran in; English for a folder that holds no office, which stays as it is.
Language LanguageOfOffice(const std::filesystem::path& dataFolder);

// What is wrong with the client database of the platform's return type, in a line for the terminal;
// nothing when it is sound.
std::optional<std::string> ClientDatabaseDamage(LocalPlatform& platform, Language language);

// Settles the changes that other workstations left unfinished, and says what keeps them from being
// finished: a damaged record or folder of them, or a workstation that keeps the change lock; nothing when
// they were settled.
std::optional<std::string> UnfinishedChangesDamage(LocalPlatform& platform, Language language);

// Among the clients of the platform's return type. Throws OfficeError.
ClientFileID_t FindClient(LocalPlatform& platform, int clientId);

}  // namespace korvan
