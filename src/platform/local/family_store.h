// The SQLite file of one family and year, row by row. Its operations throw sql::Error. Reading never
// creates the file; writing does.
#pragma once

#include <compare>

#include "platform/local/client_database.h"

namespace korvan {

struct MemberRow {
    int clientId = 0;
    int number = 0;
    ClientType type = ClientType::None;
    int carryForwardStamp = 0;
};

struct RecordKey {
    int type;
    int plan = 0;

    auto operator<=>(const RecordKey&) const = default;
};

class FamilyStore {
public:
    // Thrown by Summarise when the client database must change in a transaction that only reads it. Where
    // it is not caught for a second try, it is the write failure that it also is.
    struct ClientsToChange : sql::Error {};

    FamilyStore(ClientDatabase& clients, int familyId, int taxYear);

    ClientDatabase& clients() const { return clients_; }
    int familyId() const { return familyId_; }
    int taxYear() const { return taxYear_; }
    std::filesystem::path path() const { return clients_.layout().familyFile(familyId_, taxYear_); }
    bool exists() const;

    sql::Database& file();
    // With the client database attached, for a transaction over both.
    sql::Database& fileAndClients();
    // A transaction over fileAndClients() that locks only this file: it reads the client database and
    // commits without it.
    sql::Transaction WriteFileOnly();

    bool isFlagged();
    std::vector<MemberRow> ReadMembers();
    void AddMember(int clientId, ClientType type);
    // With the member's rows of the year and the update packages parked for it in this year, or in any
    // year when it leaves every year.
    void RemoveMember(int clientId, bool everyYear = false);

    std::optional<Bytes> ReadRecord(int clientId, RecordKey key);
    // Nothing deletes the record.
    void WriteRecord(int clientId, RecordKey key, const std::optional<Bytes>& bytes);

    // Derives the member's rows in the client database from what this file now holds, and writes them
    // only where they differ.
    void Summarise(const MemberRow& member);

private:
    sql::Unformatted unformatted();

    ClientDatabase& clients_;
    int familyId_;
    int taxYear_;
    std::optional<sql::Database> file_;
    bool attached_ = false;
};

}  // namespace korvan
