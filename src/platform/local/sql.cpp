#include "platform/local/sql.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/local/open_file.h"
#include "platform/local/super_journals.h"

namespace korvan::sql {
namespace {

constexpr int kBusyWaitMilliseconds = 5000;
constexpr int kSchemaVersion = 1;

thread_local int notWaiting = 0;

// Waits for another connection's lock up to the busy wait, in SQLite's own steps, unless the thread that
// meets the lock is one that does not wait: asked at each lock met, so that a connection opened meanwhile
// keeps waiting afterwards.
int WaitWhileBusy(void*, int tries) {
    constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kStepCount = static_cast<int>(std::size(kSteps));
    if (notWaiting > 0)
        return 0;
    int waited = 0;
    for (int step = 0; step < std::min(tries, kStepCount); ++step)
        waited += kSteps[step];
    if (tries > kStepCount)
        waited += (tries - kStepCount) * kSteps[kStepCount - 1];
    const int step = kSteps[std::min(tries, kStepCount - 1)];
    const int pause = std::min(step, kBusyWaitMilliseconds - waited);
    if (pause <= 0)
        return 0;
    sqlite3_sleep(pause);
    return 1;
}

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

NoBusyWait::NoBusyWait() {
    ++notWaiting;
}

NoBusyWait::~NoBusyWait() {
    --notWaiting;
}

Database::Database(const std::filesystem::path& path, Text schema, bool durable, Unformatted unformatted,
                   const MayMake& mayMake)
    : database_(nullptr, sqlite3_close_v2), cache_(std::make_shared<StatementCache>()), durable_(durable) {
    // Made here, not by SQLite, to get the office's permissions; the journal inherits them.
    const bool missing = !FileExists(path);
    if (missing && mayMake && !mayMake())
        throw Error{FlatError::ReadFailed};
    if (missing && !OpenFile(path).isOpen())
        throw Error{FlatError::CannotOpen};
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READWRITE, OfficeFileSystem());
    database_.reset(opened);
    Check(result);
    sqlite3_busy_handler(opened, &WaitWhileBusy, nullptr);
    // A rollback journal: a write-ahead log cannot be shared between machines.
    RunScript("PRAGMA foreign_keys = ON; PRAGMA secure_delete = ON; PRAGMA journal_mode = TRUNCATE");
    RunScript(durable ? Text("PRAGMA synchronous = EXTRA") : Text("PRAGMA synchronous = OFF"));

    const auto version = [this] { return Integer("PRAGMA user_version").value_or(0); };
    if (version() == 0) {
        Transaction transaction(*this);
        if (version() == 0) {
            // One that may be made anew is taken for one whose making was cut short.
            if (!missing && unformatted == Unformatted::Damaged && !(mayMake && mayMake()))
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
        database_.emplace(path, schema_, durable_, unformatted_, mayMake_);
        path_ = path;
    }
    return *database_;
}

bool RemoveDatabaseFile(const std::filesystem::path& path) {
    std::filesystem::path journal = path;
    journal += "-journal";
    const bool removed = RemoveFile(path);
    RemoveFile(journal);
    return removed;
}

}  // namespace korvan::sql
