// A change that several files of the office take one after another (a renumbering, a removal from every
// tax year, a notice stored with its page) is written down in the type's unfinished folder before the first
// file takes it, and struck out once the last has. A workstation killed in between leaves the record, and the
// next workstation to open the client database finishes or undoes the change from it.
//
// The office's change lock is held from before a record is written until it is struck out, and while records
// are played back, so a record found under the lock belongs to no running workstation. Whatever else lies in
// the folder under the lock, such as a page being prepared or a record being written, was left by a kill.
#pragma once

#include "platform/local/data_layout.h"
#include "platform/local/open_file.h"

namespace korvan {

struct UnfinishedChange {
    enum class Kind : std::uint32_t { Renumbering = 1, Removal = 2, Delivery = 3, Page = 4 };

    Kind kind = Kind::Renumbering;
    std::vector<int> numbers = {};
    std::vector<Bytes> parts = {};

    Bytes Encode() const;
    // Nothing when the bytes are not a whole record.
    static std::optional<UnfinishedChange> Decode(ByteSpan bytes);
};

class ChangeLock {
public:
    // Waits for the lock. Throws sql::Error when its file cannot be opened.
    explicit ChangeLock(const DataLayout& layout);
    ChangeLock(const ChangeLock&) = delete;
    ChangeLock& operator=(const ChangeLock&) = delete;

    // Durable before it returns; throws sql::Error when it cannot be written.
    void Write(std::string_view name, const UnfinishedChange& change);
    void Strike(std::string_view name);

    // The records found, by name; a record that cannot be read is left out.
    std::vector<std::pair<std::string, UnfinishedChange>> Records() const;
    // Removes every file of the folder that is not a record.
    void Sweep();
    // Moves a file prepared in the folder to its place outside it, durably. False when it cannot.
    [[nodiscard]] bool MoveOut(const std::filesystem::path& prepared, const std::filesystem::path& target);

    std::filesystem::path folder() const { return layout_.unfinishedFolder(); }

private:
    DataLayout layout_;
    OpenFile file_;
};

// There is something in the folder: a record, or what a kill left. Cheap when there is not.
bool HasUnfinished(const DataLayout& layout);

}  // namespace korvan
