/*
 * Keeps each change under way as a small record file in a shared folder, and lets one holder at a
 * time work there by means of a lock file. ChangeLock waits for that lock and leaves a note of its
 * holder. UnfinishedRecords works under it, and checks that it is not lost before writing a record
 * or moving a file out. WaitingNumbers and RefuseWaiting take no lock: they read the folder as it
 * stands and tell which numbers a waiting change names. ReadRecord decides for all of them whether
 * a record is readable or damaged.
 */
#include "platform/local/unfinished_changes.h"

#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <thread>

#include <fmt/format.h>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/local/sql.h"

namespace korvan {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kRecordTag = "KVCHANGE";
constexpr std::string_view kRecordExtension = ".change";

// The first dot must be the extension's: "page-12-2023-3.change" is a record, "a.b.change" is not
// and may be swept away.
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

// An error ends the list early and a missing folder gives an empty one, so a caller that must tell
// "nothing" from "unreadable" asks IsListable first. The paths are gathered before use, so that
// Sweep can delete files without disturbing a running iteration.
std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        entries.push_back(entry->path());
    return entries;
}

}  // namespace

// Each list follows its count and each part its size. A removal with the numbers {5, 9} and no
// parts takes 8 + 4 + 4 + 8 + 4 = 28 bytes.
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

// Accepts a record only when it is used up to its last byte, so one cut short or with something
// appended counts as damaged.
std::optional<UnfinishedChange> UnfinishedChange::Decode(ByteSpan bytes) {
    ByteReader in(bytes);
    if (AsText(in.bytes(kRecordTag.size())) != kRecordTag)
        return std::nullopt;
    UnfinishedChange change{.kind = static_cast<Kind>(in.u32())};
    // A garbled count cannot make this run on: the loop stops when fewer than 4 bytes are left,
    // and reading the count of parts then fails.
    for (std::uint32_t count = in.u32(); in.ok() && count > 0 && in.remaining() >= 4; --count)
        change.numbers.push_back(in.i32());
    for (std::uint32_t count = in.u32(); in.ok() && count > 0; --count) {
        const std::uint32_t size = in.u32();
        // The size is checked against what is left before any bytes are taken or copied.
        if (!in.ok() || size > in.remaining())
            return std::nullopt;
        const ByteSpan part = in.bytes(size);
        change.parts.emplace_back(part.begin(), part.end());
    }
    if (!in.ok() || !in.atEnd() || !change.fitsItsKind())
        return std::nullopt;
    return change;
}

// Code that handles a decoded record picks its numbers and parts by position, and relies on the
// counts checked here.
bool UnfinishedChange::fitsItsKind() const {
    switch (kind) {
    // Its family's number, then the old and the new.
    case Kind::Renumbering: return numbers.size() == 3;
    // Its family's number, then the clients removed, each with its member stamp unless of the older form.
    case Kind::Removal:
        // The numbers {5, 9, 11} go with no parts at all, or with exactly two of 4 bytes each.
        return numbers.size() >= 2 &&
               (parts.empty() ||
                (parts.size() == numbers.size() - 1 &&
                 std::ranges::all_of(parts, [](const Bytes& stamp) { return stamp.size() == 4; })));
    // Its family's number, tax year and client, then its place and page before the member's records.
    case Kind::Page: return numbers.size() == 3 && parts.size() >= 2;
    case Kind::Delivery: break;
    }
    // Kept for a program that knows the kind.
    return true;
}

namespace {

// The note in the lock file is two fields of this width, 256 bytes. The constructor and Holder
// must agree on it.
constexpr std::size_t kFieldWidth = 128;
// Tries at a lock file that is being removed or replaced meanwhile.
constexpr int kLockAttempts = 3;
constexpr auto kPollInterval = std::chrono::milliseconds(50);

// Asked by the code under way on this thread, as the busy wait is: a change is taken and given up on one
// thread, and another thread of the process meets its lock as another workstation would.
thread_local int heldHere = 0;

fs::path LockPath(const DataLayout& layout) {
    return layout.typeFolder() / "locks" / "changes.lock";
}

// A page's record names its tax year between the family and the client.
std::vector<int> ClientNumbersOf(const UnfinishedChange& change) {
    // A page's numbers {12, 2023, 3} become {12, 3}, so that the year is not taken for a client or
    // family of that number.
    if (change.kind == UnfinishedChange::Kind::Page && change.numbers.size() == 3)
        return {change.numbers[0], change.numbers[2]};
    return change.numbers;
}

std::optional<UnfinishedChange> ReadRecord(const fs::path& path) {
    std::error_code error;
    // The status is that of the entry itself, so a symbolic link under a record's name is not
    // followed and counts as unreadable.
    if (!fs::is_regular_file(fs::symlink_status(path, error)))
        return std::nullopt;
    const std::optional<Bytes> bytes = ReadWholeFile(path);
    return bytes ? UnfinishedChange::Decode(*bytes) : std::nullopt;
}

// A missing folder counts as listable, as it simply holds nothing. A link, a plain file or a
// folder that cannot be opened does not.
bool IsListable(const fs::path& folder) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (status.type() == fs::file_type::not_found)
        return true;
    if (status.type() != fs::file_type::directory)
        return false;
    fs::directory_iterator entry(folder, error);
    return !error;
}

// Tells the workstation's observer who keeps it waiting, and that the wait is over however it ends.
class WaitTold {
public:
    explicit WaitTold(ChangeWaitObserver* observer) : observer_(observer) {}
    ~WaitTold() {
        if (waited_)
            observer_->WaitOver();
    }
    WaitTold(const WaitTold&) = delete;
    WaitTold& operator=(const WaitTold&) = delete;

    void Waiting(const DataLayout& layout) {
        if (!observer_)
            return;
        // The holder may have let go since the failed try. Then nobody is named, and waited_ stays
        // false, so that WaitOver follows only a wait that was told.
        if (const std::optional<LockResult> holder = ChangeLock::Holder(layout)) {
            observer_->Waiting(holder->holder, holder->details);
            waited_ = true;
        }
    }

private:
    ChangeWaitObserver* observer_;
    bool waited_ = false;
};

}  // namespace

// The deadline is looked at only after a failed try, so even a patience of zero tries once.
// Running out of it throws ChangesHeld, while a lock file that cannot be opened, or keeps being
// replaced, throws CannotOpen.
ChangeLock::ChangeLock(const Workstation& station, const DataLayout& layout,
                       std::chrono::milliseconds patience)
    : layout_(layout), path_(LockPath(layout)) {
    const auto until = std::chrono::steady_clock::now() + patience;
    WaitTold told{station.changeWait};
    // Only a replaced lock file uses up an attempt; waiting for a holder is limited by the
    // deadline alone.
    for (int attempt = 0; attempt < kLockAttempts;) {
        auto file = std::make_unique<OpenFile>(path_);
        if (!file->isOpen())
            throw sql::Error{FlatError::CannotOpen};
        if (!file->Lock(OpenFile::Wait::No)) {
            if (std::chrono::steady_clock::now() >= until)
                throw sql::Error{FlatError::ChangesHeld};
            told.Waiting(layout);
            std::this_thread::sleep_for(kPollInterval);
            continue;
        }
        // The file may have been removed or replaced between opening and locking it. A lock on the
        // old file would not keep out those who open the path now, so the new one is tried.
        if (!file->isAt(path_)) {
            ++attempt;
            continue;
        }
        const std::string details = fmt::format("{}, {}", station.machine, station.clock.nowText());
        file->Write(0, ByteWriter().text(station.user, kFieldWidth).text(details, kFieldWidth).data());
        file_ = std::move(file);
        // Counted last, because the destructor, which counts down, does not run for a constructor
        // that threw.
        ++heldHere;
        return;
    }
    throw sql::Error{FlatError::CannotOpen};
}

// Must run on the thread that took the lock, as the count belongs to the thread.
ChangeLock::~ChangeLock() {
    --heldHere;
}

// Finds out by trying the lock without waiting: getting it means that nobody held it, and then
// there is no holder to report.
std::optional<LockResult> ChangeLock::Holder(const DataLayout& layout) {
    OpenFile file(LockPath(layout), OpenFile::Create::No);
    if (!file.isOpen() || file.Lock(OpenFile::Wait::No))
        return std::nullopt;
    // A note that cannot be read still leads to a result, since the lock is held all the same.
    const Bytes note = file.Read(0, 2 * kFieldWidth).value_or(Bytes{});
    ByteReader reader(note);
    return LockResult{.holder = std::string(reader.text(kFieldWidth)),
                      .details = std::string(reader.text(kFieldWidth))};
}

bool ChangeLock::isHeldHere() {
    return heldHere > 0;
}

fs::path UnfinishedRecords::PathOf(std::string_view name) const {
    return folder() / ToPath(std::string(name) + std::string(kRecordExtension));
}

void UnfinishedRecords::Write(std::string_view name, const UnfinishedChange& change) {
    const fs::path path = PathOf(name);
    // Once the lock is lost, another workstation may be at work in the folder, so nothing more is
    // written there.
    if (lock_.isLost() || !WriteWholeFile(path, change.Encode()))
        throw sql::Error{FlatError::WriteFailed};
    SyncFolder(folder());
}

// As durable as the record's writing: a record struck out before a power failure stays struck out.
void UnfinishedRecords::Strike(std::string_view name) {
    const fs::path path = PathOf(name);
    std::error_code error;
    // For a record that is already gone, remove returns false without an error, and that counts as
    // struck out.
    if (!fs::remove(path, error) && error)
        throw sql::Error{FlatError::WriteFailed};
    SyncFolder(folder());
}

// Unreadable records are passed over here without a word; Damaged is what reports them.
std::vector<std::pair<std::string, UnfinishedChange>> UnfinishedRecords::Records() const {
    std::vector<std::pair<std::string, UnfinishedChange>> records;
    for (const fs::path& path : Entries(folder())) {
        const std::string name = PathText(path.filename());
        if (!IsRecordName(name))
            continue;
        if (std::optional<UnfinishedChange> change = ReadRecord(path))
            records.emplace_back(name.substr(0, name.size() - kRecordExtension.size()), std::move(*change));
    }
    // A folder is listed in no fixed order. The names sort as text, so "page-10-2023-1" comes
    // before "page-9-2023-1".
    std::ranges::sort(records, {}, &std::pair<std::string, UnfinishedChange>::first);
    return records;
}

std::vector<fs::path> UnfinishedRecords::Damaged() const {
    // Without this, a folder that cannot be read would give an empty list and look undamaged.
    if (!IsListable(folder()))
        return {folder()};
    std::vector<fs::path> damaged;
    for (const fs::path& path : Entries(folder()))
        if (IsRecordName(PathText(path.filename())) && !ReadRecord(path))
            damaged.push_back(path);
    std::ranges::sort(damaged);
    return damaged;
}

// Damaged records keep their place, as only the name is looked at. A file prepared for MoveOut is
// not spared, so sweep before preparing one.
void UnfinishedRecords::Sweep() {
    for (const fs::path& path : Entries(folder()))
        if (!IsRecordName(PathText(path.filename())))
            RemoveFile(path);
}

// The rename replaces an existing target in one step. On false the prepared file may still be
// there, and removing it is left to the caller.
bool UnfinishedRecords::MoveOut(const fs::path& prepared, const fs::path& target) {
    if (lock_.isLost() || !CreateFolders(target.parent_path()) ||
        ::rename(prepared.c_str(), target.c_str()) != 0)
        return false;
    // The new name has to be on disk before the caller strikes out the record that could restore
    // the page.
    SyncFolder(target.parent_path());
    return true;
}

// Doubt counts as yes: something other than a folder at that path, or a folder that cannot be
// read, gives true. So does a leftover that is no record, which WaitingNumbers then sorts out.
bool HasUnfinished(const DataLayout& layout) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(layout.unfinishedFolder(), error);
    if (status.type() == fs::file_type::not_found)
        return false;
    return status.type() != fs::file_type::directory || !fs::is_empty(layout.unfinishedFolder(), error) ||
           error;
}

// Page records add their numbers only for Pages::Named, but an unreadable record is reported
// either way, since its kind cannot be told.
Waiting WaitingNumbers(const DataLayout& layout, Pages pages) {
    Waiting waiting;
    if (!HasUnfinished(layout))
        return waiting;
    const fs::path folder = layout.unfinishedFolder();
    if (!IsListable(folder)) {
        waiting.damaged = folder;
        return waiting;
    }
    for (const fs::path& path : Entries(folder)) {
        if (!IsRecordName(PathText(path.filename())))
            continue;
        const std::optional<UnfinishedChange> change = ReadRecord(path);
        if (!change) {
            // Struck out since the folder was listed, by the workstation whose change it was.
            std::error_code error;
            // The lowest path is kept, so that the one reported does not depend on the order of
            // listing.
            if (fs::symlink_status(path, error).type() != fs::file_type::not_found &&
                (!waiting.damaged || path < *waiting.damaged))
                waiting.damaged = path;
        } else if (change->kind != UnfinishedChange::Kind::Page || pages == Pages::Named)
            std::ranges::copy(ClientNumbersOf(*change), std::back_inserter(waiting.numbers));
    }
    // Several changes may name one family: {12, 3} and {12, 8} leave 3, 8, 12.
    std::ranges::sort(waiting.numbers);
    waiting.numbers.erase(std::ranges::unique(waiting.numbers).begin(), waiting.numbers.end());
    return waiting;
}

void RefuseWaiting(const DataLayout& layout, std::span<const int> numbers, Pages pages) {
    const Waiting waiting = WaitingNumbers(layout, pages);
    // Comes first and whatever the numbers are, since an unreadable record might name any of them.
    if (waiting.damaged)
        throw sql::Error{FlatError::Damaged};
    if (std::ranges::any_of(numbers, [&](int number) { return waiting.names(number); }))
        throw sql::Error{FlatError::Waiting};
}

}  // namespace korvan
