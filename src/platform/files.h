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

// The absolute path with its links, "." and ".." resolved, as far as it exists; the rest as written.
std::filesystem::path ResolvedPath(const std::filesystem::path& path);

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

// A file that is written as a draft beside its place and put there by a rename once it is whole, so that a
// writer that fails or is killed leaves the file there as it was. The new file has the permissions given,
// whatever those of the file that it replaces; the draft is removed unless it was put in place.
class DraftFile {
public:
    DraftFile(const std::filesystem::path& file, std::filesystem::perms permissions);
    ~DraftFile() { Discard(); }
    DraftFile(const DraftFile&) = delete;
    DraftFile& operator=(const DraftFile&) = delete;

    // 0 when the draft was made, else the system error.
    int error() const { return error_; }
    // -1 without a draft. What is written through it, or through the draft's path, is the draft's.
    int descriptor() const { return descriptor_; }
    const std::filesystem::path& draft() const { return draft_; }
    // Puts the draft in place of the file once it has reached the disk. 0 or the system error; on an
    // error the draft is removed.
    [[nodiscard]] int Commit();
    void Discard();

private:
    std::filesystem::path file_;
    std::filesystem::path draft_;
    int descriptor_ = -1;
    int error_ = 0;
};

}  // namespace korvan
