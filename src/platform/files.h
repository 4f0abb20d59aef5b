// Where the editor's texts meet the file system. A path typed or stored as text may use either
// slash, because client records travel between machines.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/types.h"

namespace korvan {

// The office shares its files through a group; nobody else may read them.
inline constexpr std::filesystem::perms kOfficeFilePermissions{0660};

std::filesystem::path ToPath(std::string_view text);
std::string PathText(const std::filesystem::path& path);

// A path text that is not absolute lies under `root`. The setup's data folder holds only 63
// characters, so it is normally relative to the context's data root.
std::filesystem::path ResolvePath(const std::filesystem::path& root, std::string_view text);

// True with a slash of either kind or a drive letter.
bool HasFolder(std::string_view text);

// The four parts, joined, give the text back: "C:", "\tax\", "slip", ".pdf".
struct PathParts {
    std::string drive;
    std::string folder;
    std::string name;
    std::string extension;
};
PathParts SplitPath(std::string_view text);

// None of these throws. A folder is not a file.
bool FileExists(const std::filesystem::path& path);
std::optional<std::uintmax_t> FileSize(const std::filesystem::path& path);
bool RemoveFile(const std::filesystem::path& path);
std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path);

// Creates the folder and its missing parents, closed to users outside the owner's group.
[[nodiscard]] bool CreateFolders(const std::filesystem::path& folder);

// Replaces the file in one step, so that no reader sees half of it. Missing folders are created, and
// users outside the owner's group cannot read it.
[[nodiscard]] bool WriteWholeFile(const std::filesystem::path& path, ByteSpan content);
// Removes the drafts that writes of the file cut short by a kill left beside it. False when its folder
// exists but cannot be read.
[[nodiscard]] bool RemoveDrafts(const std::filesystem::path& path);

}  // namespace korvan
