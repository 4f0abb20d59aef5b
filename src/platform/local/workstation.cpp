/*
 * Turns clock readings into wall-clock fields and text, and asks the system for the user and
 * machine names. A moment stored by Set is what now returns and toLocal decodes, so both must
 * agree on its encoding.
 */
#include "platform/local/workstation.h"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <ctime>

namespace korvan {

std::int64_t LocalClock::now() const {
    return fixed_ ? *fixed_ : std::time(nullptr);
}

LocalTime LocalClock::toLocal(std::int64_t seconds) const {
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm time{};
    // A set clock knows no time zone, so that it reads the same on every machine.
    if (fixed_)
        ::gmtime_r(&moment, &time);
    else
        ::localtime_r(&moment, &time);
    return {time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec};
}

void LocalClock::Set(const LocalTime& time) {
    using namespace std::chrono;
    // The fields are counted as if they were UTC, which gmtime_r in toLocal undoes exactly:
    // 1970-01-02 00:00:00 is stored as 86400.
    const sys_days date = year(time.year) / time.month / time.day;
    fixed_ =
        (date.time_since_epoch() + hours(time.hour) + minutes(time.minute) + seconds(time.second)).count();
}

std::string LocalClock::nowText() const {
    const LocalTime t = localNow();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute,
                       t.second);
}

std::string LoginName() {
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> texts{};
    ::getpwuid_r(::geteuid(), &entry, texts.data(), texts.size(), &found);
    // An entry too long for the buffer also leaves found null; user id 1000 then gives "user
    // 1000".
    return found ? Utf8ToAnsi(entry.pw_name) : fmt::format("user {}", ::geteuid());
}

std::string MachineName() {
    // The last byte stays zero, so a name cut short still ends.
    std::array<char, 256> name{};
    ::gethostname(name.data(), name.size() - 1);
    return Utf8ToAnsi(name.data());
}

}  // namespace korvan
