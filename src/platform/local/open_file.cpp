#include "platform/local/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

namespace korvan {
namespace {

// Locks of the open file description: unlike a process's own locks, two in one process conflict, and
// closing some other descriptor of the file does not drop them.
bool SetLock(int descriptor, int command, short type) {
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    return ::fcntl(descriptor, command, &whole) == 0;
}

}  // namespace

OpenFile::OpenFile(const std::filesystem::path& path, Create create) {
    if (create == Create::No) {
        descriptor_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        return;
    }
    if (!CreateFolders(path.parent_path()))
        return;
    constexpr auto kMode = static_cast<mode_t>(kOfficeFilePermissions);
    descriptor_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_CREAT | O_EXCL, kMode);
    if (isOpen())
        ::fchmod(descriptor_, kMode);  // whatever the umask, colleagues must be able to write
    else
        descriptor_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
}

OpenFile::~OpenFile() {
    if (isOpen())
        ::close(descriptor_);
}

bool OpenFile::isAt(const std::filesystem::path& path) const {
    struct stat open {};
    struct stat there {};
    return isOpen() && ::fstat(descriptor_, &open) == 0 && ::stat(path.c_str(), &there) == 0 &&
           open.st_dev == there.st_dev && open.st_ino == there.st_ino;
}

std::optional<Bytes> OpenFile::Read(std::size_t offset, std::size_t length) const {
    Bytes bytes(length);
    const ssize_t count = ::pread(descriptor_, bytes.data(), length, static_cast<off_t>(offset));
    if (count < 0)
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(count));
    return bytes;
}

bool OpenFile::Write(std::size_t offset, ByteSpan bytes) {
    return ::pwrite(descriptor_, bytes.data(), bytes.size(), static_cast<off_t>(offset)) == std::ssize(bytes);
}

bool OpenFile::Append(ByteSpan bytes) {
    if (!Lock(Wait::Yes))
        return false;
    const off_t end = ::lseek(descriptor_, 0, SEEK_END);
    const bool written = end >= 0 && Write(static_cast<std::size_t>(end), bytes);
    Unlock();
    return written;
}

bool OpenFile::Lock(Wait wait) {
    return SetLock(descriptor_, wait == Wait::Yes ? F_OFD_SETLKW : F_OFD_SETLK, F_WRLCK);
}

void OpenFile::Unlock() {
    SetLock(descriptor_, F_OFD_SETLK, F_UNLCK);
}

}  // namespace korvan
