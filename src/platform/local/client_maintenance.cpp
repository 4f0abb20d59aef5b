#include "platform/local/client_maintenance.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/data_folders.h"
#include "platform/files.h"
#include "platform/local/family_store.h"
#include "platform/local/local_review.h"
#include "platform/local/local_services.h"
#include "platform/local/member_records.h"
#include "platform/local/staged_page.h"
#include "platform/local/unfinished_changes.h"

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

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        names.push_back(PathText(entry->path().filename()));
    if (error && error != std::errc::no_such_file_or_directory)
        throw sql::Error{FlatError::CannotOpen};
    return names;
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
// family file was discarded keeps them too, for whoever has the number when that year is keyed again.
template <typename Visit>
void ForFilesUnderNumber(const DataLayout& layout, int from, int to, bool family, Visit visit) {
    const std::optional<std::vector<int>> years = layout.years();
    if (!years)
        throw sql::Error{FlatError::CannotOpen};
    const std::string fromStart = data_folders::PagePrefix(from);
    const std::string toStart = data_folders::PagePrefix(to);
    for (const int year : *years) {
        visit(layout.webData(from, year), layout.webData(to, year));
        if (!family)
            continue;
        for (const std::string_view pages : data_folders::kPageFolders) {
            const std::filesystem::path folder = layout.yearFolder(year) / pages;
            for (const std::string& name : Names(folder))
                if (name.starts_with(fromStart))
                    visit(folder / ToPath(name), folder / ToPath(toStart + name.substr(fromStart.size())));
                else if (name.starts_with(toStart))
                    visit(std::filesystem::path(), folder / ToPath(name));
        }
    }
}

// Any file that another client left under the new number refuses the change, since it would then be read
// as the renumbered client's.
void RefuseFilesUnder(const DataLayout& layout, int oldId, int newId, bool family) {
    ForFilesUnderNumber(layout, oldId, newId, family, [](const auto&, const std::filesystem::path& to) {
        std::error_code error;
        if (std::filesystem::exists(to, error) || error)
            throw sql::Error{error ? FlatError::CannotOpen : FlatError::NumberTaken};
    });
}

// Moves what is still under `from`, so that it can be done again after an interruption, either way.
void MoveFilesUnder(const DataLayout& layout, int from, int to, bool family) {
    ForFilesUnderNumber(layout, from, to, family,
                        [](const std::filesystem::path& source, const std::filesystem::path& target) {
                            std::error_code error;
                            if (source.empty() || !std::filesystem::exists(source, error) ||
                                std::filesystem::exists(target, error))
                                return;
                            std::filesystem::rename(source, target, error);
                            if (error)
                                throw sql::Error{FlatError::WriteFailed};
                        });
}

// A renumbering as its record keeps it: `familyId` is the family's number before the change.
struct Renumbering {
    int familyId;
    int oldId;
    int newId;

    bool ofFamily() const { return familyId == oldId; }
    std::string recordName() const { return fmt::format("renumber-{}-{}", oldId, newId); }
};

// Renumbers the member in the tags and the vault, which are kept apart from the client database, each in a
// transaction of its own, or, unless `keep`, only tries to. False when one of them already has the number
// `to` for someone else.
bool RenumberKeptApart(const ClientDatabase& clients, const Renumbering& change, int from, int to,
                       bool keep = true) {
    const ReturnType type = clients.layout().type;
    bool renumbered = true;
    if (std::optional<sql::Database> tags = LocalReview::OpenTagsIfKept(clients.station())) {
        sql::Transaction transaction(*tags);
        renumbered = LocalReview::RenumberTags(*tags, type, from, to, change.ofFamily());
        if (keep)
            transaction.Commit();
    }
    if (std::optional<sql::Database> vault = LocalVault::OpenIfKept(clients.station())) {
        sql::Transaction transaction(*vault);
        renumbered = LocalVault::RenumberClient(*vault, type, from, to) && renumbered;
        if (keep)
            transaction.Commit();
    }
    return renumbered;
}

void RenumberInYears(ClientDatabase& clients, int familyId, int from, int to) {
    for (const int year : YearsOf(clients, familyId)) {
        FamilyStore store(clients, familyId, year);
        sql::Transaction transaction(store.file());
        RenumberMember(store, from, to);
        transaction.Commit();
    }
}

// Every step can be taken again, so that an interrupted renumbering is finished by running it once more.
// The client database takes the new number last: until then the change can be undone, and after it, it is
// finished. A family is renumbered on copies of its files, so that it stays whole under its old number.
void CarryOut(ClientDatabase& clients, const Renumbering& change, bool refuseTaken) {
    const DataLayout& layout = clients.layout();
    const int familyAfter = change.ofFamily() ? change.newId : change.familyId;
    if (change.ofFamily())
        for (const int year : YearsOf(clients, change.oldId))
            if (!FileExists(layout.familyFile(change.newId, year))) {
                const std::optional<Bytes> file = ReadWholeFile(layout.familyFile(change.oldId, year));
                if (!file || !WriteWholeFile(layout.familyFile(change.newId, year), *file))
                    throw sql::Error{FlatError::WriteFailed};
            }
    RenumberInYears(clients, familyAfter, change.oldId, change.newId);
    if (!RenumberKeptApart(clients, change, change.oldId, change.newId) && refuseTaken)
        throw sql::Error{FlatError::NumberTaken};
    MoveFilesUnder(layout, change.oldId, change.newId, change.ofFamily());
    FailIfAskedTo(clients);
    if (!client_rows::FamilyOf(clients.connection(), change.newId)) {
        sql::Transaction transaction(clients.connection());
        if (client_rows::IsNumberTaken(clients.connection(), change.newId))
            throw sql::Error{FlatError::NumberTaken};
        client_rows::Renumber(clients.connection(), change.oldId, change.newId);
        transaction.Commit();
    }
    if (change.ofFamily())
        for (const int year : YearsOf(clients, change.oldId))
            sql::RemoveDatabaseFile(layout.familyFile(change.oldId, year));
}

// The copies of a family under its new number, and any that a kill left half written.
void RemoveCopies(const DataLayout& layout, int newId) {
    const std::optional<std::vector<int>> years = layout.years();
    if (!years)
        throw sql::Error{FlatError::CannotOpen};
    for (const int year : *years) {
        const std::filesystem::path copy = layout.familyFile(newId, year);
        sql::RemoveDatabaseFile(copy);
        if (!RemoveDrafts(copy))
            throw sql::Error{FlatError::CannotOpen};
    }
}

// Only while the client database has not given the new number to anyone: what lies under it is then the
// change's own.
void Undo(ClientDatabase& clients, const Renumbering& change) {
    if (client_rows::FamilyOf(clients.connection(), change.newId))
        throw sql::Error{FlatError::NumberTaken};
    const DataLayout& layout = clients.layout();
    MoveFilesUnder(layout, change.newId, change.oldId, change.ofFamily());
    std::ignore = RenumberKeptApart(clients, change, change.newId, change.oldId);
    if (change.ofFamily())
        RemoveCopies(layout, change.newId);
    else
        RenumberInYears(clients, change.familyId, change.newId, change.oldId);
}

// The client database takes the new number in the commit that gives up the old one. When it has both, the
// new number went to another client while the change waited, and neither way could tell that client's files
// from the family's: the change is kept as it is.
void FinishOrUndo(ClientDatabase& clients, const Renumbering& change) {
    if (!client_rows::FamilyOf(clients.connection(), change.newId))
        Undo(clients, change);
    else if (!client_rows::FamilyOf(clients.connection(), change.oldId))
        CarryOut(clients, change, false);
    else
        throw sql::Error{FlatError::NumberTaken};
}

// Another change that waits to be finished may yet give its numbers to its own clients, or take them away.
// The client numbers that a waiting change names: a page's record names its tax year beside them.
std::vector<int> ClientNumbersOf(const UnfinishedChange& change) {
    if (change.kind == UnfinishedChange::Kind::Page && change.numbers.size() == 3)
        return {change.numbers[0], change.numbers[2]};
    return change.numbers;
}

void RefuseWaitingNumber(const ChangeLock& lock, const UnfinishedChange& change, int number) {
    for (const auto& [name, waiting] : lock.Records())
        if (waiting.kind != change.kind || waiting.numbers != change.numbers)
            if (std::ranges::count(ClientNumbersOf(waiting), number) > 0)
                throw sql::Error{FlatError::NumberTaken};
}

void RefuseTakenFamily(ClientDatabase& clients, std::span<const int> years, int newId) {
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
}

void RemoveClients(ClientDatabase& clients, int familyId, std::span<const int> clientIds) {
    const std::vector<int> years = YearsOf(clients, familyId);
    for (const int clientId : clientIds) {
        for (const int year : years)
            RemoveFromYear(clients, familyId, clientId, year);
        client_rows::Remove(clients.connection(), clientId);  // in case a year's file had gone missing
    }
}

std::string RemovalName(int familyId) {
    return fmt::format("remove-{}", familyId);
}

std::vector<int> Numbers(int familyId, std::span<const int> clientIds) {
    std::vector<int> numbers{familyId};
    numbers.insert(numbers.end(), clientIds.begin(), clientIds.end());
    return numbers;
}

// Under the family's lock. A record of a kind this program does not know is kept for the one that does.
void PlayBack(ClientDatabase& clients, const UnfinishedChange& change, LocalLockMgr::Registry& registry) {
    const std::vector<int>& numbers = change.numbers;
    switch (change.kind) {
    case UnfinishedChange::Kind::Renumbering: {
        if (numbers.size() != 3)
            break;
        const ReturnType type = clients.layout().type;
        LocalLockMgr target(clients.station(), type, registry);
        if (!target.Lock(numbers[2]).granted)
            throw sql::Error{FlatError::Locked};
        FinishOrUndo(clients, {.familyId = numbers[0], .oldId = numbers[1], .newId = numbers[2]});
        return;
    }
    case UnfinishedChange::Kind::Removal:
        RemoveClients(clients, numbers.front(), std::span(numbers).subspan(1));
        return;
    case UnfinishedChange::Kind::Delivery:
    case UnfinishedChange::Kind::Page: break;
    }
    throw sql::Error{FlatError::CannotOpen};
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

void RemoveFromEveryYear(ClientDatabase& clients, int familyId, std::span<const int> clientIds) {
    RefuseFlagged(clients, familyId, YearsOf(clients, familyId));
    ChangeLock lock(clients.layout());
    lock.Write(RemovalName(familyId),
               {.kind = UnfinishedChange::Kind::Removal, .numbers = Numbers(familyId, clientIds)});
    RemoveClients(clients, familyId, clientIds);
    lock.Strike(RemovalName(familyId));
}

void RemoveFromEveryYear(ClientDatabase& clients, int familyId, int clientId) {
    RemoveFromEveryYear(clients, familyId, std::span(&clientId, 1));
}

void Renumber(ClientDatabase& clients, int familyId, int oldId, int newId) {
    if (newId <= 0 || client_rows::IsNumberTaken(clients.connection(), newId))
        throw sql::Error{FlatError::NumberTaken};
    const std::vector<int> years = YearsOf(clients, familyId);
    RefuseFlagged(clients, familyId, years);
    const Renumbering change{.familyId = familyId, .oldId = oldId, .newId = newId};
    if (change.ofFamily())
        RefuseTakenFamily(clients, years, newId);
    RefuseFilesUnder(clients.layout(), oldId, newId, change.ofFamily());

    ChangeLock lock(clients.layout());
    // A page left waiting by another workstation names the family by its old number: it goes first.
    FinishStagedPages(clients, lock);
    const UnfinishedChange record{.kind = UnfinishedChange::Kind::Renumbering,
                                  .numbers = {familyId, oldId, newId}};
    RefuseWaitingNumber(lock, record, newId);
    // Refused before anything changes: undoing the change would hand what holds the number to the client.
    if (!RenumberKeptApart(clients, change, oldId, newId, false))
        throw sql::Error{FlatError::NumberTaken};
    // A file without members under the new number, as a first save cut short leaves, is nobody's; left
    // there, it would be taken for a copy already made.
    if (change.ofFamily())
        RemoveCopies(clients.layout(), newId);
    lock.Write(change.recordName(), record);
    const FlatError error = sql::Attempt([&] { CarryOut(clients, change, true); });
    if (error == FlatError::None || sql::Succeeds([&] { Undo(clients, change); }))
        lock.Strike(change.recordName());
    if (error != FlatError::None)
        throw sql::Error{error};
}

bool FinishUnfinished(ClientDatabase& clients, LocalLockMgr::Registry& registry) {
    if (!HasUnfinished(clients.layout()))
        return true;
    return sql::Succeeds([&] {
        ChangeLock lock(clients.layout());
        lock.Sweep();
        for (const auto& [name, change] : lock.Records()) {
            // A page waits for no one: it is put in place, or dropped, as the family file stands.
            if (change.kind == UnfinishedChange::Kind::Page) {
                if (sql::Succeeds([&] { FinishStagedPage(clients, lock, change); }))
                    lock.Strike(name);
                continue;
            }
            if (change.numbers.empty())
                continue;
            // Whoever has the family open now has it as the client database gives it: wait for them.
            const ReturnType type = clients.layout().type;
            LocalLockMgr family(clients.station(), type, registry);
            if (!family.Lock(change.numbers.front()).granted)
                continue;
            const FlatError error = sql::Attempt([&] { PlayBack(clients, change, registry); });
            if (error == FlatError::None)
                lock.Strike(name);
        }
    });
}

}  // namespace korvan::client_maintenance
