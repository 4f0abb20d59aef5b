// What every local library needs to know of the place where it runs.
#pragma once

#include <chrono>
#include <filesystem>

#include "platform/utility.h"

namespace korvan {

// The system's clock and time zone until it is set; then it stands still at that wall-clock time.
class LocalClock final : public Clock {
public:
    std::int64_t now() const override;
    LocalTime toLocal(std::int64_t seconds) const override;

    void Set(const LocalTime& time);

    // "yyyy-mm-dd hh:mm:ss"
    std::string nowText() const;

private:
    std::optional<std::int64_t> fixed_;
};

// Switches with which a test makes the storage fail, for as long as they are on.
struct Faults {
    bool setupReads = false;
    std::optional<std::size_t> setupReadAt;
    bool setupWrites = false;
    bool recordReads = false;
    std::optional<int> recordReadOfType;
    bool commits = false;  // at the last moment, after everything has been written
    bool sectionRemovals = false;
    bool counters = false;
};

// Told while this workstation waits for the office's change lock, which another workstation holds, so that
// a program that would otherwise seem not to start can say why.
class ChangeWaitObserver {
public:
    // At each look at the lock while the wait lasts; the first begins it.
    virtual void Waiting(std::string_view holder, std::string_view details) = 0;
    // The lock was taken, or the wait given up; only after a wait.
    virtual void WaitOver() = 0;

protected:
    ~ChangeWaitObserver() = default;
};

std::string LoginName();
std::string MachineName();

struct Workstation {
    std::filesystem::path dataFolder;
    std::string user = LoginName();
    std::string machine = MachineName();
    // Off only for throw-away data: commits stay atomic but do not wait for the disk.
    bool durable = true;
    // How long a change waits for the one that another workstation is making.
    std::chrono::milliseconds changePatience = std::chrono::seconds(10);
    ChangeWaitObserver* changeWait = nullptr;
    LocalClock clock = {};
    Faults faults = {};
};

}  // namespace korvan
