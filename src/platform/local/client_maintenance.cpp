#include "platform/local/client_maintenance.h"

#include <algorithm>
#include <list>

#include "platform/files.h"
#include "platform/local/family_store.h"
#include "platform/local/local_review.h"
#include "platform/local/local_services.h"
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

// Beside the family files, a number names the web data of a family head, and the notice and CRA pages of
// a family begin with the family's number. They move with the number, in every year's folder: a year whose
// family file was discarded keeps them too, for whoever has the number when that year is keyed again. Any
// that another client left under the new number refuses the change, since it would then be read as the
// renumbered client's.
class FilesUnderNumber {
public:
    FilesUnderNumber(const DataLayout& layout, int oldId, int newId, bool family) {
        const std::string oldStart = std::to_string(oldId) + '-';
        const std::string newStart = std::to_string(newId) + '-';
        for (const std::filesystem::path& folder : YearFolders(layout)) {
            Add(folder / "webdata" / std::to_string(oldId), folder / "webdata" / std::to_string(newId));
            for (const char* pages : {"noa-adc", "cor-file"}) {
                for (const std::string& name : family ? Names(folder / pages) : std::vector<std::string>{}) {
                    if (name.starts_with(newStart))
                        throw sql::Error{FlatError::NumberTaken};
                    if (name.starts_with(oldStart))
                        Add(folder / pages / ToPath(name),
                            folder / pages / ToPath(newStart + name.substr(oldStart.size())));
                }
            }
        }
    }
    FilesUnderNumber(const FilesUnderNumber&) = delete;
    FilesUnderNumber& operator=(const FilesUnderNumber&) = delete;
    // Puts back what was moved, unless the change was kept.
    ~FilesUnderNumber() {
        std::error_code ignored;
        for (std::size_t i = moved_; i > 0; --i)
            std::filesystem::rename(moves_[i - 1].second, moves_[i - 1].first, ignored);
    }

    void Move() {
        for (const auto& [from, to] : moves_) {
            std::error_code error;
            std::filesystem::rename(from, to, error);
            if (error)
                throw sql::Error{FlatError::WriteFailed};
            ++moved_;
        }
    }
    void Keep() { moved_ = 0; }

private:
    static std::vector<std::filesystem::path> YearFolders(const DataLayout& layout) {
        std::vector<std::filesystem::path> folders;
        for (const std::string& name : Names(layout.typeFolder()))
            if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
                folders.push_back(layout.typeFolder() / ToPath(name));
        return folders;
    }
    static std::vector<std::string> Names(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error))
            names.push_back(PathText(entry->path().filename()));
        if (error && error != std::errc::no_such_file_or_directory)
            throw sql::Error{FlatError::CannotOpen};
        return names;
    }
    void Add(const std::filesystem::path& from, const std::filesystem::path& to) {
        std::error_code error;
        if (std::filesystem::exists(to, error) || error)
            throw sql::Error{error ? FlatError::CannotOpen : FlatError::NumberTaken};
        if (std::filesystem::exists(from, error))
            moves_.emplace_back(from, to);
        else if (error)
            throw sql::Error{FlatError::CannotOpen};
    }

    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moves_;
    std::size_t moved_ = 0;
};

// Nothing is committed until every file has taken its change; the client database comes last. `familyId`
// is the family's number when the change is done, `oldFamilyId` before it.
void RenumberInFiles(ClientDatabase& clients, int familyId, int oldFamilyId, std::span<const int> years,
                     int oldId, int newId) {
    const bool family = oldFamilyId == oldId;
    FilesUnderNumber files(clients.layout(), oldId, newId, family);
    // The review tags and the vault's entry are kept apart from the client database.
    std::list<sql::Database> kept;
    std::list<FamilyStore> stores;
    std::list<sql::Transaction> transactions;  // ends before the files that it holds
    for (const int year : years) {
        FamilyStore& store = stores.emplace_back(clients, familyId, year);
        transactions.emplace_back(store.file());
        RenumberMember(store, oldId, newId);
    }
    const ReturnType type = clients.layout().type;
    const auto renumberIn = [&](std::optional<sql::Database> database, auto renumber) {
        if (!database)
            return;
        sql::Database& opened = kept.emplace_back(std::move(*database));
        transactions.emplace_back(opened);
        if (!renumber(opened))
            throw sql::Error{FlatError::NumberTaken};
    };
    renumberIn(LocalReview::OpenTagsIfKept(clients.station()), [&](sql::Database& tags) {
        return LocalReview::RenumberTags(tags, type, oldId, newId, family);
    });
    renumberIn(LocalVault::OpenIfKept(clients.station()),
               [&](sql::Database& vault) { return LocalVault::RenumberClient(vault, type, oldId, newId); });
    transactions.emplace_back(clients.connection());
    if (client_rows::IsNumberTaken(clients.connection(), newId))
        throw sql::Error{FlatError::NumberTaken};
    client_rows::Renumber(clients.connection(), oldId, newId);
    FailIfAskedTo(clients);
    files.Move();
    for (sql::Transaction& transaction : transactions)
        transaction.Commit();
    files.Keep();
}

// Works on copies, so that the family stays whole under its old number until the database has the new one.
void RenumberFamily(ClientDatabase& clients, std::span<const int> years, int oldId, int newId) {
    const DataLayout& layout = clients.layout();
    for (const int year : YearsOf(clients, newId))
        if (!FamilyStore(clients, newId, year).ReadMembers().empty())
            throw sql::Error{FlatError::NumberTaken};
    // A journal left under the new number would be played back into the copy as if it were its own.
    for (const int year : years) {
        std::error_code error;
        std::filesystem::path journal = layout.familyFile(newId, year);
        journal += "-journal";
        if (std::filesystem::exists(journal, error) && std::filesystem::file_size(journal, error) != 0)
            throw sql::Error{FlatError::NumberTaken};
    }

    const FlatError error = sql::Attempt([&] {
        for (const int year : years) {
            const std::optional<Bytes> file = ReadWholeFile(layout.familyFile(oldId, year));
            if (!file || !WriteWholeFile(layout.familyFile(newId, year), *file))
                throw sql::Error{FlatError::WriteFailed};
        }
        RenumberInFiles(clients, newId, oldId, years, oldId, newId);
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
        RenumberInFiles(clients, familyId, familyId, years, oldId, newId);
}

}  // namespace korvan::client_maintenance
