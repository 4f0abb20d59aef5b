// Makes a file or a folder read-only while it lives. Root may write whatever the permissions say, but
// not through a read-only mount: for root the path is mounted read-only onto itself, in a mount
// namespace that the calling thread enters and that no other process sees.
#pragma once

#include <filesystem>

namespace korvan::test {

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
