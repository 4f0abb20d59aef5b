#include "platform/local/client_maintenance.h"

#include <algorithm>
#include <list>

#include "platform/files.h"
#include "platform/local/family_store.h"
#include "platform/local/member_records.h"

namespace korvan::client_maintenance {
namespace {

std::vector<int> YearsOf(const ClientDatabase& clients, int familyId) {
    std::optional<std::vector<int>> years = clients.layout().yearsOf(familyId);
    if (!years)
        throw sql::Error{FlatError::CannotOpen};
    return std::move(*years);
}

void RefuseFlagged(ClientDatabase& clients, int familyId, std::span<const int> years) {
    for (const int year : years)
        if (FamilyStore(clients, familyId, year).isFlagged())
            throw sql::Error{FlatError::Flagged};
}

void FailIfAskedTo(const ClientDatabase& clients) {
    if (clients.station().faults.commits)
        throw sql::Error{FlatError::WriteFailed};
}

void PromoteSpouseIfHeadless(FamilyStore& store) {
    std::vector<MemberRow> members = store.ReadMembers();
    const auto spouse = std::ranges::find(members, ClientType::Spouse, &MemberRow::type);
    if (spouse == members.end() || std::ranges::count(members, ClientType::Head, &MemberRow::type) > 0)
        return;
    spouse->type = ClientType::Head;
    store.file().Run("UPDATE members SET type = ? WHERE id = ?", spouse->type, spouse->clientId);
    store.Summarise(*spouse);
}

void RenumberMember(FamilyStore& store, int oldId, int newId) {
    store.file().Run("UPDATE members SET id = ? WHERE id = ?", newId, oldId);
    for (const MemberRow& member : store.ReadMembers()) {
        std::optional<Bytes> permanent = store.ReadRecord(member.clientId, {rec::Permanent});
        if (!permanent)
            continue;
        member_records::Renumber(*permanent, store.clients().layout().type, oldId, newId);
        store.WriteRecord(member.clientId, {rec::Permanent}, permanent);
    }
}

// Nothing is committed until every file has taken its change; the client database comes last.
void RenumberInFiles(ClientDatabase& clients, int familyId, std::span<const int> years, int oldId,
                     int newId) {
    std::list<FamilyStore> stores;
    std::list<sql::Transaction> transactions;
    for (const int year : years) {
        FamilyStore& store = stores.emplace_back(clients, familyId, year);
        transactions.emplace_back(store.file());
        RenumberMember(store, oldId, newId);
    }
    transactions.emplace_back(clients.connection());
    if (client_rows::IsNumberTaken(clients.connection(), newId))
        throw sql::Error{FlatError::NumberTaken};
    client_rows::Renumber(clients.connection(), oldId, newId);
    FailIfAskedTo(clients);
    for (sql::Transaction& transaction : transactions)
        transaction.Commit();
}

// Works on copies, so that the family stays whole under its old number until the database has the new one.
void RenumberFamily(ClientDatabase& clients, std::span<const int> years, int oldId, int newId) {
    const DataLayout& layout = clients.layout();
    for (const int year : YearsOf(clients, newId))
        if (!FamilyStore(clients, newId, year).ReadMembers().empty())
            throw sql::Error{FlatError::NumberTaken};

    const FlatError error = sql::Attempt([&] {
        for (const int year : years) {
            const std::optional<Bytes> file = ReadWholeFile(layout.familyFile(oldId, year));
            if (!file || !WriteWholeFile(layout.familyFile(newId, year), *file))
                throw sql::Error{FlatError::WriteFailed};
        }
        RenumberInFiles(clients, newId, years, oldId, newId);
    });
    for (const int year : years)
        sql::RemoveDatabaseFile(layout.familyFile(error == FlatError::None ? oldId : newId, year));
    if (error != FlatError::None)
        throw sql::Error{error};
}

}  // namespace

void RemoveFromYear(ClientDatabase& clients, int familyId, int clientId, int taxYear) {
    FamilyStore store(clients, familyId, taxYear);
    if (!store.exists())
        return;
    sql::Transaction transaction(store.fileAndClients());
    store.RemoveMember(clientId);
    PromoteSpouseIfHeadless(store);
    FailIfAskedTo(clients);
    transaction.Commit();
    if (store.ReadMembers().empty())
        sql::RemoveDatabaseFile(store.path());
}

void RemoveFromEveryYear(ClientDatabase& clients, int familyId, int clientId) {
    const std::vector<int> years = YearsOf(clients, familyId);
    RefuseFlagged(clients, familyId, years);
    for (const int year : years)
        RemoveFromYear(clients, familyId, clientId, year);
    client_rows::Remove(clients.connection(), clientId);  // in case a year's file had gone missing
}

void Renumber(ClientDatabase& clients, int familyId, int oldId, int newId) {
    if (newId <= 0 || client_rows::IsNumberTaken(clients.connection(), newId))
        throw sql::Error{FlatError::NumberTaken};
    const std::vector<int> years = YearsOf(clients, familyId);
    RefuseFlagged(clients, familyId, years);
    if (familyId == oldId)
        RenumberFamily(clients, years, oldId, newId);
    else
        RenumberInFiles(clients, familyId, years, oldId, newId);
}

}  // namespace korvan::client_maintenance
