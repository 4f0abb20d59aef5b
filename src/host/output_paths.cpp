#include "host/output_paths.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace korvan {
namespace fs = std::filesystem;
namespace {

// How each kind of output begins, which no file of the office does.
std::string_view FirstBytesOf(BatchOutput kind) {
    return kind == BatchOutput::Export ? "#START_ANONEXT" : "%PDF-";
}

// The names that the office keeps at the top of its data folder, made or to be made. A file's journal or
// draft is its name followed by a dash or a dot, and the templates are the program's "ZQ" files.
constexpr std::string_view kOfficeFolders[] = {"T1",     "T2",     "T3",       "T5013",   "diagnostics",
                                               "outbox", "review", "services", "updates", "vault"};
constexpr std::string_view kOfficeFiles[] = {"setup.dat", "office.lock", "korvan.log", "counters.db",
                                             "portal.db"};
constexpr std::string_view kProgramPrefix = "ZQ";

bool IsOfficeName(std::string_view name) {
    const auto isFileOrCompanion = [name](std::string_view file) {
        return name.starts_with(file) &&
               (name.size() == file.size() || name[file.size()] == '.' || name[file.size()] == '-');
    };
    return std::ranges::find(kOfficeFolders, name) != std::end(kOfficeFolders) ||
           std::ranges::any_of(kOfficeFiles, isFileOrCompanion) || name.starts_with(kProgramPrefix);
}

bool IsWithin(const fs::path& path, const fs::path& folder) {
    return std::ranges::mismatch(folder, path).in1 == folder.end();
}

bool IsEarlierOutput(const fs::path& file, BatchOutput kind) {
    const std::string_view expected = FirstBytesOf(kind);
    std::string first(expected.size(), '\0');
    std::ifstream in(file, std::ios::binary);
    return in.read(first.data(), static_cast<std::streamsize>(first.size())) && first == expected;
}

}  // namespace

std::optional<fs::path> OfficePathAt(const fs::path& file, BatchOutput kind, const fs::path& dataFolder,
                                     const fs::path& systemFolder) {
    const fs::path target = ResolvedPath(file);
    if (!systemFolder.empty() && IsWithin(target, ResolvedPath(systemFolder)))
        return target;
    const fs::path data = ResolvedPath(dataFolder);
    if (!IsWithin(target, data))
        return std::nullopt;
    // The data folder itself, or anything in one of its folders: each belongs to the office.
    if (target.parent_path() != data)
        return target;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(target, error);
    if (error && error != std::errc::no_such_file_or_directory)
        return target;
    if (IsOfficeName(target.filename().string()))
        return target;
    if (!fs::exists(status))
        return std::nullopt;
    return fs::is_regular_file(status) && IsEarlierOutput(target, kind) ? std::nullopt
                                                                        : std::optional(target);
}

}  // namespace korvan
