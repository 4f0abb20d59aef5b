/*
 * Two scoped faults: each constructor saves the present state, changes it, and leaves the
 * destructor to put it back. FullDisk lowers the process's file size limit. ReadOnly clears the
 * write permissions, or for root, whom permissions do not stop, lays a read-only mount over the
 * path.
 */
#include "support/platform/disk_faults.h"

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace korvan::test {

FullDisk::FullDisk(std::uintmax_t most) {
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limit = before_;
    // Only the soft limit goes down. The hard limit stays, since an unprivileged process could not
    // raise it again in the destructor.
    limit.rlim_cur = static_cast<rlim_t>(most);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &before_);
}

// `before_` reads `path_`, as `path` is already moved from, so `path_` must stay declared first.
ReadOnly::ReadOnly(std::filesystem::path path)
    : path_(std::move(path)), before_(std::filesystem::status(path_).permissions()) {
    if (geteuid() != 0) {
        using enum std::filesystem::perms;
        std::filesystem::permissions(path_, before_ & ~(owner_write | group_write | others_write));
        return;
    }
    const char* name = path_.c_str();
    // The mounts are made private first, or the new one could spread to the parent namespace. The
    // bind takes a remount to become read-only, because the first bind ignores MS_RDONLY.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(name, name, nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, name, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        throw std::runtime_error(path_.string() + " could not be made read-only: " + std::strerror(errno));
    mounted_ = true;
}

ReadOnly::~ReadOnly() {
    if (mounted_)
        umount2(path_.c_str(), MNT_DETACH);
    else
        std::filesystem::permissions(path_, before_);
}

}  // namespace korvan::test
