/*
 * Holds one family and year in memory between a load and a commit. A load picks the FamilyStore
 * and matches the member objects to the stored rows. Edits then wait in the members, the staged
 * appends and replacements and the staged page until Commit writes them in one transaction or
 * DropLocalData forgets them. Variables, print fields, AppendToSection and RemoveSections pass
 * that staging by and write at once. ReadSection remembers the last row it saw, and removals of a
 * section's content go no further than that row.
 */
#include "platform/local/local_family_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace korvan {

using Standing = LocalMember::Standing;

// No sequence is given, so the table assigns it. Reading in sequence order and removing up to a
// last row both rely on later rows getting higher numbers.
constexpr sql::Text kAppendToSection = "INSERT INTO sections (section, data) VALUES (?, ?)";

// There is no store before the first load or after a load with a number or year of zero or less.
// The throw becomes the caller's error or fallback value inside sql::Attempt and its like.
FamilyStore& LocalFamilyFile::store() const {
    if (!store_)
        throw sql::Error{FlatError::NotFound};
    return *store_;
}

// Asks the store for the flag at each write instead of trusting flagged_, which dates from the
// last load.
sql::Database& LocalFamilyFile::writableFile() {
    if (store().isFlagged())
        throw sql::Error{FlatError::Flagged};
    return store().file();
}

FlatError LocalFamilyFile::Load(int familyId, int taxYear) {
    const FlatError error = LoadWithCreate(familyId, taxYear);
    if (error != FlatError::None)
        return error;
    // LoadWithCreate accepts a family that has no file yet; here that is NotFound, and so is a
    // failed check for the file.
    return sql::ValueOr(false, [&] { return store().exists(); }) ? FlatError::None : FlatError::NotFound;
}

FlatError LocalFamilyFile::LoadWithCreate(int familyId, int taxYear) {
    settle_();
    ClientDatabase& clients = clients_();
    // Loading the same family, year and database again keeps the member objects, so that pointers
    // to them stay good. The address of the database is compared because a change of return type
    // brings another one.
    if (!store_ || familyId != store_->familyId() || taxYear != store_->taxYear() ||
        &clients != &store_->clients()) {
        // The members were built on the old store, so they go before it is replaced. Pointers to
        // them end here.
        members_.clear();
        sectionsReadUpTo_.clear();
        store_ =
            familyId > 0 && taxYear > 0 ? std::make_unique<FamilyStore>(clients, familyId, taxYear) : nullptr;
    }
    flagged_ = false;
    const FlatError error = sql::Attempt([&] {
        // A change that a workstation left unfinished, or is making, may yet give the family's number to
        // its own clients or take it away: nothing is read under it until it is done.
        RefuseWaiting(store().clients().layout(), std::span(&familyId, 1));
        // A flagged family is still loaded and can be read; Commit and the direct writes refuse
        // it.
        flagged_ = store().isFlagged();
        CatchUp(store().ReadMembers());
    });
    // A file that could not be read counts as flagged, so that a later Commit does not write to
    // it.
    flagged_ |= error == FlatError::ReadFailed || error == FlatError::Flagged;
    return error;
}

// Passes over those who are Gone, so that a client who left and came back gets a new object while
// the old one stays for whoever still points to it.
LocalMember* LocalFamilyFile::Find(int clientId) const {
    for (const auto& member : members_)
        if (member->clientId() == clientId && member->standing != Standing::Gone)
            return member.get();
    return nullptr;
}

// Brings the objects in line with the rows just read. With 5 and 7 in memory as Stored and rows
// for 7 and 9, 5 becomes Gone, 7 takes over its row and 9 gets a new object. A Leaving member
// whose row is still there becomes Stored again.
void LocalFamilyFile::CatchUp(const std::vector<MemberRow>& rows) {
    for (const auto& member : members_) {
        // A Joining member has no row of its own yet, so a missing row says nothing about it; Gone
        // is final.
        if (member->standing == Standing::Joining || member->standing == Standing::Gone)
            continue;
        const bool stored = std::ranges::count(rows, member->clientId(), &MemberRow::clientId) > 0;
        member->standing = stored ? Standing::Stored : Standing::Gone;
    }
    for (const MemberRow& row : rows) {
        if (LocalMember* member = Find(row.clientId))
            member->CatchUp(row);
        else
            members_.push_back(std::make_unique<LocalMember>(*store_, members_, row, Standing::Stored));
    }
}

void LocalFamilyFile::DropLocalData() {
    for (const auto& member : members_)
        member->DropChanges();
    appends_.clear();
    replacements_.clear();
    page_.reset();
}

// The page is written down before the transaction and put in place only after it has committed.
// Staged changes are dropped after a failure too, so a caller that tries again must stage them
// anew.
FlatError LocalFamilyFile::Commit() {
    const FlatError error = sql::Attempt([&] {
        // Comes before the test for staged changes, so a flagged family reports Flagged even when
        // there is nothing to save.
        if (!store_ || flagged_)
            throw sql::Error{store_ ? FlatError::Flagged : FlatError::NotFound};
        if (std::ranges::none_of(members_, &LocalMember::hasChanges) && appends_.empty() &&
            replacements_.empty() && !page_)
            return;
        settle_();
        std::vector<int> numbers{store_->familyId()};
        for (const auto& member : members_)
            numbers.push_back(member->clientId());
        RefuseWaiting(store_->clients().layout(), numbers);
        // Without a member for the page's client the page is neither written down nor placed, and
        // the rest of the commit goes on.
        const LocalMember* owner = page_ ? Find(page_->clientId()) : nullptr;
        const bool placesPage = owner && page_->WriteDown(owner->StagedRecords());
        const std::vector<MemberRow> rows = StoreChanges();
        if (placesPage)
            page_->PutInPlace();
        // Must come before CatchUp, which passes over Joining members. Left as they were, they
        // would be added to the file again by their next save.
        for (const auto& member : members_)
            if (member->standing == Standing::Joining)
                member->standing = Standing::Stored;
        CatchUp(rows);
    });
    DropLocalData();
    return error;
}

// Returns the members as the file now has them.
std::vector<MemberRow> LocalFamilyFile::StoreChanges() {
    // A family that was deleted or renumbered meanwhile must not come back as an empty file.
    const auto joins = [](const auto& member) { return member->standing == Standing::Joining; };
    // A joining member lifts this check, since the first one is what brings the file into being.
    if (!store_->exists() && std::ranges::none_of(members_, joins))
        throw sql::Error{FlatError::NotFound};

    // Most saves leave the client list as it was, and then only the family file is locked and committed.
    // One that would change it starts again with both locked, so that both commit or neither.
    const auto moves = [](const auto& member) {
        return member->standing == Standing::Joining || member->standing == Standing::Leaving;
    };
    if (std::ranges::none_of(members_, moves)) {
        // The first transaction object is gone before the second try starts, and that try repeats
        // every step. Whatever StoreChanges takes from the members and the staged lists must
        // therefore still be there after a first run.
        try {
            sql::Transaction transaction = store_->WriteFileOnly();
            return StoreChanges(transaction);
        } catch (const FamilyStore::ClientsToChange&) {
        }
    }
    sql::Transaction transaction(store_->fileAndClients());
    return StoreChanges(transaction);
}

// Order matters: leaving members and declared types first, then records, then sections, and the
// summaries last, because they are derived from what the file then holds. A throw at any step
// skips the commit.
std::vector<MemberRow> LocalFamilyFile::StoreChanges(sql::Transaction& transaction) {
    if (store_->isFlagged())
        throw sql::Error{FlatError::Flagged};

    for (const auto& member : members_) {
        if (member->standing == Standing::Leaving)
            store_->RemoveMember(member->clientId());
        if (member->isPresent())
            member->AdoptDeclaredType();
    }
    // Clients whose summary is affected. They are only collected here, since Summarise needs the
    // finished file and the member's row as stored.
    std::set<int> changed;
    for (const auto& member : members_) {
        if (!member->isPresent() || !member->hasChanges())
            continue;
        if (member->standing == Standing::Joining)
            store_->AddMember(member->clientId(), member->clientType());
        member->StoreChanges();
        if (member->changesSummary())
            changed.insert(member->clientId());
    }
    for (const auto& [section, upTo, rest] : replacements_) {
        // A section that was not read, or had no rows when read, has 0 here. Nothing then tells
        // which rows the replacement stands for, and the whole commit fails.
        if (upTo == 0 || store_->clients().station().faults.sectionRemovals)
            throw sql::Error{FlatError::WriteFailed};
        // If rows 3, 4 and 5 were read and row 6 arrived since, rows up to 5 go, the rest is
        // stored as row 5, and the next read gives the rest followed by row 6.
        store_->file().Run("DELETE FROM sections WHERE section = ? AND sequence <= ?", section, upTo);
        // The last row read keeps its place, so that the rest stays ahead of what arrived since.
        if (!rest.empty())
            store_->file().Run("INSERT INTO sections (sequence, section, data) VALUES (?, ?, ?)", upTo,
                               section, rest);
    }
    for (const auto& [section, bytes] : appends_)
        store_->file().Run(kAppendToSection, section, bytes);
    // Read after the additions and removals, so that both the summaries and the caller's CatchUp
    // work from the rows as stored.
    std::vector<MemberRow> rows = store_->ReadMembers();
    for (const MemberRow& row : rows)
        if (changed.contains(row.clientId))
            store_->Summarise(row);

    if (store_->clients().station().faults.commits)
        throw sql::Error{FlatError::WriteFailed};
    transaction.Commit();
    return rows;
}

std::vector<CFamMemAllData*> LocalFamilyFile::members() const {
    std::vector<CFamMemAllData*> present;
    for (const auto& member : members_)
        if (member->isPresent())
            present.push_back(member.get());
    // Types from HeadDependant upwards share one rank, so among them the member number alone
    // decides; lower types come first in their own order.
    std::ranges::sort(present, {}, [](const CFamMemAllData* member) {
        return std::pair(std::min(member->clientType(), ClientType::HeadDependant), member->memberNumber());
    });
    return present;
}

// The number is one above the highest present: with 1, 2 and 4 it is 5, and the first member gets
// 1. It is not handed to the store when the member is written; CatchUp passes the stored row to
// the object after the commit.
CFamMemAllData& LocalFamilyFile::AddMember(int clientId, ClientType type) {
    if (!store_)
        throw std::logic_error("a member can only join a loaded family");
    int highest = 0;
    for (const CFamMemAllData* member : members())
        highest = std::max(highest, member->memberNumber());
    const MemberRow row{.clientId = clientId, .number = highest + 1, .type = type};
    return *members_.emplace_back(std::make_unique<LocalMember>(*store_, members_, row, Standing::Joining));
}

void LocalFamilyFile::RemoveMember(int clientId) {
    LocalMember* member = Find(clientId);
    if (!member)
        return;
    member->DropChanges();
    // Only a Stored member has rows in the file for Commit to remove. Unknown clients are ignored.
    if (member->standing == Standing::Stored)
        member->standing = Standing::Leaving;
}

// Gives nullopt only when the read fails or no family is loaded. A variable that was never set, or
// a family without a file, gives an empty string.
std::optional<std::string> LocalFamilyFile::GetVarValue(int clientId, std::string_view name) const {
    return sql::ValueOr(std::optional<std::string>(), [&] {
        if (store().clients().station().faults.recordReads)
            throw sql::Error{FlatError::ReadFailed};
        if (!store().exists())
            return std::string();
        sql::Statement row =
            store().file().Query("SELECT value FROM variables WHERE member = ? AND name = ?", clientId, name);
        return row.Step() ? row.text(0) : std::string();
    });
}

// Takes effect at once, so DropLocalData cannot take it back.
bool LocalFamilyFile::SetVarValue(int clientId, std::string_view name, std::string_view text) {
    return GetMemberById(clientId) && sql::Succeeds([&] {
               writableFile().Run("REPLACE INTO variables VALUES (?, ?, ?)", clientId, name, text);
           });
}

// The lock is an ordinary variable: for jurisdiction 5 it is LOCK5, holding the time and the user.
// Unlocking stores an empty text, which reads the same as a variable never set.
bool LocalFamilyFile::LockPrintQForJur(int clientId, bool locked, int jurisdiction) {
    const Workstation& station = clients_().station();
    return SetVarValue(clientId, fmt::format("LOCK{}", jurisdiction),
                       locked ? fmt::format("{} {}", station.clock.nowText(), station.user) : "");
}

std::optional<std::string> LocalFamilyFile::GetPrintQueueField(int clientId, std::string_view page,
                                                               int field) const {
    // Stays empty for a missing row, a missing file and a failed read alike; unlike GetVarValue,
    // the caller cannot tell them apart.
    std::optional<std::string> value;
    sql::Attempt([&] {
        if (!store().exists())
            return;
        sql::Statement row =
            store().file().Query("SELECT value FROM print_fields WHERE member = ? AND page = ? AND field = ?",
                                 clientId, page, field);
        if (row.Step())
            value = row.text(0);
    });
    return value;
}

bool LocalFamilyFile::SetPrintQueueField(int clientId, std::string_view page, int field,
                                         std::string_view text) {
    return GetMemberById(clientId) && sql::Succeeds([&] {
               writableFile().Run("REPLACE INTO print_fields VALUES (?, ?, ?, ?)", clientId, page, field,
                                  text);
           });
}

RecordData LocalFamilyFile::ReadSection(int section) {
    return sql::ValueOr(RecordData{RecordData::State::Unreadable}, [&] {
        if (store().clients().station().faults.recordReads)
            throw sql::Error{FlatError::ReadFailed};
        RecordData content;
        if (!store().exists())
            return content;
        std::int64_t last = 0;
        sql::Statement rows = store().file().Query(
            "SELECT sequence, data FROM sections WHERE section = ? ORDER BY sequence", section);
        while (rows.Step()) {
            last = rows.wide(0);
            const Bytes piece = rows.bytes(1);
            content.bytes.insert(content.bytes.end(), piece.begin(), piece.end());
            // Set for each row, so a section whose rows hold no bytes is still Present, while one
            // without rows keeps the default state.
            content.state = RecordData::State::Present;
        }
        // Recorded only once every row has been read, and 0 when there were none, so that a
        // removal never reaches rows that nobody has seen.
        sectionsReadUpTo_[section] = last;
        return content;
    });
}

FlatError LocalFamilyFile::AppendToSection(int section, ByteSpan bytes) {
    return sql::Attempt([&] {
        if (store().clients().station().faults.commits)
            throw sql::Error{FlatError::WriteFailed};
        writableFile().Run(kAppendToSection, section, bytes);
    });
}

FlatError LocalFamilyFile::RemoveSections(int section) {
    // Rows added since the last read survive. A section that was not read, or was empty, is left
    // alone and counts as success.
    const std::int64_t last = sectionsReadUpTo_[section];
    if (last == 0)
        return FlatError::None;
    return sql::Attempt([&] {
        if (store().clients().station().faults.sectionRemovals)
            throw sql::Error{FlatError::WriteFailed};
        writableFile().Run("DELETE FROM sections WHERE section = ? AND sequence <= ?", section, last);
    });
}

void LocalFamilyFile::AppendOnCommit(int section, ByteSpan bytes) {
    appends_.emplace_back(section, Bytes(bytes.begin(), bytes.end()));
}

// The limit is fixed now, so a later read does not widen what the commit deletes. A second call
// for the same section takes the place of the first.
void LocalFamilyFile::ReplaceReadOnCommit(int section, ByteSpan rest) {
    const auto read = sectionsReadUpTo_.find(section);
    std::erase_if(replacements_, [&](const Replacement& staged) { return staged.section == section; });
    replacements_.push_back(
        {section, read != sectionsReadUpTo_.end() ? read->second : 0, Bytes(rest.begin(), rest.end())});
}

std::optional<std::filesystem::path> LocalFamilyFile::StagePage(int clientId,
                                                                const std::filesystem::path& target) {
    // One page at most is staged. The earlier one is dropped even if preparing the new one fails.
    page_.reset();
    sql::Attempt([&] {
        page_ = std::make_unique<StagedPage>(store().clients(), store().familyId(), store().taxYear(),
                                             clientId, target);
    });
    return page_ ? std::optional(page_->prepared()) : std::nullopt;
}

}  // namespace korvan
