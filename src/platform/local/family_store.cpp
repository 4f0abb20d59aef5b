/*
 * Keeps one family's members and their records for one tax year in an SQLite file, and carries a
 * summary of each member over to the client database. The file is opened at first use, and the
 * client database is attached to the same connection when a call needs both, so one statement or
 * transaction can reach the two. Reads ask first whether the file exists, so that looking at an
 * absent family does not create it. Stored records carry a checksum, which is tested on reading
 * and also yields the stamp that tells the summary of a changed carry-forward.
 */
#include "platform/local/family_store.h"

#include <zlib.h>

#include "platform/local/local_update.h"
#include "platform/local/member_records.h"

namespace korvan {
namespace {

// The cascades let a deleted or renumbered member take its records, variables and print fields
// along. The sections table names no member, so they do not reach it.
constexpr sql::Text kSchema = R"(
    CREATE TABLE family (flagged INTEGER NOT NULL);
    INSERT INTO family VALUES (0);
    CREATE TABLE members (
        id INTEGER PRIMARY KEY, number INTEGER NOT NULL, type INTEGER NOT NULL,
        carry_forward_stamp INTEGER NOT NULL DEFAULT 0);
    CREATE TABLE records (
        member INTEGER REFERENCES members ON DELETE CASCADE ON UPDATE CASCADE,
        type INTEGER, plan INTEGER, data BLOB NOT NULL, checksum INTEGER NOT NULL,
        PRIMARY KEY (member, type, plan));
    CREATE TABLE variables (
        member INTEGER REFERENCES members ON DELETE CASCADE ON UPDATE CASCADE,
        name BLOB, value BLOB NOT NULL, PRIMARY KEY (member, name)) WITHOUT ROWID;
    CREATE TABLE print_fields (
        member INTEGER REFERENCES members ON DELETE CASCADE ON UPDATE CASCADE,
        page BLOB, field INTEGER, value BLOB NOT NULL, PRIMARY KEY (member, page, field)) WITHOUT ROWID;
    CREATE TABLE sections (
        sequence INTEGER PRIMARY KEY AUTOINCREMENT, section INTEGER NOT NULL, data BLOB NOT NULL))";

std::uint32_t Checksum(ByteSpan bytes) {
    return static_cast<std::uint32_t>(::crc32_z(0, bytes.data(), bytes.size()));
}

}  // namespace

FamilyStore::FamilyStore(ClientDatabase& clients, int familyId, int taxYear)
    : clients_(clients), familyId_(familyId), taxYear_(taxYear) {}

bool FamilyStore::exists() const {
    std::error_code error;
    const bool found = std::filesystem::exists(path(), error);
    // A folder that cannot be looked into must not pass for an empty one.
    if (error)
        throw sql::Error{FlatError::CannotOpen};
    return found;
}

sql::Database& FamilyStore::file() {
    // An attachment belongs to its connection, so a reopened file starts without one. The flag is
    // cleared first: if opening throws, the next call still attaches again.
    if (!file_ || file_->isStale()) {
        attached_ = false;
        file_.emplace(path(), kSchema, clients_.station().durable, unformatted());
    }
    return *file_;
}

// A file without its schema is new, as one that an interrupted first save left empty, unless the client
// database already has the family in that year: then what the file held is lost, and made anew it would
// pass for a family without returns.
sql::Unformatted FamilyStore::unformatted() {
    // The fallback is true, so a lookup without an answer leads to Damaged and not to a fresh,
    // empty family.
    const bool known = sql::ValueOr(
        true, [&] { return client_rows::HasFamilyYear(clients_.connection(), familyId_, taxYear_); });
    return known ? sql::Unformatted::Damaged : sql::Unformatted::New;
}

sql::Database& FamilyStore::fileAndClients() {
    sql::Database& database = file();
    if (!attached_) {
        clients_.connection();  // creates the database in a new office
        database.Attach(clients_.layout().clientDatabase());
        attached_ = true;
    }
    return database;
}

sql::Transaction FamilyStore::WriteFileOnly() {
    // The update matches no row but still takes SQLite's write lock, and only on the family's own
    // file, leaving the client database free for other workstations.
    return sql::Transaction(fileAndClients(), "UPDATE main.family SET flagged = flagged WHERE 0");
}

bool FamilyStore::isFlagged() {
    // An empty result also differs from 0, so a family table without its row counts as flagged.
    return exists() && file().Integer("SELECT flagged FROM family") != 0;
}

std::vector<MemberRow> FamilyStore::ReadMembers() {
    std::vector<MemberRow> members;
    if (!exists())
        return members;
    sql::Statement rows =
        file().Query("SELECT id, number, type, carry_forward_stamp FROM members ORDER BY number");
    while (rows.Step())
        members.push_back(
            {rows.integer(0), rows.integer(1), static_cast<ClientType>(rows.integer(2)), rows.integer(3)});
    return members;
}

void FamilyStore::AddMember(int clientId, ClientType type) {
    sql::Database& database = fileAndClients();
    // Another workstation may have given the number, or the place, to someone else meanwhile.
    const bool inOtherFamily = client_rows::FamilyOf(database, clientId).value_or(familyId_) != familyId_;
    // Only types up to Spouse are places held by one member; later types may repeat. The client's
    // number must be new in either case.
    const bool placeTaken = database
                                .Integer("SELECT 1 FROM members WHERE id = ?1 OR (type = ?2 AND type <= ?3)",
                                         clientId, type, ClientType::Spouse)
                                .has_value();
    if (inOtherFamily || placeTaken)
        throw sql::Error{FlatError::NumberTaken};
    // Numbers 1 and 3 give 4, so gaps stay; an empty table gives 1.
    database.Run(
        "INSERT INTO members (id, number, type) SELECT ?, coalesce(max(number), 0) + 1, ? FROM members",
        clientId, type);
}

void FamilyStore::RemoveMember(int clientId, bool everyYear) {
    sql::Database& database = fileAndClients();
    // Asked before the delete, while the row is still there. A client this file does not hold
    // keeps its year in the client database.
    if (database.Integer("SELECT 1 FROM members WHERE id = ?", clientId))
        client_rows::RemoveYear(database, clientId, taxYear_);
    database.Run("DELETE FROM members WHERE id = ?", clientId);
    DropParkedUpdatesFor(*this, clientId, everyYear);
}

std::optional<Bytes> FamilyStore::ReadRecord(int clientId, RecordKey key) {
    if (!exists())
        return std::nullopt;
    sql::Statement row =
        file().Query("SELECT data, checksum FROM records WHERE member = ? AND type = ? AND plan = ?",
                     clientId, key.type, key.plan);
    if (!row.Step())
        return std::nullopt;
    Bytes bytes = row.bytes(0);
    if (Checksum(bytes) != row.wide(1))
        throw sql::Error{FlatError::ReadFailed};
    return bytes;
}

// Without bytes the record is deleted; empty bytes are stored as a record.
void FamilyStore::WriteRecord(int clientId, RecordKey key, const std::optional<Bytes>& bytes) {
    if (bytes)
        file().Run("REPLACE INTO records VALUES (?, ?, ?, ?, ?)", clientId, key.type, key.plan, *bytes,
                   Checksum(*bytes));
    else
        file().Run("DELETE FROM records WHERE member = ? AND type = ? AND plan = ?", clientId, key.type,
                   key.plan);
}

void FamilyStore::Summarise(const MemberRow& member) {
    const auto read = [&](int type) { return ReadRecord(member.clientId, {type}).value_or(Bytes{}); };
    const Bytes permanent = read(rec::Permanent);
    const CZqDbRec client{member_records::IdentityOf(member.clientId, permanent, clients_.layout().type),
                          familyId_, member.type, member_records::MemberStampOf(permanent)};
    // The stamp is odd and fits a positive int, so 0 is left to mean no record: checksum 0 gives
    // 1, and 4294967295 gives 2147483647. Checksums 4 to 7 all give 3, so a rare change can go
    // unnoticed.
    const std::optional<int> carryForwardStamp =
        file().Integer("SELECT (checksum >> 1) | 1 FROM records WHERE member = ? AND type = ? AND plan = 0",
                       member.clientId, rec::CarryForward);
    const SummaryRec year{.taxYear = taxYear_,
                          .summaryStatus = client.summaryStatus,
                          .yearStatus = member_records::StatusOf(read(rec::Year)),
                          .carryForwardStamp = carryForwardStamp.value_or(0)};
    sql::Database& database = fileAndClients();
    // Compared before asking for write access, so an unchanged summary also passes in a
    // transaction that writes the family's file only.
    if (client_rows::Holds(database, client, year))
        return;
    if (!database.writesAttached())
        throw ClientsToChange{{FlatError::WriteFailed}};
    client_rows::Store(database, client, year);
}

}  // namespace korvan
