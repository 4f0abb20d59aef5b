// Client locks as operating-system locks on small files, one a family, which the system releases
// when their process ends. The file's text names the holder. The program never removes the files: a
// lock taken on a file that was being removed would exclude nobody. A lock whose file someone else
// removed or replaced is lost, and is taken anew at the next Lock.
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
    bool isLost() const override;

    bool holds(int familyId) const {
        return file_ && familyId == familyId_ && type_ == lockedType_ && !isLost();
    }
    // Trades locks, without a moment in which either is free.
    void Swap(LocalLockMgr& other);

private:
    const Workstation& station_;
    const ReturnType& type_;
    Registry& registry_;
    std::unique_ptr<OpenFile> file_;
    std::filesystem::path path_;
    int familyId_ = 0;
    ReturnType lockedType_ = ReturnType::T1;
};

}  // namespace korvan
