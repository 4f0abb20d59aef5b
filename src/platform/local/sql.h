// A thin layer over SQLite. Values reach a statement only as bound parameters. A failure is thrown
// as sql::Error and turned back into a result, by Attempt or ValueOr, before it leaves the library.
//
// Every database keeps its rollback journal beside it between transactions and voids it by emptying it,
// on disk before the commit returns: as durable as deleting it, without removing a file and synchronising
// its folder at each commit. Emptied, not only voided by its header, so that no page from before a commit
// stays on disk: deleted data is overwritten in the database files too.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/family_file.h"

struct sqlite3;
struct sqlite3_stmt;

namespace korvan::sql {

struct Error {
    FlatError code;
};

template <typename Work>
FlatError Attempt(Work work) {
    try {
        work();
        return FlatError::None;
    } catch (const Error& error) {
        return error.code;
    }
}

template <typename Work>
bool Succeeds(Work work) {
    return Attempt(work) == FlatError::None;
}

template <typename Value, typename Work>
Value ValueOr(Value onFailure, Work work) {
    Attempt([&] { onFailure = work(); });
    return onFailure;
}

// A literal, so that no statement can be put together from outside text.
struct Text {
    consteval Text(const char* literal) : characters(literal) {}
    const char* characters;
};

struct StatementCache;

// Gives its prepared statement back to the database's cache when it ends, for the next use of the text.
class Statement {
public:
    Statement(sqlite3* database, const std::shared_ptr<StatementCache>& cache, Text text);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;

    void Bind(int position, std::int64_t value);
    // Editor text is not UTF-8, so it is kept as bytes.
    void Bind(int position, std::string_view value);
    void Bind(int position, ByteSpan value);
    void Bind(int position, ClientType value) { Bind(position, static_cast<int>(value)); }
    void BindFileName(int position, const std::filesystem::path& path);

    // True while there is a row.
    bool Step();

    std::int64_t wide(int column) const;
    int integer(int column) const { return static_cast<int>(wide(column)); }
    std::string text(int column) const;
    Bytes bytes(int column) const;

private:
    ByteSpan span(int column) const;

    sqlite3_stmt* statement_ = nullptr;
    const char* text_;
    std::weak_ptr<StatementCache> cache_;
};

// What a file that is there without a schema, such as one that a fault has emptied, is taken for.
enum class Unformatted { New, Damaged };

// Whether a file may be made anew, asked only when it is missing or has no schema. Without it, a missing
// file may always be made, and one without a schema is taken as `Unformatted` says.
using MayMake = std::function<bool()>;

// While one lives, a connection used on this thread gives up at once when another connection holds the lock
// it needs, rather than waiting for it: for work that is tried again later anyway.
class NoBusyWait {
public:
    NoBusyWait();
    ~NoBusyWait();
    NoBusyWait(const NoBusyWait&) = delete;
    NoBusyWait& operator=(const NoBusyWait&) = delete;
};

class Database {
public:
    // Creates the file, with the schema, when it is missing, or gives one to a file that has none when
    // that is taken as new: a damaged file is ReadFailed. A file with a later schema is Flagged. A missing
    // file that may not be made is ReadFailed too: it is as lost as a damaged one. One without a schema
    // that may be made anew is new, whatever `unformatted` says.
    Database(const std::filesystem::path& path, Text schema, bool durable,
             Unformatted unformatted = Unformatted::New, const MayMake& mayMake = {});

    // Joins another database to this one's transactions, which then commit both or neither.
    void Attach(const std::filesystem::path& path);
    // The file has been deleted or renamed since it was opened, or a file that could only be opened to be
    // read, this one or the attached one, may now be written: a new connection would see that file, or
    // could save to it. Never while a transaction is open, which a new connection would cut in two.
    bool isStale() const;
    // The open transaction holds the write lock of the attached database.
    bool writesAttached() const;

    template <typename... Values>
    Statement Query(Text text, const Values&... values) {
        Statement statement(database_.get(), cache_, text);
        [[maybe_unused]] int position = 0;
        (statement.Bind(++position, values), ...);
        return statement;
    }

    // The first column of the first row.
    template <typename... Values>
    std::optional<int> Integer(Text text, const Values&... values) {
        Statement row = Query(text, values...);
        return row.Step() ? std::optional(row.integer(0)) : std::nullopt;
    }

    template <typename... Values>
    void Run(Text text, const Values&... values) {
        for (Statement statement = Query(text, values...); statement.Step();) {
        }
    }

private:
    void RunScript(Text script);

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> database_;
    std::shared_ptr<StatementCache> cache_;  // ends first, so that the connection closes without statements
    bool durable_;
};

// Takes the write lock at once, and rolls back unless it was committed.
class Transaction {
public:
    // Locks every database of the connection.
    explicit Transaction(Database& database);
    // Locks the main database by this statement, which writes to it and changes nothing. An attached one
    // is then only read, and the commit is of one file, which costs fewer synchronisations than of two.
    Transaction(Database& database, Text lockingWrite);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Database& database_;
    bool committed_ = false;
};

// Opens its database at the first use, and again when it is stale.
class LazyDatabase {
public:
    LazyDatabase(Text schema, bool durable, Unformatted unformatted = Unformatted::New, MayMake mayMake = {})
        : schema_(schema), durable_(durable), unformatted_(unformatted), mayMake_(std::move(mayMake)) {}

    Database& at(const std::filesystem::path& path);

private:
    Text schema_;
    bool durable_;
    Unformatted unformatted_;
    MayMake mayMake_;
    std::filesystem::path path_;
    std::optional<Database> database_;
};

// Deletes the database file with its journal.
bool RemoveDatabaseFile(const std::filesystem::path& path);

}  // namespace korvan::sql
