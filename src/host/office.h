// Opening the office that the command line names, before there is any window.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/host.h"

namespace korvan {

class LocalPlatform;
struct CommandLine;

// Its text is one line for the terminal.
class OfficeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Set to the command line's return type, year and language. A missing or empty data folder is first given
// the sample office. Throws OfficeError.
std::unique_ptr<LocalPlatform> OpenOffice(const std::filesystem::path& dataFolder,
                                          const std::filesystem::path& systemFolder, const CommandLine& line);

// The language the office last ran in; English for a folder that holds no office, which stays as it is.
Language LanguageOfOffice(const std::filesystem::path& dataFolder);

// Among the clients of the platform's return type. Throws OfficeError.
ClientFileID_t FindClient(LocalPlatform& platform, int clientId);

}  // namespace korvan
