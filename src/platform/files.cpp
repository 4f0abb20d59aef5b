/*
 * Turns the program's ANSI path texts into file system paths, and reads and replaces whole files.
 * A write goes from WriteWholeFile through CreateFolders to a DraftFile beside the target, which
 * WriteAll fills and Commit renames over it, so other readers find either the old content or the
 * new. Failures of the file system come back as results: false, nothing or an errno value.
 * RemoveDrafts clears away drafts that were never renamed or discarded.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "platform/bytes.h"

namespace korvan {
namespace fs = std::filesystem;
namespace {

// What a draft's name adds to the file's after a dot.
constexpr std::size_t kDraftMark = 6;

constexpr std::string_view kSlashes = "/\\";

bool HasDrive(std::string_view text) {
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return text.size() >= 2 && isLetter(text[0]) && text[1] == ':';
}

bool WriteAll(int descriptor, ByteSpan content) {
    while (!content.empty()) {
        const ssize_t written = ::write(descriptor, content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as failure too, since retrying it could loop forever. A short write
        // is no failure: the loop goes on with the rest.
        if (written <= 0)
            return false;
        content = content.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

fs::path ToPath(std::string_view text) {
    std::string utf8 = AnsiToUtf8(text);
    // Replacing after the conversion is sound because UTF-8 uses the backslash's byte for nothing
    // but a backslash.
    std::ranges::replace(utf8, '\\', '/');
    return utf8;
}

std::string PathText(const fs::path& path) {
    return Utf8ToAnsi(path.string());
}

// Works on the text alone, without looking at the disk: root /office and "data\..\x.dat" give
// /office/x.dat. A text that begins with a slash replaces the root.
fs::path ResolvePath(const fs::path& root, std::string_view text) {
    return (root / ToPath(text)).lexically_normal();
}

bool HasFolder(std::string_view text) {
    return HasDrive(text) || text.find_first_of(kSlashes) != std::string_view::npos;
}

// Each take cuts its part off the front, so every search sees only what is left.
// "C:\data\smith.24" gives "C:", "\data\", "smith" and ".24", and the parts joined give the text
// back.
PathParts SplitPath(std::string_view text) {
    const auto take = [&text](std::size_t count) {
        std::string part(text.substr(0, count));
        text.remove_prefix(part.size());
        return part;
    };
    PathParts parts;
    parts.drive = take(HasDrive(text) ? 2 : 0);
    const std::size_t lastSlash = text.find_last_of(kSlashes);
    parts.folder = take(lastSlash == std::string_view::npos ? 0 : lastSlash + 1);
    // With the folder gone, a dot in a folder's name cannot match. Without a dot, rfind gives npos
    // and the whole rest becomes the name.
    parts.name = take(text.rfind('.'));
    parts.extension = text;
    return parts;
}

fs::path ResolvedPath(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return path.lexically_normal();
    // Follows the links of the part that exists and accepts a tail that does not exist yet.
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

bool FileExists(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::optional<std::uintmax_t> FileSize(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? std::nullopt : std::optional(size);
}

bool RemoveFile(const fs::path& path) {
    std::error_code error;
    return FileExists(path) && fs::remove(path, error);
}

std::optional<Bytes> ReadWholeFile(const fs::path& path) {
    if (!FileExists(path))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file.tellg();
    // The file was opened at its end, so the position is its size; it is -1 when opening failed.
    // An empty file gives empty content, not nothing.
    if (size < 0)
        return std::nullopt;
    Bytes content(static_cast<std::size_t>(size));
    if (!file.seekg(0).read(reinterpret_cast<char*>(content.data()), size))
        return std::nullopt;
    return content;
}

bool CreateFolders(const fs::path& folder) {
    std::error_code error;
    if (folder.empty() || fs::is_directory(folder, error))
        return true;
    // The recursion ends at an existing folder, at the empty parent of a relative path, or at the
    // root, which is its own parent.
    if (folder.has_relative_path() && !CreateFolders(folder.parent_path()))
        return false;
    if (fs::create_directory(folder, error)) {
        // Two steps, so that an inherited set-group-id bit stays.
        fs::permissions(folder, fs::perms::others_all, fs::perm_options::remove, error);
        fs::permissions(folder, fs::perms::group_all, fs::perm_options::add, error);
    }
    // Asks the disk again instead of trusting create_directory, which returns false when another
    // process made the folder first.
    return fs::is_directory(folder, error);
}

bool WriteWholeFile(const fs::path& path, ByteSpan content) {
    if (!CreateFolders(path.parent_path()))
        return false;
    DraftFile draft(path, kOfficeFilePermissions);
    // The order matters: Commit runs only after every byte was written, so a partial draft never
    // replaces the file.
    return draft.error() == 0 && WriteAll(draft.descriptor(), content) && draft.Commit() == 0;
}

DraftFile::DraftFile(const fs::path& file, fs::perms permissions) : file_(file) {
    std::string draft = file.string() + '.' + std::string(kDraftMark, 'X');
    // Replaces the X's in place with a unique ending. The draft lies in the file's own folder
    // because rename cannot cross file systems.
    descriptor_ = ::mkostemp(draft.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        error_ = errno != 0 ? errno : EIO;
        return;
    }
    // Set only once the draft exists, so that Discard never unlinks a name that was not created
    // here.
    draft_ = std::move(draft);
    ::fchmod(descriptor_, static_cast<mode_t>(permissions));
}

int DraftFile::Commit() {
    if (descriptor_ < 0)
        return error_ != 0 ? error_ : EBADF;
    errno = 0;
    // The content must reach the disk before the rename, or a crash could leave the file's name on
    // incomplete data.
    const bool synced = ::fdatasync(descriptor_) == 0;
    // Closes even when the sync failed, and sets -1 first so that Discard does not close the same
    // number again.
    const bool closed = ::close(std::exchange(descriptor_, -1)) == 0;
    if (synced && closed && ::rename(draft_.c_str(), file_.c_str()) == 0) {
        draft_.clear();
        return 0;
    }
    // Saved before Discard, whose close and unlink may overwrite errno.
    const int error = errno != 0 ? errno : EIO;
    Discard();
    return error;
}

void DraftFile::Discard() {
    if (descriptor_ >= 0)
        ::close(std::exchange(descriptor_, -1));
    if (!draft_.empty())
        ::unlink(draft_.c_str());
    draft_.clear();
}

bool RemoveDrafts(const fs::path& path) {
    const std::string draft = PathText(path.filename()) + '.';
    std::error_code error;
    for (fs::directory_iterator entry(path.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = PathText(entry->path().filename());
        // For "a.dat" this matches names of twelve characters that begin with "a.dat.".
        if (name.starts_with(draft) && name.size() == draft.size() + kDraftMark)
            RemoveFile(entry->path());
    }
    // A missing folder holds no drafts and counts as success. The result speaks for the listing,
    // not for each removal.
    return !error || error == std::errc::no_such_file_or_directory;
}

}  // namespace korvan
