#include "platform/local/super_journals.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/bytes.h"
#include "platform/files.h"

namespace korvan::sql {
namespace {

// SQLite makes the journal of a database with the database's permissions, but the super-journal of a commit
// over two files, which lists their journals, with its own: readable by outsiders, or by nobody else under
// a strict umask. It is made here instead, as the databases are, and SQLite opens it.
sqlite3_vfs& SystemFiles() {
    static sqlite3_vfs& files = *sqlite3_vfs_find(nullptr);
    return files;
}

int OpenForOffice(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs& files = SystemFiles();
    constexpr int kNewSuperJournal = SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_CREATE;
    if (name == nullptr || (flags & kNewSuperJournal) != kNewSuperJournal)
        return files.xOpen(&files, name, file, flags, outFlags);

    constexpr auto kMode = static_cast<mode_t>(kOfficeFilePermissions);
    const int made = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kMode);
    if (made < 0)
        return SQLITE_CANTOPEN;
    ::fchmod(made, kMode);  // whatever the umask
    ::close(made);
    const int result = files.xOpen(&files, name, file, flags & ~SQLITE_OPEN_EXCLUSIVE, outFlags);
    if (result != SQLITE_OK)
        ::unlink(name);
    return result;
}

// SQLite names a super-journal for the main database of its commit: "<database>-mj" and nine hex digits.
constexpr std::string_view kSuperJournalMark = "-mj";
constexpr std::size_t kSuperJournalSuffix = kSuperJournalMark.size() + 9;

bool IsSuperJournal(std::string_view name) {
    return name.size() > kSuperJournalSuffix &&
           name.substr(name.size() - kSuperJournalSuffix).starts_with(kSuperJournalMark) &&
           std::ranges::all_of(name.substr(name.size() - kSuperJournalSuffix + kSuperJournalMark.size()),
                               [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// A journal that is still to be played back names its commit's super-journal, which until then decides
// whether the commit happened: removing it would keep the half of a commit that reached that database. One
// whose header SQLite had not yet completed, its first byte still 0, is never played back: its database was
// not yet written.
bool IsNamedByAJournal(const std::filesystem::path& superJournal) {
    const std::optional<Bytes> listed = ReadWholeFile(superJournal);
    if (!listed)
        return true;
    // By its name alone, which is random: the journals hold its path as SQLite resolved it.
    const std::string name = superJournal.filename().string();
    for (std::string_view rest = AsText(*listed); !rest.empty();) {
        const std::string_view journal = rest.substr(0, rest.find('\0'));
        rest.remove_prefix(std::min(rest.size(), journal.size() + 1));
        const std::filesystem::path path(journal);
        const std::optional<Bytes> content = journal.empty() ? Bytes{} : ReadWholeFile(path);
        const bool live = content && !content->empty() && content->front() != 0;
        if (live ? AsText(*content).find(name) != std::string_view::npos : !content && FileExists(path))
            return true;  // or it may, being there and unreadable
    }
    return false;
}

}  // namespace

const char* OfficeFileSystem() {
    static const char* const name = [] {
        static sqlite3_vfs office = SystemFiles();
        office.pNext = nullptr;
        office.zName = "office";
        office.xOpen = OpenForOffice;
        sqlite3_vfs_register(&office, 0);
        return office.zName;
    }();
    return name;
}

void RemoveStaleSuperJournals(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!IsSuperJournal(name))
            continue;
        std::filesystem::path database = entry->path();
        database.replace_filename(name.substr(0, name.size() - kSuperJournalSuffix));
        // The write lock of the main database keeps out any commit that may still use the super-journal,
        // and taking it plays back that database's own journal.
        sqlite3* opened = nullptr;
        sqlite3_open_v2(database.c_str(), &opened, SQLITE_OPEN_READWRITE, OfficeFileSystem());
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(opened, sqlite3_close_v2);
        // A file opened read-only takes only a read lock, which excludes no writer.
        const bool locked = sqlite3_db_readonly(opened, "main") == 0 &&
                            sqlite3_exec(opened, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if ((locked || !FileExists(database)) && !IsNamedByAJournal(entry->path()))
            RemoveFile(entry->path());
        if (locked)
            sqlite3_exec(opened, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

}  // namespace korvan::sql
