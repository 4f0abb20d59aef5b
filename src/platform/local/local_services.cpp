/*
 * Keeps two SQLite lists in the data folder, one of vault clients and one of portal clients, each
 * opened lazily through its own database() accessor. Both key their rows by form and client
 * number, and the form is taken from the host's current return type at the moment of each call, so
 * the same client number under another return type is another row. Instance methods funnel their
 * changes through one small helper per class, which fixes the order in which values are bound. The
 * static vault functions work on a database handed out by OpenIfKept, so that a caller can
 * renumber inside its own transaction.
 */
#include "platform/local/local_services.h"

#include <fmt/format.h>

#include "platform/files.h"

namespace korvan {
namespace {

constexpr sql::Text kVaultSchema = R"(
    CREATE TABLE clients (
        form INTEGER, id INTEGER, name BLOB, directory BLOB, sin BLOB, email BLOB, PRIMARY KEY (form, id)))";

constexpr sql::Text kPortalSchema = R"(
    CREATE TABLE clients (
        form INTEGER, id INTEGER, signing_officer BLOB, pending_signatures INTEGER, PRIMARY KEY (form, id)))";

std::filesystem::path VaultFile(const Workstation& station) {
    return station.dataFolder / "vault" / "vault.db";
}

}  // namespace

LocalVault::LocalVault(const Workstation& station, const ReturnType& type)
    : station_(station), type_(type), database_(kVaultSchema, station.durable) {}

sql::Database& LocalVault::database() const {
    return database_.at(VaultFile(station_));
}

std::optional<sql::Database> LocalVault::OpenIfKept(const Workstation& station) {
    // Opening would create the file from the schema, so its existence is tested first and an
    // office without a vault stays without one.
    if (!FileExists(VaultFile(station)))
        return std::nullopt;
    return std::optional<sql::Database>(std::in_place, VaultFile(station), kVaultSchema, station.durable);
}

bool LocalVault::RenumberClient(sql::Database& vault, ReturnType type, int oldId, int newId) {
    // The pair of form and id is the primary key, so a row under the new number has to be ruled
    // out before the update. A client with no row under the old number still gives true, since
    // nothing stands in the way.
    if (vault.Integer("SELECT 1 FROM clients WHERE form = ? AND id = ?", FormNumber(type), newId))
        return false;
    // The numbered parameters let the values be passed as form, old, new although the new id
    // stands first in the statement.
    vault.Run("UPDATE clients SET id = ?3 WHERE form = ?1 AND id = ?2", FormNumber(type), oldId, newId);
    return true;
}

std::string LocalVault::GetDocVaultDataDirectory() const {
    return PathText(station_.dataFolder / "vault");
}

std::string LocalVault::GetDocVaultClientID(int clientId) const {
    return fmt::format("T{}-{}", FormNumber(type_), clientId);
}

bool LocalVault::AddClientToDocVault(int clientId, std::string_view name, std::string_view directory) {
    return sql::Succeeds([&] {
        // SIN and email stay NULL until their setters run. A client that is already listed breaks
        // the primary key, so the existing row is not overwritten.
        database().Run("INSERT INTO clients (form, id, name, directory) VALUES (?, ?, ?, ?)",
                       FormNumber(type_), clientId, name, directory);
    });
}

bool LocalVault::SetDocVaultClientSIN(int clientId, std::string_view sin) {
    return Update("UPDATE clients SET sin = ? WHERE form = ? AND id = ?", clientId, sin);
}

bool LocalVault::SetDocVaultClientEmail(int clientId, std::string_view email) {
    return Update("UPDATE clients SET email = ? WHERE form = ? AND id = ?", clientId, email);
}

// Every statement given here must take the value first, then the form, then the client. The client
// is looked up beforehand because an UPDATE that matches no row is not an error in SQL.
bool LocalVault::Update(sql::Text statement, int clientId, std::string_view value) {
    return IsDvltClientExist(clientId) &&
           sql::Succeeds([&] { database().Run(statement, value, FormNumber(type_), clientId); });
}

std::optional<LocalVault::Client> LocalVault::Find(int clientId) const {
    std::optional<Client> client;
    sql::Attempt([&] {
        sql::Statement row = database().Query(
            "SELECT name, sin, email FROM clients WHERE form = ? AND id = ?", FormNumber(type_), clientId);
        if (row.Step())
            client = Client{row.text(0), row.text(1), row.text(2)};
    });
    return client;
}

LocalPortal::LocalPortal(const Workstation& station, const ReturnType& type)
    : station_(station), type_(type), database_(kPortalSchema, station.durable) {}

sql::Database& LocalPortal::database() const {
    return database_.at(station_.dataFolder / "portal.db");
}

// Binds the form number ahead of the given values, so each statement must have the form as its
// first parameter.
template <typename... Values>
bool LocalPortal::Change(sql::Text statement, const Values&... values) {
    return sql::Succeeds([&] { database().Run(statement, FormNumber(type_), values...); });
}

std::optional<UlvexClientInfo> LocalPortal::GetUlvexClientInfo(int clientId) const {
    std::optional<UlvexClientInfo> info;
    sql::Attempt([&] {
        sql::Statement row = database().Query(
            "SELECT signing_officer, pending_signatures FROM clients WHERE form = ? AND id = ?",
            FormNumber(type_), clientId);
        if (row.Step())
            info = UlvexClientInfo{row.text(0), row.integer(1)};
    });
    return info;
}

bool LocalPortal::RevokeAllUlvexEsignatureRequests(int clientId) {
    return Change("UPDATE clients SET pending_signatures = 0 WHERE form = ? AND id = ?", clientId);
}

bool LocalPortal::DeleteUlvexSigningOfficerClient(int clientId) {
    // The row itself stays, with its count of pending signatures; DeleteUlvexClient removes the
    // whole row.
    return Change("UPDATE clients SET signing_officer = NULL WHERE form = ? AND id = ?", clientId);
}

bool LocalPortal::DeleteUlvexClient(int clientId) {
    return Change("DELETE FROM clients WHERE form = ? AND id = ?", clientId);
}

bool LocalPortal::UlvexClientRenumber(int oldId, int newId) {
    return Change("UPDATE clients SET id = ?3 WHERE form = ?1 AND id = ?2", oldId, newId);
}

bool LocalPortal::Link(int clientId, const UlvexClientInfo& info) {
    // Replaces the whole row, so both the officer and the pending count must be given. The values
    // follow the column order of kPortalSchema.
    return Change("REPLACE INTO clients VALUES (?, ?, ?, ?)", clientId, info.signingOfficer,
                  info.pendingSignatures);
}

}  // namespace korvan
