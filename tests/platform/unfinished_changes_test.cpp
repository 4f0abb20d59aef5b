#include "platform/local/unfinished_changes.h"

#include <thread>

#include "platform/files.h"
#include "platform/local/family_store.h"
#include "platform/local/sql.h"
#include "stored_family.h"

namespace korvan::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The Roys of 2025, and Zoé (12) in 2024 too; a second workstation that opened the office before anything
// here was left unfinished.
class UnfinishedChanges : public StoredFamily {
protected:
    UnfinishedChanges() {
        const auto earlier = office.flat.NewFamFile();
        EXPECT_EQ(earlier->LoadWithCreate(10, 2024), kOk);
        Add(*earlier, 12, ClientType::Head, "Roy", "Zo\xE9");
        EXPECT_EQ(earlier->Commit(), kOk);
        family.reset();
        std::ignore = running->flat.Settle();
    }

    // What a workstation killed after writing the record leaves.
    void Leave(std::string_view name, const UnfinishedChange& change) {
        const ChangeLock lock(office.platform.station, clients.layout());
        UnfinishedRecords(lock).Write(name, change);
    }
    std::size_t Waiting() {
        const ChangeLock lock(office.platform.station, clients.layout());
        return UnfinishedRecords(lock).Records().size();
    }
    // As the station's client list shows them, once it has settled what waits.
    std::vector<int> Listed(TestOffice& station) {
        std::ignore = station.flat.Settle();
        std::vector<int> numbers;
        const std::vector<ClientListRow> rows = station.flat.database().ListClients({}).value();
        for (const ClientListRow& row : rows)
            numbers.push_back(row.client.clientId);
        return numbers;
    }

    const DataLayout layout{office.folder(), ReturnType::T1};
    const std::unique_ptr<TestOffice> running = office.Colleague();
};

// A renumbering 10 to 100 killed once the client database gave 100, before the old files were removed.
// The workstation that was running all along finishes it at its next use of the office, so that it never
// opens or saves the family under its old number.
TEST_F(UnfinishedChanges, AWorkstationAlreadyRunningFinishesAChangeBeforeUsingWhatItNames) {
    const std::optional<Bytes> old2025 = ReadWholeFile(layout.familyFile(10, 2025));
    const std::optional<Bytes> old2024 = ReadWholeFile(layout.familyFile(10, 2024));
    ASSERT_EQ(office.flat.RenumberClient(10, 100), kOk);
    ASSERT_TRUE(WriteWholeFile(layout.familyFile(10, 2025), *old2025) &&
                WriteWholeFile(layout.familyFile(10, 2024), *old2024));
    Leave("renumber-10-100", {.kind = UnfinishedChange::Kind::Renumbering, .numbers = {10, 10, 100}});

    const auto file = running->flat.NewFamFile();
    EXPECT_EQ(file->Load(10, 2025), FlatError::NotFound);
    EXPECT_FALSE(FileExists(layout.familyFile(10, 2025)));
    EXPECT_FALSE(FileExists(layout.familyFile(10, 2024)));
    EXPECT_EQ(Waiting(), 0U);
    EXPECT_THAT(Listed(*running), testing::UnorderedElementsAre(11, 12, 100));
    ASSERT_EQ(file->Load(100, 2025), kOk);
    EXPECT_EQ(file->GetFamilyHeadId(), 100);
}

// While the family is open elsewhere the change cannot be played back: nothing that it names is opened,
// saved, proposed or given to a new client until it is, by any workstation.
TEST_F(UnfinishedChanges, WhatAWaitingChangeNamesIsRefusedToEveryWorkstation) {
    AddHead(20, "Belanger", "Marc");
    const auto elsewhere = office.Colleague();
    const auto roys = elsewhere->flat.NewLockMgr();
    ASSERT_TRUE(roys->Lock(10));
    const auto opened = running->flat.NewFamFile();
    ASSERT_EQ(opened->Load(10, 2025), kOk);
    opened->GetMemberById(11)->WriteRec(rec::Permanent, 0, Permanent(11, "Roy", "Luc-Ed"));
    Leave("renumber-10-100", {.kind = UnfinishedChange::Kind::Renumbering, .numbers = {10, 10, 100}});

    const auto late = office.Colleague();
    for (TestOffice* station : {running.get(), late.get()}) {
        const auto file = station->flat.NewFamFile();
        EXPECT_EQ(file->Load(10, 2025), FlatError::Waiting);
        EXPECT_EQ(file->LoadWithCreate(100, 2025), FlatError::Waiting);
        EXPECT_EQ(station->flat.database().GetNewClientNum(100, 200).number, 101);
        EXPECT_EQ(station->flat.database().GetNewClientNum(1, 100).number, 21);
        EXPECT_EQ(station->flat.database().GetNewClientNum(100, 100).number, -1);
        EXPECT_FALSE(station->flat.database().MakeNewZqDbRec(100, 100, ClientType::Head, ""));
        EXPECT_EQ(station->flat.RenumberClient(20, 100), FlatError::Waiting);
    }
    EXPECT_EQ(opened->Commit(), FlatError::Waiting);
    EXPECT_EQ(Waiting(), 1U);

    roys->UnLock();
    EXPECT_EQ(running->flat.NewFamFile()->Load(10, 2025), kOk);  // undone: it had done nothing yet
    EXPECT_EQ(Waiting(), 0U);
    EXPECT_EQ(running->flat.database().GetNewClientNum(100, 200).number, 100);
}

// A removal that fails before any year is changed is struck out and was not done; one that fails half way
// is told as unfinished, keeps the family from everyone, and is finished once the files can be changed.
TEST_F(UnfinishedChanges, AFailedDeletionIsNeverDoneLaterAndAHalfDoneOneIsFinished) {
    office.faults.commits = true;
    EXPECT_EQ(office.flat.DeleteClient(12), FlatError::WriteFailed);
    office.faults.commits = false;
    EXPECT_EQ(Waiting(), 0U);
    EXPECT_THAT(Listed(*office.Colleague()), testing::UnorderedElementsAre(10, 11, 12));

    {
        // Another connection's write lock on the second year's file, as a read-only file or a full disk.
        sql::Database held(layout.familyFile(10, 2025), "", false);
        held.Run("BEGIN IMMEDIATE");
        EXPECT_EQ(office.flat.DeleteClient(12), FlatError::Unfinished);
        EXPECT_FALSE(FileExists(layout.familyFile(10, 2024)));
        const auto elsewhere = office.Colleague();
        const auto roys = elsewhere->flat.NewLockMgr();  // so that nobody tries again meanwhile
        ASSERT_TRUE(roys->Lock(10));
        EXPECT_EQ(running->flat.NewFamFile()->Load(10, 2025), FlatError::Waiting);
        EXPECT_EQ(Waiting(), 1U);
        held.Run("ROLLBACK");
    }
    const auto file = running->flat.NewFamFile();
    ASSERT_EQ(file->Load(10, 2025), kOk);
    EXPECT_FALSE(file->GetMemberById(12));
    EXPECT_THAT(Listed(*running), testing::UnorderedElementsAre(10, 11));
    EXPECT_EQ(Waiting(), 0U);
}

// While a file that a deletion left half done must change stays busy, a workstation already running tries
// the deletion again at each use of the office without waiting on that file, so that its window stays usable.
TEST_F(UnfinishedChanges, AHalfDoneDeletionThatCannotGoOnYetKeepsNoUseWaiting) {
    sql::Database held(layout.familyFile(10, 2025), "", false);
    held.Run("BEGIN IMMEDIATE");
    ASSERT_EQ(office.flat.DeleteClient(12), FlatError::Unfinished);
    const auto start = std::chrono::steady_clock::now();
    for (int use = 0; use < 3; ++use)
        EXPECT_EQ(running->flat.NewFamFile()->Load(10, 2025), FlatError::Waiting);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(Waiting(), 1U);

    held.Run("ROLLBACK");
    const auto file = running->flat.NewFamFile();
    ASSERT_EQ(file->Load(10, 2025), kOk);
    EXPECT_FALSE(file->GetMemberById(12));
    EXPECT_EQ(Waiting(), 0U);
}

// A removal whose last year was committed before the kill names numbers that someone may have been given
// since: its playback leaves a client whose row is not the one it removed.
TEST_F(UnfinishedChanges, ARemovalPlayedBackLeavesAClientGivenTheNumberSince) {
    const int zoe = clients.GetZqDbRec(12)->memberStamp;
    ASSERT_EQ(office.flat.DeleteClient(12), kOk);
    office.clock.Set({.year = 2026, .month = 3, .day = 16, .hour = 9});
    AddHead(12, "Nadeau", "Eve");
    const UnfinishedChange removal{.kind = UnfinishedChange::Kind::Removal,
                                   .numbers = {10, 12},
                                   .parts = {ByteWriter().i32(zoe).take()}};
    Leave("remove-10", removal);

    const auto late = office.Colleague();
    EXPECT_THAT(Listed(*late), testing::UnorderedElementsAre(10, 11, 12));
    EXPECT_EQ(late->flat.database().GetZqDbRec(12)->familyId, 12);
    EXPECT_EQ(Waiting(), 0U);

    // A record of the older form, without stamps, removes whoever has the number.
    Leave("remove-12", {.kind = UnfinishedChange::Kind::Removal, .numbers = {12, 12}});
    EXPECT_THAT(Listed(*office.Colleague()), testing::UnorderedElementsAre(10, 11));
}

// A record that cannot be read names nobody: nothing is played back beside it, and it is said which.
TEST_F(UnfinishedChanges, ADamagedRecordOrFolderKeepsEveryChangeAndIsNamed) {
    Leave("renumber-11-500", {.kind = UnfinishedChange::Kind::Renumbering, .numbers = {10, 11, 500}});
    const fs::path record = layout.unfinishedFolder() / "remove-10.change";
    const Bytes whole =
        UnfinishedChange{.kind = UnfinishedChange::Kind::Removal, .numbers = {10, 12}}.Encode();
    const struct {
        const char* fault;
        std::function<void()> make;
        fs::path named;
    } cases[] = {
        {"cut", [&] { ASSERT_TRUE(WriteWholeFile(record, Bytes(whole.begin(), whole.end() - 3))); }, record},
        {"zero-filled", [&] { ASSERT_TRUE(WriteWholeFile(record, Bytes(whole.size()))); }, record},
        {"emptied", [&] { ASSERT_TRUE(WriteWholeFile(record, {})); }, record},
        {"a dangling link", [&] { fs::create_symlink("gone.change", record); }, record},
        {"a folder", [&] { fs::create_directory(record); }, record},
    };
    // A record read whole whose numbers do not fit its kind is as damaged: nothing tells whom it was for.
    using enum UnfinishedChange::Kind;
    const UnfinishedChange misfits[] = {
        {.kind = Renumbering, .numbers = {11, 500}},
        {.kind = Removal},
        {.kind = Removal, .numbers = {10}},
        {.kind = Removal, .numbers = {10, 11, 12}, .parts = {ByteWriter().i32(7).take()}},
        {.kind = Removal, .numbers = {10, 12}, .parts = {ToBytes("no stamp")}},
        {.kind = Page, .numbers = {10, 12}, .parts = {ToBytes("noa/10.htm"), ToBytes("page")}},
        {.kind = Page, .numbers = {10, 2025, 12}},
    };
    for (const auto& [fault, make, named] : cases) {
        SCOPED_TRACE(fault);
        make();
        const auto station = office.Colleague();
        std::ignore = station->flat.Settle();
        EXPECT_THAT(station->flat.settlement().damaged, testing::ElementsAre(named));
        EXPECT_THAT(Listed(*station), testing::UnorderedElementsAre(10, 11, 12));
        EXPECT_EQ(station->flat.NewFamFile()->Load(10, 2025), FlatError::Damaged);
        fs::remove(record);
    }
    for (const UnfinishedChange& misfit : misfits) {
        SCOPED_TRACE(&misfit - misfits);
        ASSERT_TRUE(WriteWholeFile(record, misfit.Encode()));
        const auto station = office.Colleague();
        std::ignore = station->flat.Settle();
        EXPECT_THAT(station->flat.settlement().damaged, testing::ElementsAre(record));
        EXPECT_THAT(Listed(*station), testing::UnorderedElementsAre(10, 11, 12));
        fs::remove(record);
    }

    fs::remove_all(layout.unfinishedFolder());
    ASSERT_TRUE(WriteWholeFile(layout.unfinishedFolder(), {}));
    const auto station = office.Colleague();
    std::ignore = station->flat.Settle();
    EXPECT_THAT(station->flat.settlement().damaged, testing::ElementsAre(layout.unfinishedFolder()));
}

// Whom a damaged record was for is unknown, so it names every number: a workstation that was running
// before the damage, with a client open and changed, is refused each open, save, new client, deletion and
// renumbering of the type, and is told which record, as a start is.
TEST_F(UnfinishedChanges, ADamagedRecordKeepsEveryClientFromAWorkstationAlreadyRunning) {
    AddHead(20, "Belanger", "Marc");
    const fs::path record = layout.unfinishedFolder() / "renumber-10-100.change";
    const Bytes whole =
        UnfinishedChange{.kind = UnfinishedChange::Kind::Renumbering, .numbers = {10, 10, 100}}.Encode();
    const struct {
        const char* fault;
        std::function<void()> make;
        fs::path named;
    } cases[] = {
        {"a cut record", [&] { ASSERT_TRUE(WriteWholeFile(record, Bytes(whole.begin(), whole.end() - 3))); },
         record},
        {"a file for the folder",
         [&] {
             fs::remove_all(layout.unfinishedFolder());
             ASSERT_TRUE(WriteWholeFile(layout.unfinishedFolder(), {}));
         },
         layout.unfinishedFolder()},
    };
    for (const auto& [fault, make, named] : cases) {
        SCOPED_TRACE(fault);
        const auto open = running->flat.NewFamFile();
        ASSERT_EQ(open->Load(20, 2025), kOk);
        open->GetMemberById(20)->WriteRec(rec::Permanent, 0, Permanent(20, "Belanger", "Marcel"));
        make();

        EXPECT_EQ(open->Commit(), FlatError::Damaged);
        EXPECT_EQ(running->flat.NewFamFile()->Load(20, 2025), FlatError::Damaged);
        EXPECT_EQ(running->flat.database().GetNewClientNum(1, 999).error,
                  static_cast<int>(FlatError::Damaged));
        EXPECT_FALSE(running->flat.database().MakeNewZqDbRec(30, 30, ClientType::Head, ""));
        EXPECT_EQ(running->flat.DeleteClient(20), FlatError::Damaged);
        EXPECT_EQ(running->flat.DeleteFamily(20), FlatError::Damaged);
        EXPECT_EQ(running->flat.RenumberClient(20, 21), FlatError::Damaged);
        EXPECT_EQ(running->flat.DiscardClient(20, 2025), FlatError::Damaged);
        EXPECT_THAT(running->flat.settlement().damaged, testing::ElementsAre(named));

        fs::remove_all(named);
        EXPECT_THAT(Listed(*running), testing::UnorderedElementsAre(10, 11, 12, 20));
        EXPECT_EQ(FamilyStore(clients, 20, 2025).ReadMembers().size(), 1U);
        EXPECT_EQ(office.flat.OpenFamFile(20, 2025)->GetClientRec(20, rec::Permanent, 0).bytes,
                  Permanent(20, "Belanger", "Marc"));
    }
}

// A settling says what it found, once, and what the operations after it read is what it said: the change
// finished or undone, or kept waiting while its family is open elsewhere, or the lock kept by another
// workstation, who and for how long it was waited for.
TEST_F(UnfinishedChanges, ASettlingSaysWhatItFoundAndFindsItOnce) {
    const auto first = office.Colleague();
    first->platform.station.changePatience = 100ms;
    {
        const ChangeLock theirs(office.platform.station, clients.layout());
        const UnfinishedChange removal{.kind = UnfinishedChange::Kind::Removal, .numbers = {10, 12}};
        UnfinishedRecords(theirs).Write("remove-10", removal);
        const Settlement& waited = first->flat.Settle();
        EXPECT_EQ(waited.error, FlatError::ChangesHeld);
        EXPECT_EQ(waited.holder.holder, "Pat");
        EXPECT_EQ(waited.waited, 100ms);
        // Reading the client database settles nothing.
        std::ignore = first->flat.database().ListClients({});
        EXPECT_EQ(first->flat.settlement().waited, 100ms);
        // Later uses do not wait: a change under way keeps its numbers from everyone meanwhile.
        Settlement later;
        std::thread([&] { later = first->flat.Settle(); }).join();
        EXPECT_EQ(later.error, FlatError::ChangesHeld);
        EXPECT_EQ(later.waited, 0ms);
    }
    {
        const auto colleague = office.Colleague();
        const auto elsewhere = colleague->flat.NewLockMgr();
        ASSERT_TRUE(elsewhere->Lock(10));
        const Settlement& kept = first->flat.Settle();
        EXPECT_EQ(kept.error, kOk);
        EXPECT_EQ(kept.waiting, 1);
        EXPECT_EQ(kept.finished, 0);
    }
    Leave("renumber-11-500", {.kind = UnfinishedChange::Kind::Renumbering, .numbers = {10, 11, 500}});
    const Settlement& done = first->flat.Settle();
    EXPECT_EQ(done.finished, 1);  // the removal
    EXPECT_EQ(done.undone, 1);    // the renumbering, which had not given 500 yet
    EXPECT_EQ(done.waiting, 0);
    EXPECT_THAT(Listed(*first), testing::UnorderedElementsAre(10, 11));
}

// Whether a change lock is held here is asked by the code running on a thread, as the busy wait is: another
// thread of the process meets the lock as another workstation would, and plays back nothing beside it.
TEST_F(UnfinishedChanges, AChangeLockIsHeldByTheThreadThatTookIt) {
    const ChangeLock mine(office.platform.station, clients.layout());
    UnfinishedRecords(mine).Write("remove-10",
                                  {.kind = UnfinishedChange::Kind::Removal, .numbers = {10, 12}});
    EXPECT_TRUE(ChangeLock::isHeldHere());
    bool heldThere = true;
    Settlement there;
    std::thread([&] {
        heldThere = ChangeLock::isHeldHere();
        there = running->flat.Settle();
    }).join();
    EXPECT_FALSE(heldThere);
    EXPECT_EQ(there.error, FlatError::ChangesHeld);
    EXPECT_EQ(UnfinishedRecords(mine).Records().size(), 1U);
}

// The change lock is the file at its path: a holder whose file was removed no longer writes records, and a
// workstation that waits for one held elsewhere gives up after its patience and is told who holds it.
TEST(ChangeLocks, AreTheFileAtTheirPathAndAreWaitedForOnlySoLong) {
    TestOffice office;
    const auto colleague = office.Colleague();
    colleague->platform.station.changePatience = 200ms;
    const DataLayout layout{office.folder(), ReturnType::T1};
    const UnfinishedChange change{.kind = UnfinishedChange::Kind::Removal, .numbers = {10, 10}};
    {
        const ChangeLock mine(office.platform.station, layout);
        UnfinishedRecords records(mine);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(ChangeLock(colleague->platform.station, layout), sql::Error);
        EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
        const std::optional<LockResult> holder = ChangeLock::Holder(layout);
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->holder, "Pat");
        EXPECT_EQ(holder->details, "desk, 2026-03-15 10:30:00");

        ASSERT_TRUE(fs::remove(layout.typeFolder() / "locks" / "changes.lock"));
        const ChangeLock theirs(colleague->platform.station, layout);
        EXPECT_TRUE(mine.isLost());
        EXPECT_THROW(records.Write("remove-10", change), sql::Error);
        UnfinishedRecords(theirs).Write("remove-10", change);
    }
    EXPECT_FALSE(ChangeLock::Holder(layout));
}

}  // namespace
}  // namespace korvan::test
