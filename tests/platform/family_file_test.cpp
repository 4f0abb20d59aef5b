/*
 * Runs saves of a family file against an office folder and its client database, and checks what
 * gets stored, refused or left on disk. Changes are staged on the open family through its members,
 * Commit writes them, and stored() shows what the file itself holds, so the tests mostly stage,
 * commit and compare. Trouble comes from the commit fault switch, read-only files, a second
 * workstation or a killed process. A commit that fails also drops what was staged, which is why
 * tests stage again before they retry. Many tests also check the client list, whose rows have to
 * agree with the family file.
 */
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/files.h"
#include "platform/local/family_store.h"
#include "platform/local/sql.h"
#include "platform/local/super_journals.h"
#include "platform/local/unfinished_changes.h"
#include "stored_family.h"
#include "support/platform/disk_faults.h"

namespace korvan::test {
namespace {

using FamilyFile = StoredFamily;

// Every column of the client's rows in the client database.
std::string ClientRows(ClientDatabase& clients, int clientId) {
    // SELECT * returns the columns of both tables, so a column added to either is compared only
    // once this total counts it.
    constexpr int kColumns = 19 + 5;
    // The LEFT JOIN still returns the client's row when its rows in years are gone, so a deleted
    // year shows up as a difference in the text. Ordering by year keeps two snapshots comparable.
    sql::Statement row = clients.connection().Query(
        "SELECT * FROM clients LEFT JOIN years ON client = id WHERE id = ? ORDER BY year", clientId);
    std::string text;
    while (row.Step())
        for (int column = 0; column < kColumns; ++column)
            text += row.text(column) + '|';
    return text;
}

TEST_F(FamilyFile, ChangesAreStagedUntilTheCommit) {
    member(10).WriteRec(rec::Year, 3, Year(2));
    // Loading the family and year that are already open must not discard what is staged: the next
    // line still reads Year(2) from the member, while the file has nothing yet.
    ASSERT_EQ(family->LoadWithCreate(10, 2025), kOk);
    EXPECT_EQ(member(10).ReadRec(rec::Year, 3).bytes, Year(2));
    EXPECT_TRUE(stored(10, rec::Year, 3).absent());

    ASSERT_EQ(family->Commit(), kOk);
    EXPECT_EQ(stored(10, rec::Year, 3).bytes, Year(2));
    // The third argument is part of the record's key: storing number 3 must not make number 0
    // appear.
    EXPECT_TRUE(stored(10, rec::Year, 0).absent());

    member(10).MarkForDeletion(rec::Year, 3);
    EXPECT_FALSE(member(10).AccessRec(rec::Year, 3));
    // Dropping the local data discards the staged deletion, so the commit that follows has nothing
    // to delete and the record is still in the file afterwards.
    family->DropLocalData();
    ASSERT_EQ(family->Commit(), kOk);
    EXPECT_TRUE(stored(10, rec::Year, 3).present());
}

TEST_F(FamilyFile, LookingAtAYearLeavesNoFile) {
    EXPECT_EQ(family->Load(10, 2024), FlatError::NotFound);
    // A missing file is no error here, unlike in Load, but nothing is created on disk either. The
    // commit below has no members to store and must leave it that way.
    EXPECT_EQ(family->LoadWithCreate(10, 2024), kOk);
    EXPECT_TRUE(family->members().empty());
    EXPECT_TRUE(family->ReadSection(kPendingUpdatesSection).absent());
    EXPECT_EQ(family->Commit(), kOk);
    EXPECT_FALSE(FileExists(office.flat.FamilyFilePath(10, 2024)));
}

TEST_F(FamilyFile, AFailedCommitStoresNothingThenOrLater) {
    // One change of each kind is staged, a changed record, a new member and a removed one, so that
    // the checks below can tell whether any of them slipped through.
    member(10).WriteRec(rec::Permanent, 0, Permanent(10, "Gagnon", "Anne"));
    Add(*family, 13, ClientType::HeadDependant, "Roy", "Eve");
    family->RemoveMember(12);
    office.faults.commits = true;
    EXPECT_EQ(family->Commit(), FlatError::WriteFailed);
    office.faults.commits = false;
    // This second commit succeeds because it has nothing left to write. Had the failed one kept
    // its changes staged, Gagnon would be stored now and the checks below would fail.
    EXPECT_EQ(family->Commit(), kOk);

    EXPECT_EQ(stored(10, rec::Permanent).bytes, Permanent(10, "Roy", "Anne"));
    EXPECT_THAT(clients.GetZqDbRec(10)->name, testing::StartsWith("Roy"));
    EXPECT_TRUE(family->GetMemberById(12) && clients.GetZqDbRec(12));
    EXPECT_FALSE(family->GetMemberById(13) || clients.GetZqDbRec(13));
}

// SQLite opens a file that it may not write read-only: the next commit after the fault must open it anew.
TEST_F(FamilyFile, AFileThatWasReadOnlyWhenItWasOpenedIsSavedOnceItCanBeWritten) {
    // A separate file object is needed, because its first opening has to happen while the file is
    // read-only.
    const auto later = office.flat.NewFamFile();
    {
        const ReadOnly readOnly(office.flat.FamilyFilePath(10, 2025));
        ASSERT_EQ(later->LoadWithCreate(10, 2025), kOk);
        later->GetMemberById(10)->WriteRec(rec::Year, 0, Year(2));
        EXPECT_EQ(later->Commit(), FlatError::WriteFailed);
        EXPECT_TRUE(stored(10, rec::Year).absent());
        // Staged again because the failed commit dropped Year(2). It is staged under the read-only
        // guard and committed after the guard has ended, so the commit itself has to notice that
        // the file can now be written.
        later->GetMemberById(10)->WriteRec(rec::Year, 0, Year(3));
    }
    EXPECT_EQ(later->Commit(), kOk);
    EXPECT_EQ(stored(10, rec::Year).bytes, Year(3));
}

// A store that becomes writable while a transaction is open keeps that transaction whole: the connection is
// only renewed between transactions.
TEST_F(FamilyFile, ATransactionIsWholeWhateverHappensToThePermissionsMeanwhile) {
    FamilyStore store(clients, 10, 2025);
    // Held in an optional so that reset() can restore the permissions in the middle of the
    // transaction, which a plain scoped guard could not do.
    std::optional<ReadOnly> readOnly(std::in_place, clients.layout().clientDatabase());
    // Called for its effect alone: the store has to be opened while the client database is still
    // read-only, or there would be no reason to renew the connection later.
    store.fileAndClients();
    sql::Transaction transaction = store.WriteFileOnly();
    store.WriteRecord(10, {rec::Year, 1}, Year(1));
    readOnly.reset();
    // The first write under the restored permissions. If the connection were renewed here, record
    // 1, written before, would be lost with the old one; both must be present after the commit.
    store.WriteRecord(10, {rec::Year, 2}, Year(2));
    EXPECT_TRUE(sql::Succeeds([&] { transaction.Commit(); }));
    EXPECT_EQ(stored(10, rec::Year, 1).bytes, Year(1));
    EXPECT_EQ(stored(10, rec::Year, 2).bytes, Year(2));
}

// A save that the client list must follow is refused while the list cannot be written, whether the member
// joins, leaves or only changes, and stored by the next save once it can be written.
TEST_F(FamilyFile, ASaveThatChangesAClientListThatCannotBeWrittenIsRefusedThenStored) {
    const auto later = office.flat.NewFamFile();
    // Kept as a lambda because the same two changes are staged twice: once for a commit that is
    // refused, and once more for the commit that succeeds.
    const auto change = [&] {
        later->GetMemberById(10)->WriteRec(rec::Permanent, 0, Permanent(10, "Gagnon", "Anne"));
        Add(*later, 13, ClientType::HeadDependant, "Roy", "Eve");
    };
    {
        const ReadOnly readOnly(clients.layout().clientDatabase());
        ASSERT_EQ(later->LoadWithCreate(10, 2025), kOk);
        // Only an existing member changes here, but the client list holds the name too, so even
        // this save needs to write the list.
        later->GetMemberById(10)->WriteRec(rec::Permanent, 0, Permanent(10, "Gagnon", "Anne"));
        EXPECT_EQ(later->Commit(), FlatError::WriteFailed);
        change();
        EXPECT_EQ(later->Commit(), FlatError::WriteFailed);
        // The family file is itself writable here, so this shows that it is not saved ahead of a
        // client list that cannot follow.
        EXPECT_EQ(stored(10, rec::Permanent).bytes, Permanent(10, "Roy", "Anne"));
        EXPECT_FALSE(later->GetMemberById(13));
        // The refused commit dropped both changes, so they are staged anew. The guard ends at the
        // brace below, before they are committed.
        change();
    }
    EXPECT_EQ(later->Commit(), kOk);
    EXPECT_EQ(stored(10, rec::Permanent).bytes, Permanent(10, "Gagnon", "Anne"));
    EXPECT_THAT(clients.GetZqDbRec(10)->name, testing::StartsWith("Gagnon"));
    EXPECT_TRUE(clients.GetZqDbRec(13));
}

TEST_F(FamilyFile, ACommitKeepsWhatAnotherWorkstationStoredMeanwhile) {
    member(11).WriteRec(rec::Year, 0, Year(8, "old"));
    ASSERT_EQ(family->Commit(), kOk);
    // Stages the status alone, not a whole year record. That is why the commit can put status 2
    // onto the text that the colleague stores in the meantime, giving Year(2, "new") rather than
    // bringing "old" back.
    member(11).SetYearProcStat(2);

    const auto colleague = office.Colleague();
    const auto theirs = colleague->flat.OpenFamFile(10, 2025);
    theirs->GetMemberById(11)->WriteRec(rec::Year, 0, Year(8, "new"));
    Add(*theirs, 13, ClientType::HeadDependant, "Roy", "Eve");
    ASSERT_EQ(theirs->Commit(), kOk);

    Add(*family, 14, ClientType::HeadDependant, "Roy", "Max");
    ASSERT_EQ(family->Commit(), kOk);
    EXPECT_EQ(stored(11, rec::Year).bytes, Year(2, "new"));
    // This family was loaded before 13 joined. Its commit must take in the colleague's member, who
    // has number 4, before it numbers its own, or 14 would get 4 as well.
    EXPECT_EQ(member(13).memberNumber(), 4);
    EXPECT_EQ(member(14).memberNumber(), 5);
}

TEST_F(FamilyFile, DurableCommitsFromTwoWorkstationsWaitForEachOther) {
    const auto save = [this](int clientId) {
        // Each thread opens its own platform and file, as two workstations would, so they meet
        // only in the files on disk.
        LocalPlatform desk({.dataFolder = office.folder(), .systemFolder = SystemFolder()});
        const auto file = desk.flat.OpenFamFile(10, 2025);
        for (StatusWord status = 1; status <= 5; ++status) {
            file->GetMemberById(clientId)->WriteRec(rec::Year, 0, Year(status));
            // A commit that finds the other workstation writing has to wait its turn and still
            // succeed; a busy result would fail here.
            EXPECT_EQ(file->Commit(), kOk);
        }
    };
    std::thread other(save, 11);
    save(10);
    other.join();
    // Both loops end with status 5, so a lower number here means that one workstation's update of
    // the shared client list was lost.
    EXPECT_EQ(clients.GetSumRec(10, 2025)->yearStatus, 5U);
    EXPECT_EQ(clients.GetSumRec(11, 2025)->yearStatus, 5U);
}

TEST_F(FamilyFile, ASaveWaitsForTheClientListOnlyWhenItChangesIt) {
    using namespace std::chrono_literals;
    sql::Database colleague(clients.layout().clientDatabase(), "", false);
    // The open transaction keeps the client list busy for others. It lives behind a pointer so
    // that the thread below can end it by resetting it.
    auto theirs = std::make_unique<sql::Transaction>(colleague);

    const auto started = std::chrono::steady_clock::now();
    // The status stays 0 and only the text changes, so no client row is affected and the commit
    // need not touch the busy list.
    member(10).WriteRec(rec::Year, 0, Year(0, "interest 120"));
    EXPECT_EQ(family->Commit(), kOk);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);  // a busy client list is waited for 5 s

    // Status 2 has to reach the client list as well, so this commit cannot finish until the other
    // transaction ends.
    member(10).WriteRec(rec::Year, 0, Year(2, "interest 130"));
    std::thread release([&] {
        // Long enough for the commit to find the list busy, and far below the 5 s that it is
        // prepared to wait.
        std::this_thread::sleep_for(300ms);
        theirs.reset();
    });
    EXPECT_EQ(family->Commit(), kOk);
    // The thread refers to locals of this test, and destroying a thread that was not joined would
    // end the program.
    release.join();
    EXPECT_EQ(stored(10, rec::Year).bytes, Year(2, "interest 130"));
    EXPECT_EQ(clients.GetSumRec(10, 2025)->yearStatus, 2U);
}

TEST_F(FamilyFile, ASavePutsBackTheClientRowsThatDeriveFromIt) {
    // Each statement spoils one value, or drops the year rows altogether. A save that writes back
    // the record as it already was has to restore them all.
    constexpr sql::Text kTamperings[] = {
        "UPDATE clients SET name = 'Tremblay' WHERE id = 10",
        "UPDATE clients SET sort_name = 'TREMBLAY' WHERE id = 10",
        "UPDATE clients SET sin = 46454286 WHERE id = 10",
        "UPDATE clients SET relation = 3 WHERE id = 10",
        "UPDATE clients SET latest_year = 2024 WHERE id = 10",
        "UPDATE years SET summary_status = 1 WHERE client = 10",
        "UPDATE years SET year_status = 7 WHERE client = 10",
        "UPDATE years SET carry_forward_stamp = 9 WHERE client = 10",
        "DELETE FROM years WHERE client = 10",
    };
    // Taken before the first tampering. Each round must bring the rows back to this text, so the
    // next one again starts from correct rows.
    const std::string rows = ClientRows(clients, 10);
    for (const sql::Text tampering : kTamperings) {
        clients.connection().Run(tampering);
        member(10).WriteRec(rec::Permanent, 0, Permanent(10, "Roy", "Anne"));
        ASSERT_EQ(family->Commit(), kOk);
        EXPECT_EQ(ClientRows(clients, 10), rows) << tampering.characters;
    }

    // The client's row belongs to the latest year.
    clients.connection().Run("UPDATE clients SET name = 'Later', latest_year = 2026 WHERE id = 10");
    // The row now claims 2026, later than the 2025 being saved, so the save leaves its name alone.
    // The tampered 2024 in the list above is earlier, and there the save does restore the row.
    member(10).WriteRec(rec::Permanent, 0, Permanent(10, "Roy", "Anne"));
    ASSERT_EQ(family->Commit(), kOk);
    EXPECT_EQ(clients.GetZqDbRec(10)->name, "Later");
}

// Deleted data is overwritten in the database files, and a committed journal keeps no page from before:
// after a commit of the family file alone, and after one of both files.
TEST_F(FamilyFile, ACommitLeavesNoEarlierTextOnDisk) {
    // The path is taken by value because += turns it into the journal's path, after the database
    // itself has been read. A journal that does not exist simply counts as not holding the text.
    const auto holds = [](std::filesystem::path database, std::string_view text) {
        const std::optional<Bytes> bytes = ReadWholeFile(database);
        const std::optional<Bytes> journal = ReadWholeFile(database += "-journal");
        return (bytes && AsText(*bytes).find(text) != std::string_view::npos) ||
               (journal && AsText(*journal).find(text) != std::string_view::npos);
    };
    const std::filesystem::path file = office.flat.FamilyFilePath(10, 2025);
    const std::filesystem::path clientList = clients.layout().clientDatabase();
    member(11).WriteRec(rec::Permanent, 0, Permanent(11, "Quenneville", "Luc"));
    member(10).WriteRec(rec::Year, 0, Year(2, "interest 987654"));
    ASSERT_EQ(family->Commit(), kOk);
    // The text has to be found first; otherwise its absence later would prove nothing. The surname
    // goes to both files, the interest only to the family file.
    ASSERT_TRUE(holds(file, "987654"));
    ASSERT_TRUE(holds(clientList, "Quenneville"));

    // The status stays 2, so this commit changes the family file alone.
    member(10).WriteRec(rec::Year, 0, Year(2, "interest 120"));
    ASSERT_EQ(family->Commit(), kOk);
    EXPECT_FALSE(holds(file, "987654"));

    // A changed name is written to both files, so the old one has to disappear from both,
    // including their journals.
    member(11).WriteRec(rec::Permanent, 0, Permanent(11, "Roy", "Luc"));
    ASSERT_EQ(family->Commit(), kOk);
    EXPECT_FALSE(holds(file, "Quenneville"));
    EXPECT_FALSE(holds(clientList, "Quenneville"));
}

TEST_F(FamilyFile, ANumberOrPlaceThatIsTakenRefusesTheCommit) {
    // Client 20 now heads a family of its own, so the number cannot also be given to a dependant
    // of family 10.
    AddHead(20, "Singh", "Raj");
    Add(*family, 20, ClientType::HeadDependant, "Roy", "Eve");
    EXPECT_EQ(family->Commit(), FlatError::NumberTaken);
    // Number 21 is free, but member 11 already holds the place of the spouse. The refused commit
    // dropped client 20, so only the taken place can be the cause of this second refusal.
    Add(*family, 21, ClientType::Spouse, "Roy", "Paul");
    EXPECT_EQ(family->Commit(), FlatError::NumberTaken);
    // Client 20 still belongs to its own file, so the refused commit did not move it.
    EXPECT_EQ(clients.GetFileId(20), 20);
}

TEST_F(FamilyFile, UpdatesThatArriveAfterTheReadingAreNotRemoved) {
    const auto colleague = office.Colleague();
    const auto theirs = colleague->flat.OpenFamFile(10, 2025);
    for (const char* package : {"ab", "cd"})
        ASSERT_EQ(theirs->AppendToSection(6, AsBytes(package)), kOk);
    // This reading decides what may be removed: the four bytes "abcd" count as read, and "ef",
    // appended afterwards, does not.
    EXPECT_EQ(family->ReadSection(6).bytes, ToBytes("abcd"));
    ASSERT_EQ(theirs->AppendToSection(6, AsBytes("ef")), kOk);
    // Removes only what this family object has read. Clearing the whole section would lose the
    // colleague's "ef" unseen.
    ASSERT_EQ(family->RemoveSections(6), kOk);
    EXPECT_EQ(family->ReadSection(6).bytes, ToBytes("ef"));
}

// What was read of a section is replaced with the records, ahead of what arrived after the reading; a
// failed commit leaves the section as it was, and without a reading the commit fails.
TEST_F(FamilyFile, WhatWasReadOfASectionIsReplacedWithTheRecordsOrNotAtAll) {
    const auto colleague = office.Colleague();
    const auto theirs = colleague->flat.OpenFamFile(10, 2025);
    for (const char* package : {"ab", "cd"})
        ASSERT_EQ(theirs->AppendToSection(6, AsBytes(package)), kOk);
    // Stages a record and the new start of section 6 for one commit. The first argument is what
    // remains of the part that was read, the second is the record that goes with it.
    const auto Replace = [&](std::string_view rest, std::string_view record) {
        member(10).WriteRec(21, 0, AsBytes(record));
        family->ReplaceReadOnCommit(6, AsBytes(rest));
        return family->Commit();
    };
    // The family has not read section 6 yet, so there is no known part to replace and the commit
    // is refused.
    EXPECT_EQ(Replace("x", "x"), FlatError::WriteFailed);

    EXPECT_EQ(family->ReadSection(6).bytes, ToBytes("abcd"));
    ASSERT_EQ(theirs->AppendToSection(6, AsBytes("ef")), kOk);
    office.faults.commits = true;
    EXPECT_EQ(Replace("d", "d"), FlatError::WriteFailed);
    office.faults.commits = false;
    EXPECT_TRUE(stored(10, 21).absent());
    // The failed commit changed nothing: the part read, "abcd", is still followed by the "ef" that
    // came later.
    EXPECT_EQ(theirs->ReadSection(6).bytes, ToBytes("abcdef"));

    // The reading outlives the failed commit, so no new one is needed. "abcd" gives way to "d" and
    // "ef" stays behind it, which makes "def".
    EXPECT_EQ(Replace("d", "c"), kOk);
    EXPECT_EQ(stored(10, 21).bytes, ToBytes("c"));
    EXPECT_EQ(theirs->ReadSection(6).bytes, ToBytes("def"));
    // After the commit, the "d" that it left counts as the part read. Replacing it with nothing
    // leaves "ef", again without another reading.
    EXPECT_EQ(Replace("", "d"), kOk);
    EXPECT_EQ(stored(10, 21).bytes, ToBytes("d"));
    EXPECT_EQ(theirs->ReadSection(6).bytes, ToBytes("ef"));
}

// Records, parked updates and a page given to one commit: a kill leaves all of them or none, and whoever
// opens the office next, or stages the next page, puts in place or drops what a kill left.
TEST_F(FamilyFile, APageAndParkedUpdatesTakeTheirPlaceWithTheRecordsOrNotAtAll) {
    const std::filesystem::path year = office.flat.FamilyFilePath(10, 2025).parent_path();
    const std::filesystem::path page = year / "noa-adc" / "10-Roy_Anne.htm";
    const std::filesystem::path unfinished = year.parent_path() / "unfinished";
    // Stages a record, a parked update and a page with the same text. StagePage returns the path
    // where the caller must write the page before the commit; the commit then moves it to its
    // place.
    const auto Stage = [&](std::string_view notice) {
        member(10).WriteRec(21, 0, AsBytes(notice));
        family->AppendOnCommit(kPendingUpdatesSection, AsBytes(notice));
        const std::optional<std::filesystem::path> prepared = family->StagePage(10, page);
        ASSERT_TRUE(prepared);
        ASSERT_TRUE(WriteWholeFile(*prepared, AsBytes(notice)));
    };
    const auto Leftovers = [&] {
        std::vector<std::string> names;
        std::error_code error;
        // The form with an error code yields an empty list when the folder does not exist, instead
        // of throwing.
        for (const auto& entry : std::filesystem::directory_iterator(unfinished, error))
            names.push_back(entry.path().filename().string());
        return names;
    };
    const auto Page = [&] { return FileExists(page) ? std::string(AsText(*ReadWholeFile(page))) : "none"; };

    // A draft that a kill left of a page written in place goes too.
    std::filesystem::path draft = page;
    // A draft's name is the page's name with a dot and six characters added. Staging the page has
    // to remove it, which is checked before any commit.
    draft += ".Ab12Cd";
    ASSERT_TRUE(WriteWholeFile(draft, AsBytes("half")));
    Stage("first");
    EXPECT_FALSE(FileExists(draft));
    office.faults.commits = true;
    EXPECT_EQ(family->Commit(), FlatError::WriteFailed);
    office.faults.commits = false;
    // The failed commit must leave no trace of the three: no record, no parked update and no page,
    // and nothing in the folder of unfinished changes.
    EXPECT_TRUE(stored(10, 21).absent());
    EXPECT_TRUE(family->ReadSection(kPendingUpdatesSection).absent());
    EXPECT_EQ(Page(), "none");
    EXPECT_THAT(Leftovers(), testing::IsEmpty());

    Stage("second");
    EXPECT_EQ(family->Commit(), kOk);
    EXPECT_EQ(stored(10, 21).bytes, ToBytes("second"));
    EXPECT_EQ(family->ReadSection(kPendingUpdatesSection).bytes, ToBytes("second"));
    EXPECT_EQ(Page(), "second");
    EXPECT_THAT(Leftovers(), testing::IsEmpty());

    // The records are stored, but the page cannot take its place: it waits in the record of the change
    // until it can, at the next start or the next page staged, and a page half written beside it goes.
    for (const bool atStart : {true, false}) {
        // The page's folder is replaced with a plain file of the same name, so that the page
        // cannot be moved into it.
        std::filesystem::remove_all(page.parent_path());
        ASSERT_TRUE(WriteWholeFile(page.parent_path(), {}));
        Stage(atStart ? "third" : "fourth");
        // Still a success, because the records are stored and cannot be taken back. Only the move
        // of the page is outstanding, and the file checked next records it.
        EXPECT_EQ(family->Commit(), kOk);
        EXPECT_THAT(Leftovers(), testing::ElementsAre("page-10-2025-10.change"));
        ASSERT_TRUE(WriteWholeFile(unfinished / "page-10-2025-10.htm.Xy12Zw", AsBytes("half")));
        // The obstacle goes, so from here on the page can take its place as soon as something
        // settles it.
        ASSERT_TRUE(RemoveFile(page.parent_path()));
        // The first round settles through another workstation's start, the second by staging a
        // page for a different member, so neither repeats the commit that left the page waiting.
        if (atStart)
            std::ignore = office.Colleague()->flat.Settle();
        else
            ASSERT_TRUE(family->StagePage(11, year / "noa-adc" / "10-Roy_Luc.htm"));
        EXPECT_EQ(Page(), atStart ? "third" : "fourth");
        // Empty in the second round too, although a page for member 11 has just been staged:
        // StagePage hands out a path, and no file appears until the caller writes one.
        EXPECT_THAT(Leftovers(), testing::IsEmpty());
        // Discards the page staged for member 11, so that the next round or the end of the test
        // finds nothing pending.
        family->DropLocalData();
    }
}

// A clean-up that removes the change lock's file while a page is staged lets another workstation take the
// lock and sweep the page away: the commit fails and says so, rather than storing the notice without it.
TEST_F(FamilyFile, APageWhoseChangeLockWasLostIsNotStoredWithoutIt) {
    const std::filesystem::path year = office.flat.FamilyFilePath(10, 2025).parent_path();
    member(10).WriteRec(21, 0, AsBytes("notice"));
    const std::optional<std::filesystem::path> prepared =
        family->StagePage(10, year / "noa-adc" / "10-Roy_Anne.htm");
    ASSERT_TRUE(prepared && WriteWholeFile(*prepared, AsBytes("page")));
    // The family still holds its lock, but on a file that no longer has a name. The next
    // workstation creates a new file under that name and can lock it at once. The assertion also
    // proves that the lock is kept at this path.
    ASSERT_TRUE(std::filesystem::remove(year.parent_path() / "locks" / "changes.lock"));
    const auto colleague = office.Colleague();
    {
        // Held only inside these braces, so that the commit below cannot fail merely because
        // somebody still has the lock.
        const ChangeLock theirs(colleague->platform.station, clients.layout());
        UnfinishedRecords(theirs).Sweep();
    }
    // The staged page has been swept away, so the record has to be refused with it; otherwise the
    // notice would be stored with no page to show for it.
    EXPECT_EQ(family->Commit(), FlatError::WriteFailed);
    EXPECT_TRUE(stored(10, 21).absent());
}

// A page that waits for its place names the family's number: a renumbering settles it first, so that it moves
// with the family's other pages rather than being dropped as another family's.
TEST_F(FamilyFile, APageLeftWaitingMovesWithARenumberedFamily) {
    const std::filesystem::path year = office.flat.FamilyFilePath(10, 2025).parent_path();
    const std::filesystem::path pages = year / "noa-adc";
    member(10).WriteRec(21, 0, AsBytes("notice"));
    const std::optional<std::filesystem::path> prepared = family->StagePage(10, pages / "10-Roy_Anne.htm");
    ASSERT_TRUE(prepared);
    ASSERT_TRUE(WriteWholeFile(*prepared, AsBytes("page")));
    // A file stands where the folder belongs, so the commit stores the record but leaves the page
    // waiting under family 10.
    ASSERT_TRUE(WriteWholeFile(pages, {}));
    ASSERT_EQ(family->Commit(), kOk);
    // With the way clear, the renumbering itself must put the page in place as 10 and then rename
    // it to 500. No other call settles it.
    ASSERT_TRUE(RemoveFile(pages));

    ASSERT_EQ(office.flat.RenumberClient(10, 500), kOk);
    EXPECT_FALSE(FileExists(pages / "10-Roy_Anne.htm"));
    ASSERT_TRUE(FileExists(pages / "500-Roy_Anne.htm"));
    EXPECT_EQ(AsText(*ReadWholeFile(pages / "500-Roy_Anne.htm")), "page");
}

// A page waits as its year's: another year's page of the same client waits beside it, and both move with a
// renumbering, here to a number that is also a year.
TEST_F(FamilyFile, PagesOfTwoYearsWaitSideBySide) {
    // The same client also gets a file for 2024, so two waiting pages differ only by their year.
    AddHead(10, "Roy", "Anne", 2024);
    const auto lastYear = office.flat.OpenFamFile(10, 2024);
    const std::filesystem::path pagesNow = office.flat.FamilyFilePath(10, 2025).parent_path() / "noa-adc";
    const std::filesystem::path pagesThen = office.flat.FamilyFilePath(10, 2024).parent_path() / "noa-adc";
    const auto leaveWaiting = [](CFamFile& file, const std::filesystem::path& pages, std::string_view page) {
        file.GetMemberById(10)->WriteRec(21, 0, AsBytes(page));
        const std::optional<std::filesystem::path> prepared = file.StagePage(10, pages / "10-Roy_Anne.htm");
        ASSERT_TRUE(prepared);
        ASSERT_TRUE(WriteWholeFile(*prepared, AsBytes(page)));
        ASSERT_TRUE(WriteWholeFile(pages, {}));  // a file where the folder goes keeps the page from its place
        ASSERT_EQ(file.Commit(), kOk);
    };
    leaveWaiting(*family, pagesNow, "this year's page");
    leaveWaiting(*lastYear, pagesThen, "last year's page");
    // Both places are freed only after both commits, so the two pages are waiting at the same time
    // when the renumbering starts.
    ASSERT_TRUE(RemoveFile(pagesNow) && RemoveFile(pagesThen));

    // With 2024 as the new number, a name may hold the same figure as a client and as a year. The
    // pages must still go to their own years' folders, each with its own text.
    ASSERT_EQ(office.flat.RenumberClient(10, 2024), kOk);
    // A page that is missing reads as empty text, so the comparison fails instead of the test
    // throwing.
    EXPECT_EQ(AsText(ReadWholeFile(pagesNow / "2024-Roy_Anne.htm").value_or(Bytes{})), "this year's page");
    EXPECT_EQ(AsText(ReadWholeFile(pagesThen / "2024-Roy_Anne.htm").value_or(Bytes{})), "last year's page");
}

TEST_F(FamilyFile, ADamagedRecordIsUnreadableAndStopsNobodyElsesSave) {
    member(11).WriteRec(rec::Year, 0, Year(0, "amount 1000"));
    ASSERT_EQ(family->Commit(), kOk);
    const auto path = office.flat.FamilyFilePath(10, 2025);
    Bytes file = ReadWholeFile(path).value();
    // The digits start 7 characters into "amount 1000", so this turns the amount into 9000. It
    // still looks like a proper value, and the damage cannot be told from the text alone.
    file.at(AsText(file).find("amount 1000") + 7) = '9';
    ASSERT_TRUE(WriteWholeFile(path, file));

    EXPECT_TRUE(member(11).ReadRec(rec::Year).unreadable());
    member(10).WriteRec(rec::Year, 0, Year(2));
    // Another staged change for the damaged member goes into the same commit. It must neither fail
    // nor keep member 10's record from being stored.
    member(11).RemoveCalcResults(0);
    EXPECT_EQ(family->Commit(), kOk);
}

TEST_F(FamilyFile, AGarbledOrSetAsideFileIsFlaggedAndNeverWritten) {
    ASSERT_EQ(office.flat.SetFlagged(10, 2025, true), kOk);
    member(10).WriteRec(rec::Year, 0, Year(2));
    // The file itself is intact and can be written; the flag alone is enough to refuse the save.
    EXPECT_EQ(family->Commit(), FlatError::Flagged);

    const Bytes garbage(5000, 'x');
    ASSERT_TRUE(WriteWholeFile(office.flat.FamilyFilePath(30, 2025), garbage));
    // Bytes that are no database count as a failed reading, not as a missing file. The family is
    // flagged, so even LoadWithCreate gives no way to save over it.
    EXPECT_EQ(family->LoadWithCreate(30, 2025), FlatError::ReadFailed);
    EXPECT_TRUE(family->isFlagged());
    Add(*family, 30, ClientType::Head, "Li", "Wei");
    EXPECT_EQ(family->Commit(), FlatError::Flagged);
    // Every byte is as before, so whatever could still be recovered from the file remains.
    EXPECT_EQ(ReadWholeFile(office.flat.FamilyFilePath(30, 2025)), garbage);
}

// The client list still names the family in that year, so what the file held is lost, not yet to come.
TEST_F(FamilyFile, AnEmptiedFileOfAYearThatTheClientListKnowsIsDamagedAndNeverMadeAnew) {
    const auto path = office.flat.FamilyFilePath(10, 2025);
    ASSERT_TRUE(WriteWholeFile(path, {}));
    const auto later = office.flat.NewFamFile();
    EXPECT_EQ(later->LoadWithCreate(10, 2025), FlatError::ReadFailed);
    EXPECT_TRUE(later->isFlagged());
    // Neither the load nor the flagging may write a fresh, empty database over the file, which
    // would hide the loss.
    EXPECT_EQ(FileSize(path), 0U);

    // One that an interrupted first save left empty is still new.
    ASSERT_TRUE(WriteWholeFile(office.flat.FamilyFilePath(30, 2025), {}));
    // The client list knows no family 30, so here an empty file is taken as new, and the save
    // after it succeeds.
    ASSERT_EQ(later->LoadWithCreate(30, 2025), kOk);
    Add(*later, 30, ClientType::Head, "Li", "Wei");
    EXPECT_EQ(later->Commit(), kOk);
    EXPECT_TRUE(clients.GetZqDbRec(30));
}

TEST_F(FamilyFile, HeadAndSpouseTradePlacesAndADependantFollowsItsRecord) {
    // Only member 11 is changed. Member 10 has to give up the head's place and become the spouse
    // without being told to.
    member(11).ChangeMemberType(ClientType::Head);
    Bytes child = Permanent(12, "Roy", "Zoe");
    // Byte 132 of the permanent record holds the relation, and the value 4 comes back as
    // SpouseDependant in the client list below.
    child[132] = 4;
    member(12).WriteRec(rec::Permanent, 0, child);
    ASSERT_EQ(family->Commit(), kOk);

    const auto reopened = office.flat.OpenFamFile(10, 2025);
    EXPECT_EQ(reopened->GetFamilyHeadId(), 11);
    EXPECT_EQ(reopened->GetFamilySpouseId(), 10);
    // The members are listed with the head first, so the trade changes their order as well.
    EXPECT_EQ(reopened->members().front()->clientId(), 11);
    EXPECT_EQ(clients.GetZqDbRec(10)->relation, ClientType::Spouse);
    EXPECT_EQ(clients.GetZqDbRec(12)->relation, ClientType::SpouseDependant);
}

TEST_F(FamilyFile, TheDeceasedAreInactiveOnlyAfterTheirLastYear) {
    Bytes permanent = Permanent(10, "Roy", "Anne");
    StoreAt<StatusWord>(permanent, 112, 1);
    // The date keeps its year, counted from 1980, above its six lowest bits: 2024 gives 44 << 6 |
    // 1 = 2817. The client is therefore still active in 2024 and inactive in 2025, the year of
    // this family.
    StoreAt<std::uint16_t>(permanent, 134, (2024 - 1980) << 6 | 1);
    member(10).WriteRec(rec::Permanent, 0, permanent);
    EXPECT_FALSE(member(10).identity().IsInactive(2024));
    EXPECT_TRUE(member(10).IsInactive());
    member(10).In_Re_Activate();
    // Reactivating overrides what the date says, although the date was not changed here.
    EXPECT_FALSE(member(10).IsInactive());
}

TEST_F(FamilyFile, SavingAYearTakesUpTheLastCarryForward) {
    AddHead(10, "Roy", "Anne", 2024);
    const auto lastYear = office.flat.OpenFamFile(10, 2024);
    // Stores a carry-forward in last year's file and returns the stamp that the client list then
    // has for it.
    const auto carryForward = [&](std::string_view stream) {
        lastYear->GetMemberById(10)->WriteRec(rec::CarryForward, 0, Year(0, stream));
        EXPECT_EQ(lastYear->Commit(), kOk);
        return clients.GetSumRec(10, 2024)->carryForwardStamp;
    };
    const int first = carryForward("losses 100");
    // The save of an ordinary year record is enough to take up last year's current stamp; nothing
    // about the carry-forward is staged here.
    member(10).WriteRec(rec::Year, 0, Year(2));
    ASSERT_EQ(family->Commit(), kOk);
    EXPECT_NE(first, 0);
    EXPECT_NE(carryForward("losses 200"), first);
    // Last year's stamp has moved on, but this year has not been saved since and keeps the first.
    // The difference shows that its carry-forward is out of date.
    EXPECT_EQ(member(10).carryForwardStamp(), first);
}

TEST_F(FamilyFile, CalculationResultsGoByPlanWithTheirPages) {
    for (const int plan : {0, 1})
        member(10).WriteRec(rec::CalcResults, plan, Bytes(200, 5));
    ASSERT_TRUE(family->SetPrintQueueField(10, "L11", 92, "1200.00"));
    // The two removals together cut the plan 1 record from 200 to 150 bytes and clear the 16-bit
    // value at offset 74, which held fives before. The record itself stays.
    member(10).RemoveCalcPrint(1);
    member(10).RemoveCalcEfile(1);
    ASSERT_EQ(family->Commit(), kOk);
    EXPECT_EQ(stored(10, rec::CalcResults, 1).bytes.size(), 150U);
    EXPECT_EQ(LoadAt<std::uint16_t>(stored(10, rec::CalcResults, 1).bytes, 74), 0);
    // The field was set without naming a plan and belongs to plan 0: it survives the removals for
    // plan 1 and goes with the results of plan 0 below.
    EXPECT_EQ(family->GetPrintQueueField(10, "L11", 92), "1200.00");

    member(10).RemoveCalcResults(0);
    ASSERT_EQ(family->Commit(), kOk);
    EXPECT_TRUE(stored(10, rec::CalcResults, 0).absent());
    EXPECT_TRUE(stored(10, rec::CalcResults, 1).present());
    EXPECT_FALSE(family->GetPrintQueueField(10, "L11", 92));
}

TEST_F(FamilyFile, VariablesAreStoredAtOnceAndWhole) {
    // The quote and the SQL after it would break a statement put together from text, and the 5000
    // bytes above 0x7F would show any cut or conversion of the value.
    const std::string text = std::string(5000, '\xE9') + "'); DROP TABLE members; --";
    ASSERT_TRUE(family->SetVarValue(10, "DOUBLE_ENTRY", text) && family->LockPrintQForJur(10, true, 2));
    // Client 99 is no member of this family, so the value is refused rather than stored without an
    // owner.
    EXPECT_FALSE(family->SetVarValue(99, "DOUBLE_ENTRY", text));

    // There was no commit before this opening, so the values can only come from what SetVarValue
    // and LockPrintQForJur wrote themselves.
    const auto reopened = office.flat.OpenFamFile(10, 2025);
    EXPECT_EQ(reopened->GetVarValue(10, "DOUBLE_ENTRY"), text);
    // For a member, a variable that was never set reads as empty text, not as an error.
    EXPECT_EQ(reopened->GetVarValue(11, "DOUBLE_ENTRY"), "");
    EXPECT_THAT(reopened->GetVarValue(10, "LOCK2").value(), testing::StartsWith("2026-03-15"));
}

TEST_F(FamilyFile, AYearRecordLosesOnlyTheKeywordsThatThePermanentOneHolds) {
    // Builds a record from its header and, for each number, a 16-bit keyword followed by the
    // terminated text "1".
    const auto with = [](const Bytes& header, std::initializer_list<int> numbers) {
        ByteWriter record;
        record.bytes(header);
        for (const int number : numbers)
            record.i16(number).terminatedText("1");
        return record.take();
    };
    member(10).WriteRec(rec::Permanent, 0, with(Permanent(10, "", ""), {20030, 9930}));
    // The permanent record holds 20030, so the year record loses its first 20030 with the 9951
    // after it, and the leading 102 goes too. 20010 is not in the permanent record and stays with
    // its own 9951. The second 20030 stays because it stands between 9998 and 9999, so matching
    // the number alone would remove too much.
    EXPECT_EQ(member(10).RemoveT2PermDataFromYearBuff(
                  with(Year(2), {102, 20030, 9951, 20010, 9951, 9998, 20030, 9999})),
              with(Year(2), {20010, 9951, 9998, 20030, 9999}));
}

TEST_F(FamilyFile, NothingInTheOfficeIsOpenToOutsiders) {
    namespace fs = std::filesystem;
    // A lock, an audit event and a log line are written first, so that the walk below also meets
    // the files that these create.
    ASSERT_TRUE(office.flat.NewLockMgr()->Lock(10));
    ASSERT_TRUE(office.flat.RecordEvent({AuditEvent::ClientOpened}));
    office.utility.LogError("line");
    for (const auto& entry : fs::recursive_directory_iterator(office.folder())) {
        // The masked bits must be exactly group_write: the group can write, and others have no
        // access. Mode 0660 passes, 0664 fails because others may read, and 0640 fails because
        // colleagues could not write.
        const fs::perms outsidersAndGroupWrite = fs::perms::others_all | fs::perms::group_write;
        EXPECT_EQ(entry.status().permissions() & outsidersAndGroupWrite, fs::perms::group_write)
            << entry.path();
    }
}

// A commit over the family file and the client list lists their journals in a super-journal beside the
// family file. A workstation killed while it is there leaves it behind: with the office's permissions, and
// only until the next start, unless a journal still needs it.
TEST_F(FamilyFile, ASuperJournalLeftByAKillIsTheOfficesAndGoesAtTheNextStart) {
    namespace fs = std::filesystem;
    const fs::path folder = office.flat.FamilyFilePath(10, 2025).parent_path();
    const auto superJournals = [&] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find("-mj") != std::string::npos)
                found.push_back(entry.path());
        return found;
    };
    // The kill may come after SQLite has already deleted the super-journal, so the attempt is
    // repeated until one is left behind, at most 20 times.
    for (int attempt = 0; attempt < 20 && superJournals().empty(); ++attempt) {
        const int watch = ::inotify_init1(IN_CLOEXEC);
        // The watch is set up before the fork, so the child cannot create a super-journal
        // unnoticed.
        ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CLOSE_WRITE), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child opens a platform of its own, because SQLite connections must not be
            // carried across a fork.
            LocalPlatform desk({.dataFolder = office.folder(), .systemFolder = SystemFolder()});
            const auto file = desk.flat.OpenFamFile(10, 2025);
            for (int save = 0; file; ++save) {
                // The name alternates between Ann and Anne, so each save also changes the client
                // list. A commit of the family file alone would need no super-journal.
                file->GetMemberById(10)->WriteRec(rec::Permanent, 0,
                                                  Permanent(10, "Roy", save % 2 == 0 ? "Ann" : "Anne"));
                if (file->Commit() != kOk)
                    break;
            }
            ::_exit(1);
        }
        // The buffer is read as inotify_event structures below and needs their alignment.
        alignas(inotify_event) char events[4096];
        for (bool seen = false; !seen;) {
            const ssize_t length = ::read(watch, events, sizeof events);
            ASSERT_GT(length, 0);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                seen |= event->len > 0 && std::string_view(event->name).find("-mj") != std::string_view::npos;
                // Events vary in length: the name after the fixed part takes event->len bytes, so
                // both must be added to reach the next event.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(watch);
    }
    ASSERT_THAT(superJournals(), testing::Not(testing::IsEmpty()));
    for (const fs::path& left : superJournals())
        EXPECT_EQ(fs::status(left).permissions(), kOfficeFilePermissions) << left;

    // SQLite takes a journal whose super-journal is missing as committed and does not roll it
    // back. The clean-up must therefore keep a super-journal that a journal still names, or the
    // two files could end up with different saves.
    sql::RemoveStaleSuperJournals(folder);
    const auto reopened = office.flat.OpenFamFile(10, 2025);
    ASSERT_TRUE(reopened);
    // The kill may have struck before or after the commit took effect, so either name is right,
    // but both files must have the same one.
    EXPECT_EQ(clients.GetZqDbRec(10)->name, reopened->GetMemberById(10)->identity().name);
    EXPECT_THAT(superJournals(), testing::IsEmpty());
}

}  // namespace
}  // namespace korvan::test
