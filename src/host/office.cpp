#include "host/office.h"

#include <fmt/format.h>
#include <unistd.h>

#include "host/command_line.h"
#include "host/office_setup.h"
#include "host/sample_office.h"
#include "platform/files.h"
#include "platform/local/local_platform.h"
#include "platform/local/local_setup.h"
#include "platform/local/super_journals.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;

// The sample is made here and moved up when it is whole, so an interrupted first start leaves no half office.
constexpr std::string_view kUnfinishedSample = ".unfinished-sample";

[[noreturn]] void RefuseFolder(const fs::path& folder, std::string_view reason) {
    throw OfficeError(fmt::format("cannot use the data folder {}: {}", folder.string(), reason));
}

void EnsureUsable(const fs::path& folder) {
    if (std::error_code error; fs::exists(folder, error) && !fs::is_directory(folder, error))
        RefuseFolder(folder, "it is not a folder");
    if (!CreateFolders(folder))
        RefuseFolder(folder, "it cannot be created");
    if (access(folder.c_str(), R_OK | W_OK | X_OK) != 0)
        RefuseFolder(folder, std::generic_category().message(errno));
}

void FurnishIfEmpty(const fs::path& folder, const fs::path& systemFolder) try {
    // Two first starts at once take turns.
    OpenFile turn(folder / "office.lock");
    if (!turn.Lock(OpenFile::Wait::Yes))
        RefuseFolder(folder, "no file can be locked there");
    const fs::path unfinished = folder / kUnfinishedSample;
    fs::remove_all(unfinished);
    if (std::distance(fs::directory_iterator(folder), fs::directory_iterator()) > 1)
        return;

    MakeSampleOffice(unfinished, systemFolder);
    for (const fs::path& made : std::vector<fs::path>(fs::directory_iterator(unfinished), {}))
        fs::rename(made, folder / made.filename());
    fs::remove(unfinished);
} catch (const fs::filesystem_error& error) {
    RefuseFolder(folder, error.code().message());
}

// A commit over a family file and the client list that was cut short can leave a super-journal in the
// year's folder.
void RemoveStaleJournals(const fs::path& folder) {
    for (const ReturnType type : kReturnTypes) {
        std::error_code error;
        for (fs::directory_iterator year(DataLayout{folder, type}.typeFolder(), error), end;
             !error && year != end; year.increment(error))
            if (year->is_directory(error))
                sql::RemoveStaleSuperJournals(year->path());
    }
}

}  // namespace

std::unique_ptr<LocalPlatform> OpenOffice(const fs::path& dataFolder, const fs::path& systemFolder,
                                          const CommandLine& line) {
    if (std::error_code error; !fs::is_directory(systemFolder, error))
        throw OfficeError(fmt::format("the system files are missing from {}", systemFolder.string()));
    EnsureUsable(dataFolder);
    FurnishIfEmpty(dataFolder, systemFolder);
    RemoveStaleJournals(dataFolder);

    auto platform = std::make_unique<LocalPlatform>(PlatformOptions{dataFolder, systemFolder});
    const LocalSetup& setup = platform->setup;
    if (setup.taxYear() == 0 || !platform->SetReturnType(line.type.value_or(setup.returnType())) ||
        !platform->SetTaxYear(line.year.value_or(setup.taxYear())) ||
        !platform->SetLanguage(line.language.value_or(setup.language())))
        RefuseFolder(dataFolder, "its setup file cannot be read and written");
    return platform;
}

Language LanguageOfOffice(const fs::path& dataFolder) {
    const fs::path file = dataFolder / "setup.dat";
    if (std::error_code error; !fs::is_regular_file(file, error))
        return Language::English;
    const Faults none;
    return LocalSetup(file, none).language();
}

ClientFileID_t FindClient(LocalPlatform& platform, int clientId) {
    const std::optional<int> family = platform.flat.database().GetFileId(clientId);
    if (!family)
        throw OfficeError(
            fmt::format("there is no T{} client {}", FormNumber(platform.returnType()), clientId));
    return {*family, clientId};
}

}  // namespace korvan
