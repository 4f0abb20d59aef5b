// A change that several files of the office take one after another (a renumbering, a removal from every
// tax year, a notice stored with its page) is written down in the type's unfinished folder before the first
// file takes it, and struck out once the last has. A workstation killed in between leaves the record, and the
// next workstation of the office to use the client database finishes or undoes the change from it.
//
// The office's change lock is held from before a record is written until it is struck out, and while records
// are played back, so a record found under the lock belongs to no running workstation. Whatever else lies in
// the folder under the lock, such as a page being prepared or a record being written, was left by a kill.
#pragma once

#include "platform/flat.h"
#include "platform/local/data_layout.h"
#include "platform/local/open_file.h"
#include "platform/local/workstation.h"

namespace korvan {

struct UnfinishedChange {
    enum class Kind : std::uint32_t { Renumbering = 1, Removal = 2, Delivery = 3, Page = 4 };

    Kind kind = Kind::Renumbering;
    std::vector<int> numbers = {};
    std::vector<Bytes> parts = {};

    Bytes Encode() const;
    // Nothing when the bytes are not a whole record, or when its numbers do not fit its kind: what it was
    // for is unknown then, as for a record cut short.
    static std::optional<UnfinishedChange> Decode(ByteSpan bytes);

    // Holds as many numbers, and parts, as its kind names. A kind this program does not know fits.
    bool fitsItsKind() const;
};

// The office's change lock: the file at its path, as the family locks are, whose text names the holder. A
// file removed or replaced while it was being locked excludes nobody, so it is locked anew at the path.
class ChangeLock {
public:
    // Waits for the lock as long as the workstation's patience allows. Throws sql::Error: ChangesHeld when
    // someone else kept it all that time, CannotOpen when its file cannot be opened.
    ChangeLock(const Workstation& station, const DataLayout& layout)
        : ChangeLock(station, layout, station.changePatience) {}
    ChangeLock(const Workstation& station, const DataLayout& layout, std::chrono::milliseconds patience);
    ~ChangeLock();
    ChangeLock(const ChangeLock&) = delete;
    ChangeLock& operator=(const ChangeLock&) = delete;

    const DataLayout& layout() const { return layout_; }
    // Someone has removed or replaced the file since it was locked.
    bool isLost() const { return !file_->isAt(path_); }

    // Who holds the office's change lock, as its file names them; nothing when nobody does.
    static std::optional<LockResult> Holder(const DataLayout& layout);
    // A change lock of this process is held: what it holds is its own to finish.
    static bool isHeldHere();

private:
    DataLayout layout_;
    std::filesystem::path path_;
    std::unique_ptr<OpenFile> file_;
};

// The records of the unfinished folder, read and written only under the change lock.
class UnfinishedRecords {
public:
    explicit UnfinishedRecords(const ChangeLock& lock) : lock_(lock) {}

    // Durable before they return; throw sql::Error when they cannot be done.
    void Write(std::string_view name, const UnfinishedChange& change);
    void Strike(std::string_view name);

    // The records that can be read, by name.
    std::vector<std::pair<std::string, UnfinishedChange>> Records() const;
    // A record that cannot be read, or the folder itself when it cannot be listed: what they were for is
    // unknown, so nothing is played back while there is one.
    std::vector<std::filesystem::path> Damaged() const;
    // Removes every file of the folder that is not a record.
    void Sweep();
    // Moves a file prepared in the folder to its place outside it, durably. False when it cannot.
    [[nodiscard]] bool MoveOut(const std::filesystem::path& prepared, const std::filesystem::path& target);

    std::filesystem::path folder() const { return lock_.layout().unfinishedFolder(); }
    std::filesystem::path PathOf(std::string_view name) const;

private:
    const ChangeLock& lock_;
};

// There is something in the folder, or something else in its place: a record, or what a kill left. Cheap
// when there is not.
bool HasUnfinished(const DataLayout& layout);

// The client and family numbers that the records now waiting name, read without the lock: a change that
// is under way, or one that a kill left, may yet give them to its own clients or take them away. A record
// that cannot be read, or a folder of them that cannot be listed, may have been for anyone, so it names
// every number.
struct Waiting {
    std::vector<int> numbers = {};  // in order
    // The first record that cannot be read, or the folder.
    std::optional<std::filesystem::path> damaged = {};

    bool names(int number) const { return damaged || std::ranges::binary_search(numbers, number); }
};

// A page waits for its place alone, and names its client only when asked to.
enum class Pages { Left, Named };
Waiting WaitingNumbers(const DataLayout& layout, Pages pages = Pages::Left);
// Nothing is read or changed under a number that a record waiting names: throws sql::Error, Damaged when a
// record or the folder cannot be read, Waiting when a record names one of the numbers.
void RefuseWaiting(const DataLayout& layout, std::span<const int> numbers, Pages pages = Pages::Left);

}  // namespace korvan
