// A file of the office held open for reading and writing in place.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/types.h"

namespace korvan {

class OpenFile {
public:
    // Creates the file and its folders when they are missing, unless told not to: then a missing file is
    // not open.
    enum class Create { Yes, No };
    explicit OpenFile(const std::filesystem::path& path, Create create = Create::Yes);
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    // The file at the path is this one: it has not been removed or replaced since it was opened.
    bool isAt(const std::filesystem::path& path) const;
    // Fewer bytes at the end of the file; nothing on an error.
    std::optional<Bytes> Read(std::size_t offset, std::size_t length) const;
    bool Write(std::size_t offset, ByteSpan bytes);
    bool Append(ByteSpan bytes);

    // Excludes every other OpenFile, in this process or any other, until this one is closed.
    enum class Wait { No, Yes };
    [[nodiscard]] bool Lock(Wait wait);
    void Unlock();

private:
    int descriptor_ = -1;
};

}  // namespace korvan
