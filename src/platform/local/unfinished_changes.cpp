#include "platform/local/unfinished_changes.h"

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/local/sql.h"

namespace korvan {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kRecordTag = "KVCHANGE";
constexpr std::string_view kRecordExtension = ".change";

bool IsRecordName(const std::string& name) {
    return name.ends_with(kRecordExtension) && name.find('.') == name.size() - kRecordExtension.size();
}

// So that the name of a record written before a power failure is still there after it.
void SyncFolder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        entries.push_back(entry->path());
    return entries;
}

}  // namespace

Bytes UnfinishedChange::Encode() const {
    ByteWriter out;
    out.bytes(AsBytes(kRecordTag)).u32(static_cast<std::uint32_t>(kind)).u32(numbers.size());
    for (const int number : numbers)
        out.i32(number);
    out.u32(parts.size());
    for (const Bytes& part : parts)
        out.u32(part.size()).bytes(part);
    return out.take();
}

std::optional<UnfinishedChange> UnfinishedChange::Decode(ByteSpan bytes) {
    ByteReader in(bytes);
    if (AsText(in.bytes(kRecordTag.size())) != kRecordTag)
        return std::nullopt;
    UnfinishedChange change{.kind = static_cast<Kind>(in.u32())};
    for (std::uint32_t count = in.u32(); in.ok() && count > 0 && in.remaining() >= 4; --count)
        change.numbers.push_back(in.i32());
    for (std::uint32_t count = in.u32(); in.ok() && count > 0; --count) {
        const std::uint32_t size = in.u32();
        if (!in.ok() || size > in.remaining())
            return std::nullopt;
        const ByteSpan part = in.bytes(size);
        change.parts.emplace_back(part.begin(), part.end());
    }
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return change;
}

ChangeLock::ChangeLock(const DataLayout& layout)
    : layout_(layout), file_(layout.typeFolder() / "locks" / "changes.lock") {
    if (!file_.isOpen() || !file_.Lock(OpenFile::Wait::Yes))
        throw sql::Error{FlatError::CannotOpen};
}

void ChangeLock::Write(std::string_view name, const UnfinishedChange& change) {
    const fs::path path = folder() / ToPath(std::string(name) + std::string(kRecordExtension));
    if (!WriteWholeFile(path, change.Encode()))
        throw sql::Error{FlatError::WriteFailed};
    SyncFolder(folder());
}

void ChangeLock::Strike(std::string_view name) {
    RemoveFile(folder() / ToPath(std::string(name) + std::string(kRecordExtension)));
}

std::vector<std::pair<std::string, UnfinishedChange>> ChangeLock::Records() const {
    std::vector<std::pair<std::string, UnfinishedChange>> records;
    for (const fs::path& path : Entries(folder())) {
        const std::string name = PathText(path.filename());
        if (!IsRecordName(name))
            continue;
        const std::optional<Bytes> bytes = ReadWholeFile(path);
        if (std::optional<UnfinishedChange> change = bytes ? UnfinishedChange::Decode(*bytes) : std::nullopt)
            records.emplace_back(name.substr(0, name.size() - kRecordExtension.size()), std::move(*change));
    }
    std::ranges::sort(records, {}, &std::pair<std::string, UnfinishedChange>::first);
    return records;
}

void ChangeLock::Sweep() {
    for (const fs::path& path : Entries(folder()))
        if (!IsRecordName(PathText(path.filename())))
            RemoveFile(path);
}

bool ChangeLock::MoveOut(const fs::path& prepared, const fs::path& target) {
    if (!CreateFolders(target.parent_path()) || ::rename(prepared.c_str(), target.c_str()) != 0)
        return false;
    SyncFolder(target.parent_path());
    return true;
}

bool HasUnfinished(const DataLayout& layout) {
    std::error_code error;
    return fs::exists(layout.unfinishedFolder(), error) && !fs::is_empty(layout.unfinishedFolder(), error);
}

}  // namespace korvan
