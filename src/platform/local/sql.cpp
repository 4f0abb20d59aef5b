#include "platform/local/sql.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/local/open_file.h"

namespace korvan::sql {
namespace {

constexpr int kBusyWaitMilliseconds = 5000;
constexpr int kSchemaVersion = 1;

void Check(int result) {
    switch (result) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: throw Error{FlatError::Busy};
    case SQLITE_CANTOPEN:
    case SQLITE_PERM: throw Error{FlatError::CannotOpen};
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: throw Error{FlatError::ReadFailed};
    default: throw Error{FlatError::WriteFailed};
    }
}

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

const char* OfficeFiles() {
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

// One statement a text, of those that no Statement holds.
struct StatementCache {
    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { Clear(); }

    void Clear() {
        for (const auto& [text, statement] : idle)
            sqlite3_finalize(statement);
        idle.clear();
    }

    std::unordered_map<const char*, sqlite3_stmt*> idle;
};

Statement::Statement(sqlite3* database, const std::shared_ptr<StatementCache>& cache, Text text)
    : text_(text.characters), cache_(cache) {
    if (const auto found = cache->idle.find(text_); found != cache->idle.end()) {
        statement_ = found->second;
        cache->idle.erase(found);
        return;
    }
    Check(sqlite3_prepare_v3(database, text_, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr));
}

Statement::~Statement() {
    if (!statement_)
        return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    const std::shared_ptr<StatementCache> cache = cache_.lock();
    if (!cache || !cache->idle.try_emplace(text_, statement_).second)
        sqlite3_finalize(statement_);
}

Statement::Statement(Statement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)),
      text_(other.text_),
      cache_(std::move(other.cache_)) {}

void Statement::Bind(int position, std::int64_t value) {
    Check(sqlite3_bind_int64(statement_, position, value));
}

void Statement::Bind(int position, std::string_view value) {
    Bind(position, AsBytes(value));
}

void Statement::Bind(int position, ByteSpan value) {
    Check(value.empty()
              ? sqlite3_bind_zeroblob(statement_, position, 0)
              : sqlite3_bind_blob64(statement_, position, value.data(), value.size(), SQLITE_TRANSIENT));
}

void Statement::BindFileName(int position, const std::filesystem::path& path) {
    Check(sqlite3_bind_text(statement_, position, path.c_str(), -1, SQLITE_TRANSIENT));
}

bool Statement::Step() {
    const int result = sqlite3_step(statement_);
    Check(result);
    return result == SQLITE_ROW;
}

std::int64_t Statement::wide(int column) const {
    return sqlite3_column_int64(statement_, column);
}

ByteSpan Statement::span(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    return {data, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

std::string Statement::text(int column) const {
    return std::string(AsText(span(column)));
}

Bytes Statement::bytes(int column) const {
    const ByteSpan value = span(column);
    return {value.begin(), value.end()};
}

Database::Database(const std::filesystem::path& path, Text schema, bool durable, Unformatted unformatted)
    : database_(nullptr, sqlite3_close_v2), cache_(std::make_shared<StatementCache>()), durable_(durable) {
    // Made here, not by SQLite, to get the office's permissions; the journal inherits them.
    const bool missing = !FileExists(path);
    if (missing && !OpenFile(path).isOpen())
        throw Error{FlatError::CannotOpen};
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READWRITE, OfficeFiles());
    database_.reset(opened);
    Check(result);
    sqlite3_busy_timeout(opened, kBusyWaitMilliseconds);
    // A rollback journal: a write-ahead log cannot be shared between machines.
    RunScript("PRAGMA foreign_keys = ON; PRAGMA secure_delete = ON; PRAGMA journal_mode = TRUNCATE");
    RunScript(durable ? Text("PRAGMA synchronous = EXTRA") : Text("PRAGMA synchronous = OFF"));

    const auto version = [this] { return Integer("PRAGMA user_version").value_or(0); };
    if (version() == 0) {
        Transaction transaction(*this);
        if (version() == 0) {
            if (!missing && unformatted == Unformatted::Damaged)
                throw Error{FlatError::ReadFailed};
            RunScript(schema);
            RunScript("PRAGMA user_version = 1");
        }
        transaction.Commit();
    }
    if (version() != kSchemaVersion)
        throw Error{FlatError::Flagged};
}

void Database::Attach(const std::filesystem::path& path) {
    // A statement prepared before keeps to the databases that were there, as BEGIN does to their locks.
    cache_->Clear();
    Statement attach = Query("ATTACH ? AS other");
    attach.BindFileName(1, path);
    attach.Step();
    RunScript("PRAGMA other.journal_mode = TRUNCATE");
    RunScript(durable_ ? Text("PRAGMA other.synchronous = EXTRA") : Text("PRAGMA other.synchronous = OFF"));
}

bool Database::isStale() const {
    sqlite3* database = database_.get();
    if (sqlite3_get_autocommit(database) == 0)
        return false;
    // SQLite opens a file that it may not write read-only, without a word, and keeps it so.
    for (const char* name : {"main", "other"})
        if (sqlite3_db_readonly(database, name) == 1 &&
            ::faccessat(AT_FDCWD, sqlite3_db_filename(database, name), W_OK, AT_EACCESS) == 0)
            return true;
    int moved = 0;
    sqlite3_file_control(database, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
    return moved != 0;
}

bool Database::writesAttached() const {
    return sqlite3_txn_state(database_.get(), "other") == SQLITE_TXN_WRITE;
}

void Database::RunScript(Text script) {
    Check(sqlite3_exec(database_.get(), script.characters, nullptr, nullptr, nullptr));
}

Transaction::Transaction(Database& database) : database_(database) {
    database_.Run("BEGIN IMMEDIATE");
}

Transaction::Transaction(Database& database, Text lockingWrite) : database_(database) {
    database_.Run("BEGIN");
    try {
        database_.Run(lockingWrite);
    } catch (const Error&) {
        Attempt([this] { database_.Run("ROLLBACK"); });
        throw;
    }
}

Transaction::~Transaction() {
    if (!committed_)
        Attempt([this] { database_.Run("ROLLBACK"); });
}

void Transaction::Commit() {
    database_.Run("COMMIT");
    committed_ = true;
}

Database& LazyDatabase::at(const std::filesystem::path& path) {
    if (!database_ || path != path_ || database_->isStale()) {
        database_.emplace(path, schema_, durable_, unformatted_);
        path_ = path;
    }
    return *database_;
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
        sqlite3_open_v2(database.c_str(), &opened, SQLITE_OPEN_READWRITE, OfficeFiles());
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

bool RemoveDatabaseFile(const std::filesystem::path& path) {
    std::filesystem::path journal = path;
    journal += "-journal";
    const bool removed = RemoveFile(path);
    RemoveFile(journal);
    return removed;
}

}  // namespace korvan::sql
