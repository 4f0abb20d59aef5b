#include "platform/local/client_maintenance.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "platform/data_folders.h"
#include "platform/files.h"
#include "platform/local/family_store.h"
#include "platform/local/local_review.h"
#include "platform/local/local_services.h"
#include "platform/local/local_update.h"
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

void PromoteSpouseIfHeadless(FamilyStore& store);

// True when the year had the client.
bool RemoveMemberOfYear(ClientDatabase& clients, int familyId, int clientId, int taxYear, bool everyYear) {
    FamilyStore store(clients, familyId, taxYear);
    if (!store.exists())
        return false;
    const bool had = std::ranges::count(store.ReadMembers(), clientId, &MemberRow::clientId) > 0;
    sql::Transaction transaction(store.fileAndClients());
    store.RemoveMember(clientId, everyYear);
    PromoteSpouseIfHeadless(store);
    FailIfAskedTo(clients);
    transaction.Commit();
    if (store.ReadMembers().empty())
        sql::RemoveDatabaseFile(store.path());
    return had;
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
    RenumberParkedUpdates(store, oldId, newId);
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
        }
    }
}

// Moves what is still under `from`, so that it can be done again after an interruption, either way.
void MoveFilesUnder(const DataLayout& layout, int from, int to, bool family) {
    ForFilesUnderNumber(
        layout, from, to, family,
        [](const std::filesystem::path& source, const std::filesystem::path& target) {
            std::error_code error;
            if (!std::filesystem::exists(source, error) || std::filesystem::exists(target, error))
                return;
            std::filesystem::rename(source, target, error);
            if (error)
                throw sql::Error{FlatError::WriteFailed};
        });
}

// What the office keeps under a number beside the family files and the client database, in every year:
// web data, and the notice and CRA pages of the family that has the number, unless they are left out.
enum class PageFiles { Left, Counted };
std::vector<std::filesystem::path> FilesKeptUnder(const DataLayout& layout, int number,
                                                  PageFiles pages = PageFiles::Counted) {
    const std::optional<std::vector<int>> years = layout.years();
    if (!years)
        throw sql::Error{FlatError::CannotOpen};
    std::vector<std::filesystem::path> kept;
    const std::string start = data_folders::PagePrefix(number);
    for (const int year : *years) {
        std::error_code error;
        if (std::filesystem::exists(layout.webData(number, year), error) || error)
            kept.push_back(layout.webData(number, year));
        if (pages == PageFiles::Left)
            continue;
        for (const std::string_view kind : data_folders::kPageFolders) {
            const std::filesystem::path folder = layout.yearFolder(year) / kind;
            for (const std::string& name : Names(folder))
                if (name.starts_with(start))
                    kept.push_back(folder / ToPath(name));
        }
    }
    return kept;
}

// A number that nobody has any longer takes with it what is kept under it: the files, the review tags and
// the vault's entry. Each step can be taken again, so that a removal's playback finishes it.
// Any file that another client left under the new number refuses the change, since it would then be read
// as the renumbered client's.
void RefuseFilesUnder(const DataLayout& layout, int newId, bool family) {
    if (!FilesKeptUnder(layout, newId, family ? PageFiles::Counted : PageFiles::Left).empty())
        throw sql::Error{FlatError::NumberTaken};
}

// Hands the review tags and the vault, where they are kept, to `tags` and `vault` in turn. A file that cannot
// be opened or read is named by its own error, since nothing else would tell the preparer which it is.
template <typename Tags, typename Vault>
void WithKeptApart(const ClientDatabase& clients, Tags tags, Vault vault) {
    const auto use = [](FlatError damage, auto open, auto work) {
        try {
            if (std::optional<sql::Database> database = open())
                work(*database);
        } catch (const sql::Error& error) {
            const bool unreadable =
                error.code == FlatError::ReadFailed || error.code == FlatError::CannotOpen;
            throw sql::Error{unreadable ? damage : error.code};
        }
    };
    use(
        FlatError::ReviewTagsDamaged, [&] { return LocalReview::OpenTagsIfKept(clients.station()); }, tags);
    use(
        FlatError::VaultDamaged, [&] { return LocalVault::OpenIfKept(clients.station()); }, vault);
}

void InsertNumbers(sql::Statement rows, std::set<int>& numbers) {
    while (rows.Step())
        numbers.insert(rows.integer(0));
}

void RemoveKeptUnder(ClientDatabase& clients, int number) {
    if (client_rows::IsNumberTaken(clients.connection(), number))
        return;
    for (const std::filesystem::path& path : FilesKeptUnder(clients.layout(), number)) {
        std::error_code error;
        std::filesystem::remove_all(path, error);
        if (error)
            throw sql::Error{FlatError::WriteFailed};
    }
    const int form = FormNumber(clients.layout().type);
    WithKeptApart(
        clients,
        [&](sql::Database& tags) {
            tags.Run("DELETE FROM tags WHERE form = ?1 AND (client = ?2 OR family = ?2)", form, number);
        },
        [&](sql::Database& vault) {
            vault.Run("DELETE FROM clients WHERE form = ? AND id = ?", form, number);
        });
}

// A renumbering as its record keeps it: `familyId` is the family's number before the change.
struct Renumbering {
    int familyId;
    int oldId;
    int newId;

    bool ofFamily() const { return familyId == oldId; }
    std::string recordName() const { return fmt::format("renumber-{}-{}", oldId, newId); }

    UnfinishedChange Record() const {
        return {.kind = UnfinishedChange::Kind::Renumbering, .numbers = {familyId, oldId, newId}};
    }
    static std::optional<Renumbering> From(const UnfinishedChange& change) {
        if (change.kind != UnfinishedChange::Kind::Renumbering || change.numbers.size() != 3)
            return std::nullopt;
        return Renumbering{
            .familyId = change.numbers[0], .oldId = change.numbers[1], .newId = change.numbers[2]};
    }
};

// Renumbers the member in the tags and the vault, which are kept apart from the client database, each in a
// transaction of its own, or only tries to. False when one of them already has the number `to` for someone
// else.
enum class Trial { Kept, RolledBack };
bool RenumberKeptApart(const ClientDatabase& clients, const Renumbering& change, int from, int to,
                       Trial trial = Trial::Kept) {
    const bool keep = trial == Trial::Kept;
    const ReturnType type = clients.layout().type;
    bool renumbered = true;
    WithKeptApart(
        clients,
        [&](sql::Database& tags) {
            sql::Transaction transaction(tags);
            renumbered = LocalReview::RenumberTags(tags, type, from, to, change.ofFamily());
            if (keep)
                transaction.Commit();
        },
        [&](sql::Database& vault) {
            sql::Transaction transaction(vault);
            renumbered = LocalVault::RenumberClient(vault, type, from, to) && renumbered;
            if (keep)
                transaction.Commit();
        });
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

enum class Played { Finished, Undone };

// The client database takes the new number in the commit that gives up the old one. When it has both, the
// new number went to another client while the change waited, and neither way could tell that client's files
// from the family's: the change is kept as it is.
Played FinishOrUndo(ClientDatabase& clients, const Renumbering& change) {
    if (!client_rows::FamilyOf(clients.connection(), change.newId)) {
        Undo(clients, change);
        return Played::Undone;
    }
    if (client_rows::FamilyOf(clients.connection(), change.oldId))
        throw sql::Error{FlatError::NumberTaken};
    CarryOut(clients, change, false);
    return Played::Finished;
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

// A removal's record keeps the member stamp of each client beside its number, so that a client given the
// number since, while the record waited, is not taken for the one removed. A record of the older form,
// which kept numbers alone, removes whoever has them.
struct Removal {
    int familyId;
    std::vector<int> clientIds;
    std::vector<int> stamps;

    std::string recordName() const { return fmt::format("remove-{}", familyId); }

    UnfinishedChange Record() const {
        UnfinishedChange change{.kind = UnfinishedChange::Kind::Removal, .numbers = {familyId}};
        change.numbers.insert(change.numbers.end(), clientIds.begin(), clientIds.end());
        for (const int stamp : stamps)
            change.parts.push_back(ByteWriter().i32(stamp).take());
        return change;
    }

    static std::optional<Removal> From(const UnfinishedChange& change) {
        if (change.kind != UnfinishedChange::Kind::Removal || change.numbers.empty())
            return std::nullopt;
        Removal removal{.familyId = change.numbers.front(),
                        .clientIds = {change.numbers.begin() + 1, change.numbers.end()}};
        if (!change.parts.empty() && change.parts.size() != removal.clientIds.size())
            return std::nullopt;
        for (const Bytes& part : change.parts) {
            ByteReader in(part);
            removal.stamps.push_back(in.i32());
            if (!in.ok() || !in.atEnd())
                return std::nullopt;
        }
        return removal;
    }

    // The client that the number now names is another than the one removed.
    bool isGivenSince(const ClientDatabase& clients, std::size_t index) const {
        if (stamps.empty())
            return false;
        const std::optional<CZqDbRec> row = clients.GetZqDbRec(clientIds[index]);
        return row && (row->memberStamp != stamps[index] || row->familyId != familyId);
    }
};

// `changed` tells, after a failure too, whether a year was changed.
void RemoveClients(ClientDatabase& clients, const Removal& removal, bool& changed) {
    const std::vector<int> years = YearsOf(clients, removal.familyId);
    for (std::size_t index = 0; index < removal.clientIds.size(); ++index) {
        if (removal.isGivenSince(clients, index))
            continue;
        const int clientId = removal.clientIds[index];
        for (const int year : years)
            changed = RemoveMemberOfYear(clients, removal.familyId, clientId, year, true) || changed;
        client_rows::Remove(clients.connection(), clientId);  // in case a year's file had gone missing
        RemoveKeptUnder(clients, clientId);
    }
    RemoveKeptUnder(clients, removal.familyId);
}

Removal RemovalOf(const ClientDatabase& clients, int familyId, std::span<const int> clientIds) {
    Removal removal{.familyId = familyId, .clientIds = {clientIds.begin(), clientIds.end()}};
    for (const int clientId : clientIds) {
        const std::optional<CZqDbRec> row = clients.GetZqDbRec(clientId);
        if (!row)
            throw sql::Error{FlatError::NotFound};
        removal.stamps.push_back(row->memberStamp);
    }
    return removal;
}

// Under the family's lock. A record of a kind this program does not know is kept for the one that does.
Played PlayBack(ClientDatabase& clients, const UnfinishedChange& change, LocalLockMgr::Registry& registry) {
    switch (change.kind) {
    case UnfinishedChange::Kind::Renumbering:
        if (const std::optional<Renumbering> renumbering = Renumbering::From(change)) {
            LocalLockMgr target(clients.station(), clients.layout().type, registry);
            if (!target.Lock(renumbering->newId).granted)
                throw sql::Error{FlatError::Locked};
            return FinishOrUndo(clients, *renumbering);
        }
        break;
    case UnfinishedChange::Kind::Removal:
        if (const std::optional<Removal> removal = Removal::From(change)) {
            bool changed = false;
            RemoveClients(clients, *removal, changed);
            return Played::Finished;
        }
        break;
    case UnfinishedChange::Kind::Delivery:
    case UnfinishedChange::Kind::Page: break;
    }
    throw sql::Error{FlatError::CannotOpen};
}

}  // namespace

void RemoveFromYear(ClientDatabase& clients, int familyId, int clientId, int taxYear) {
    std::ignore = RemoveMemberOfYear(clients, familyId, clientId, taxYear, false);
}

// A removal that fails before any year has changed is struck out, and was not done. One that fails after
// stays written down, refuses the family meanwhile, and is finished when the files can be changed.
void RemoveFromEveryYear(ClientDatabase& clients, int familyId, std::span<const int> clientIds) {
    RefuseFlagged(clients, familyId, YearsOf(clients, familyId));
    // Otherwise the removal would stop at its last step, with the clients gone and what they kept left
    // behind.
    RefuseDamagedKeptApart(clients);
    const Removal removal = RemovalOf(clients, familyId, clientIds);
    ChangeLock lock(clients.station(), clients.layout());
    UnfinishedRecords records(lock);
    // Another change that waits to be finished may yet give these numbers to its own clients, or take them
    // away.
    RefuseWaiting(clients.layout(), std::span(&familyId, 1));
    RefuseWaiting(clients.layout(), clientIds);
    records.Write(removal.recordName(), removal.Record());
    bool changed = false;
    const FlatError error = sql::Attempt([&] { RemoveClients(clients, removal, changed); });
    if (error == FlatError::None) {
        records.Strike(removal.recordName());
        return;
    }
    if (!changed && sql::Succeeds([&] { records.Strike(removal.recordName()); }))
        throw sql::Error{error};
    throw sql::Error{FlatError::Unfinished};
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
    RefuseFilesUnder(clients.layout(), newId, change.ofFamily());

    ChangeLock lock(clients.station(), clients.layout());
    UnfinishedRecords records(lock);
    // A page left waiting by another workstation names the family by its old number: it goes first.
    FinishStagedPages(clients, records);
    // Another change that waits to be finished may yet give its numbers to its own clients, or take them
    // away: neither the family nor a number that this change names may be one of them.
    RefuseWaiting(clients.layout(), std::array{familyId, oldId, newId});
    // A page that could not be put in place would be taken for the renumbered client's.
    RefuseWaiting(clients.layout(), std::span(&newId, 1), Pages::Named);
    // Refused before anything changes: undoing the change would hand what holds the number to the client.
    if (!RenumberKeptApart(clients, change, oldId, newId, Trial::RolledBack))
        throw sql::Error{FlatError::NumberTaken};
    // A file without members under the new number, as a first save cut short leaves, is nobody's; left
    // there, it would be taken for a copy already made.
    if (change.ofFamily())
        RemoveCopies(clients.layout(), newId);
    records.Write(change.recordName(), change.Record());
    const FlatError error = sql::Attempt([&] { CarryOut(clients, change, true); });
    if (error == FlatError::None || sql::Succeeds([&] { Undo(clients, change); }))
        records.Strike(change.recordName());
    if (error != FlatError::None)
        throw sql::Error{error};
}

std::set<int> NumbersHoldingData(const ClientDatabase& clients) {
    const DataLayout& layout = clients.layout();
    const std::optional<std::vector<int>> years = layout.years();
    if (!years)
        throw sql::Error{FlatError::CannotOpen};
    std::set<int> numbers;
    // Only a name that the number itself gives: web data is named for it, pages begin with it.
    const auto add = [&numbers](std::string_view name) {
        int number = 0;
        std::from_chars(name.data(), name.data() + name.size(), number);
        if (number > 0 && name == std::to_string(number))
            numbers.insert(number);
    };
    for (const int year : *years) {
        for (const std::string& name : Names(layout.yearFolder(year) / data_folders::kWebData))
            add(name);
        for (const std::string_view kind : data_folders::kPageFolders)
            for (const std::string& name : Names(layout.yearFolder(year) / kind))
                add(std::string_view(name).substr(0, name.find('-')));
    }
    const int form = FormNumber(layout.type);
    WithKeptApart(
        clients,
        [&](sql::Database& tags) {
            InsertNumbers(tags.Query("SELECT client FROM tags WHERE form = ?1 UNION SELECT family FROM tags "
                                     "WHERE form = ?1",
                                     form),
                          numbers);
        },
        [&](sql::Database& vault) {
            InsertNumbers(vault.Query("SELECT id FROM clients WHERE form = ?", form), numbers);
        });
    numbers.erase(0);
    return numbers;
}

void RefuseDamagedKeptApart(const ClientDatabase& clients) {
    constexpr auto kRead = [](sql::Database& database) {
        std::ignore = database.Integer("SELECT count(*) FROM sqlite_schema");
    };
    WithKeptApart(clients, kRead, kRead);
}

Settlement FinishUnfinished(ClientDatabase& clients, LocalLockMgr::Registry& registry, Patience patience) {
    const DataLayout& layout = clients.layout();
    if (!HasUnfinished(layout))
        return {};
    Settlement settlement;
    // Tried again at each later use while a record waits: a family file that another connection is writing
    // is left for the next try, not waited for at every use of the office.
    std::optional<sql::NoBusyWait> quick;
    if (patience == Patience::None)
        quick.emplace();
    const std::chrono::milliseconds wait =
        patience == Patience::Workstation ? clients.station().changePatience : std::chrono::milliseconds(0);
    settlement.error = sql::Attempt([&] {
        const ChangeLock lock(clients.station(), layout, wait);
        UnfinishedRecords records(lock);
        // Nothing tells whom a damaged record was for, so nothing is played back beside it.
        settlement.damaged = records.Damaged();
        if (!settlement.damaged.empty())
            return;
        records.Sweep();
        for (const auto& [name, change] : records.Records()) {
            // A page waits for no one: it is put in place, or dropped, as the family file stands.
            if (change.kind == UnfinishedChange::Kind::Page) {
                if (sql::Succeeds([&] { FinishStagedPage(clients, records, change); }))
                    records.Strike(name);
                else
                    ++settlement.waiting;
                continue;
            }
            ++settlement.waiting;
            if (change.numbers.empty())
                continue;
            // Whoever has the family open now has it as the client database gives it: wait for them.
            LocalLockMgr family(clients.station(), layout.type, registry);
            if (!family.Lock(change.numbers.front()).granted)
                continue;
            Played played{};
            const FlatError error = sql::Attempt([&] { played = PlayBack(clients, change, registry); });
            if (error == FlatError::None) {
                records.Strike(name);
                --settlement.waiting;
                ++(played == Played::Finished ? settlement.finished : settlement.undone);
            } else if (error == FlatError::NumberTaken)
                settlement.stuck.push_back(records.PathOf(name));
        }
    });
    if (settlement.error == FlatError::ChangesHeld) {
        settlement.holder = ChangeLock::Holder(layout).value_or(LockResult{});
        settlement.waited = wait;
    }
    // The records are read without the lock, then, as every refusal reads them meanwhile.
    if (settlement.error != FlatError::None)
        if (const std::optional<std::filesystem::path> damaged = WaitingNumbers(layout).damaged)
            settlement.damaged = {*damaged};
    return settlement;
}

}  // namespace korvan::client_maintenance
