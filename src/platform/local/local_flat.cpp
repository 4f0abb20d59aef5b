/*
 * Runs the operations on whole clients and families for the return type in force at each call.
 * Deleting, discarding and renumbering follow one path: Settled deals with changes left unfinished
 * and refuses on damage, Hold makes sure that this workstation holds the family, and
 * client_maintenance makes the change. The lock managers share one registry, through which Hold
 * finds a family already held here. Audit events go to a database of their own.
 */
#include "platform/local/local_flat.h"

#include "platform/local/client_maintenance.h"
#include "platform/local/local_family_file.h"
#include "platform/local/unfinished_changes.h"

namespace korvan {
namespace {

// RecordEvent binds its values and AuditTrail reads them by the position of these columns, so all
// three must change together.
constexpr sql::Text kAuditSchema = R"(
    CREATE TABLE events (
        event INTEGER, family INTEGER, client INTEGER, plan INTEGER, status INTEGER, text BLOB,
        time INTEGER, user BLOB, machine BLOB))";

}  // namespace

// Station and type are kept by reference and must outlive this object. When the caller changes the
// type's value, the next call works with that type's folder and database.
LocalFlat::LocalFlat(const Workstation& station, const ReturnType& type)
    : station_(station), type_(type), audit_(kAuditSchema, station.durable) {}

// A change that another workstation's kill left is finished or undone before an operation of this
// workstation uses the client database: waiting for the change lock at the first settling of the type,
// since a start can wait, and later only when it is free, since a change under way keeps its numbers from
// everyone until it is done. A change of this workstation's own is under way while it holds the lock.
const Settlement& LocalFlat::Settle() {
    ClientDatabase& clients = database();
    // The type is marked before the settling runs, so even if that fails, later calls no longer
    // wait.
    const bool first = settled_.insert(type_).second;
    if (!first && ChangeLock::isHeldHere())
        return settlement_ = {};
    const auto patience =
        first ? client_maintenance::Patience::Workstation : client_maintenance::Patience::None;
    return settlement_ = client_maintenance::FinishUnfinished(clients, locks_, patience);
}

ClientDatabase& LocalFlat::database() {
    // Builds a database only for a type not met before. Entries of a map do not move, so
    // references stay good, and LocalFamilyFile can tell by the address that the type has changed.
    return databases_.try_emplace(type_, station_, layout()).first->second;
}

ClientDatabase& LocalFlat::Settled() {
    if (!Settle().damaged.empty())
        throw sql::Error{FlatError::Damaged};
    return database();
}

std::unique_ptr<CFamFile> LocalFlat::NewFamFile() {
    // The file gets functions and not a database, so that each load asks for the one then in
    // force. They hold a pointer to this object, which must outlive the file.
    return std::make_unique<LocalFamilyFile>([this]() -> ClientDatabase& { return database(); },
                                             [this] { std::ignore = Settle(); });
}

std::unique_ptr<CClientLockMgr> LocalFlat::NewLockMgr() {
    return std::make_unique<LocalLockMgr>(station_, type_, locks_);
}

int LocalFlat::FamilyOf(int clientId) {
    const std::optional<int> familyId = client_rows::FamilyOf(database().connection(), clientId);
    if (!familyId)
        throw sql::Error{FlatError::NotFound};
    return *familyId;
}

// Spare is locked only if no manager in the registry holds the family. The result may be spare
// itself, so the caller must keep it alive until the change is done.
LocalLockMgr& LocalFlat::Hold(int familyId, LocalLockMgr& spare) {
    for (LocalLockMgr* manager : locks_)
        if (manager->holds(familyId))
            return *manager;
    if (!spare.Lock(familyId))
        throw sql::Error{FlatError::Locked};
    return spare;
}

FlatError LocalFlat::DeleteClient(int clientId) {
    return sql::Attempt([&] {
        ClientDatabase& clients = Settled();
        const int familyId = FamilyOf(clientId);
        LocalLockMgr lock(station_, type_, locks_);
        Hold(familyId, lock);
        client_maintenance::RemoveFromEveryYear(clients, familyId, clientId);
    });
}

FlatError LocalFlat::DeleteFamily(int familyId) {
    return sql::Attempt([&] {
        ClientDatabase& clients = Settled();
        LocalLockMgr lock(station_, type_, locks_);
        Hold(familyId, lock);
        const std::vector<CZqDbRec> family = clients.GetFamily(familyId);
        if (family.empty())
            throw sql::Error{FlatError::NotFound};
        // The head goes last, so that the family stays sound member by member.
        std::vector<int> members;
        // Relies on GetFamily listing the head first: 10, 11, 12 are removed as 12, 11, 10.
        for (auto member = family.rbegin(); member != family.rend(); ++member)
            members.push_back(member->clientId);
        client_maintenance::RemoveFromEveryYear(clients, familyId, members);
    });
}

std::optional<LockResult> LocalFlat::ChangesHolder() const {
    return ChangeLock::Holder(layout());
}

FlatError LocalFlat::RenumberClient(int oldId, int newId) {
    return sql::Attempt([&] {
        ClientDatabase& clients = Settled();
        const int familyId = FamilyOf(oldId);
        LocalLockMgr oldLock(station_, type_, locks_);
        LocalLockMgr& holder = Hold(familyId, oldLock);
        LocalLockMgr newLock(station_, type_, locks_);
        if (!newLock.Lock(newId))
            throw sql::Error{FlatError::NumberTaken};
        client_maintenance::Renumber(clients, familyId, oldId, newId);
        // A family bears the number of its head. In family 10, renumbering client 11 to 20 leaves
        // the family's lock alone, while renumbering client 10 to 20 moves the family, so the
        // manager that held 10 trades locks with the one that took 20.
        if (familyId == oldId)
            holder.Swap(newLock);
    });
}

FlatError LocalFlat::DiscardClient(int clientId, int taxYear) {
    return sql::Attempt([&] {
        ClientDatabase& clients = Settled();
        const int familyId = FamilyOf(clientId);
        LocalLockMgr lock(station_, type_, locks_);
        Hold(familyId, lock);
        client_maintenance::RemoveFromYear(clients, familyId, clientId, taxYear);
    });
}

bool LocalFlat::RecordEvent(const AuditEntry& entry) {
    return sql::Succeeds([&] {
        audit_.at(layout().auditTrail())
            .Run("INSERT INTO events VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", static_cast<int>(entry.event),
                 entry.familyId, entry.clientId, entry.plan, entry.status, entry.text, station_.clock.now(),
                 station_.user, station_.machine);
    });
}

// A failed read gives an empty trail, just as having no events does. Time, user and machine are
// stored but not returned.
std::vector<AuditEntry> LocalFlat::AuditTrail() {
    return sql::ValueOr(std::vector<AuditEntry>(), [&] {
        std::vector<AuditEntry> trail;
        sql::Statement rows = audit_.at(layout().auditTrail()).Query("SELECT * FROM events ORDER BY rowid");
        while (rows.Step())
            trail.push_back({static_cast<AuditEvent>(rows.integer(0)), rows.integer(1), rows.integer(2),
                             rows.integer(3), static_cast<StatusWord>(rows.wide(4)), rows.text(5)});
        return trail;
    });
}

FlatError LocalFlat::SetFlagged(int familyId, int taxYear, bool flagged) {
    return sql::Attempt([&] {
        // Needs no WHERE, since the file belongs to one family. It uses database() and not
        // Settled(), so damage that blocks other changes does not block this one.
        FamilyStore(database(), familyId, taxYear).file().Run("UPDATE family SET flagged = ?", flagged);
    });
}

}  // namespace korvan
