#include "platform/local/client_locks.h"

#include <fmt/format.h>

namespace korvan {
namespace {

constexpr std::size_t kFieldWidth = 128;
// Tries at a lock file that is being removed or replaced meanwhile.
constexpr int kLockAttempts = 3;

LockResult Refusal(const OpenFile& file) {
    const Bytes note = file.Read(0, 2 * kFieldWidth).value_or(Bytes{});
    ByteReader reader(note);
    return {.holder = std::string(reader.text(kFieldWidth)),
            .details = std::string(reader.text(kFieldWidth))};
}

}  // namespace

LocalLockMgr::LocalLockMgr(const Workstation& station, const ReturnType& type, Registry& registry)
    : station_(station), type_(type), registry_(registry) {
    registry_.insert(this);
}

LockResult LocalLockMgr::Lock(int familyId) {
    if (holds(familyId))
        return {.granted = true};
    UnLock();
    const std::filesystem::path path = DataLayout{station_.dataFolder, type_}.lockFile(familyId);
    // A file removed between its opening and its locking excludes nobody: whoever opens the path next
    // makes a new one. Only the file still at the path is the family's lock.
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        auto file = std::make_unique<OpenFile>(path);
        if (!file->Lock(OpenFile::Wait::No))
            return Refusal(*file);
        if (!file->isAt(path))
            continue;

        const std::string details = fmt::format("{}, {}", station_.machine, station_.clock.nowText());
        file->Write(0, ByteWriter().text(station_.user, kFieldWidth).text(details, kFieldWidth).data());
        file_ = std::move(file);
        path_ = path;
        familyId_ = familyId;
        lockedType_ = type_;
        return {.granted = true};
    }
    return {};
}

void LocalLockMgr::UnLock() {
    file_.reset();
    familyId_ = 0;
}

bool LocalLockMgr::isLost() const {
    return file_ && !file_->isAt(path_);
}

void LocalLockMgr::Swap(LocalLockMgr& other) {
    std::swap(file_, other.file_);
    std::swap(path_, other.path_);
    std::swap(familyId_, other.familyId_);
    std::swap(lockedType_, other.lockedType_);
}

}  // namespace korvan
