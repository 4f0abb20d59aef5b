#include "platform/local/client_locks.h"

#include <fmt/format.h>

namespace korvan {
namespace {

constexpr std::size_t kFieldWidth = 128;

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
    auto file = std::make_unique<OpenFile>(DataLayout{station_.dataFolder, type_}.lockFile(familyId));
    if (!file->Lock(OpenFile::Wait::No))
        return Refusal(*file);

    const std::string details = fmt::format("{}, {}", station_.machine, station_.clock.nowText());
    file->Write(0, ByteWriter().text(station_.user, kFieldWidth).text(details, kFieldWidth).data());
    file_ = std::move(file);
    familyId_ = familyId;
    lockedType_ = type_;
    return {.granted = true};
}

void LocalLockMgr::UnLock() {
    file_.reset();
    familyId_ = 0;
}

void LocalLockMgr::Swap(LocalLockMgr& other) {
    std::swap(file_, other.file_);
    std::swap(familyId_, other.familyId_);
    std::swap(lockedType_, other.lockedType_);
}

}  // namespace korvan
