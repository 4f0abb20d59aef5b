// Client locks as operating-system locks on small files, one a family, which the system releases
// when their process ends. The file's text names the holder. The files are never removed: a lock
// taken on a file that was being removed would exclude nobody.
#pragma once

#include <set>

#include "platform/flat.h"
#include "platform/local/data_layout.h"
#include "platform/local/open_file.h"
#include "platform/local/workstation.h"

namespace korvan {

class LocalLockMgr final : public CClientLockMgr {
public:
    // The managers of one workstation, so that it can tell its own locks from other people's.
    using Registry = std::set<LocalLockMgr*>;

    LocalLockMgr(const Workstation& station, const ReturnType& type, Registry& registry);
    ~LocalLockMgr() override { registry_.erase(this); }

    LockResult Lock(int familyId) override;
    void UnLock() override;
    int lockedFamily() const override { return familyId_; }

    bool holds(int familyId) const { return file_ && familyId == familyId_ && type_ == lockedType_; }
    // Trades locks, without a moment in which either is free.
    void Swap(LocalLockMgr& other);

private:
    const Workstation& station_;
    const ReturnType& type_;
    Registry& registry_;
    std::unique_ptr<OpenFile> file_;
    int familyId_ = 0;
    ReturnType lockedType_ = ReturnType::T1;
};

}  // namespace korvan
