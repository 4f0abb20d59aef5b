// Faults of the disk that last from construction to destruction.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>

namespace korvan::test {

// No file of this process may grow past `most` bytes: a full disk, as the process sees it. SIGXFSZ is
// ignored, as the program does, so that such a write fails instead of ending the process.
class FullDisk {
public:
    explicit FullDisk(std::uintmax_t most = 0);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit before_{};
};

// A file or a folder is read-only. Root may write whatever the permissions say, but not through a
// read-only mount: for root the path is mounted read-only onto itself, in a mount namespace that the
// calling thread enters and that no other process sees.

class ReadOnly {
public:
    // Throws std::runtime_error when the path cannot be made read-only.
    explicit ReadOnly(std::filesystem::path path);
    ~ReadOnly();
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

private:
    std::filesystem::path path_;
    std::filesystem::perms before_;
    bool mounted_ = false;
};

}  // namespace korvan::test
