// Opening, saving and closing, above all when something goes wrong.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/local/data_layout.h"
#include "platform/local/unfinished_changes.h"
#include "records/client/family_queries.h"
#include "support/platform/disk_faults.h"
#include "support/records/record_probes.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Gives each test a new office with one stored client and a desk to open it at. The tests break or
// change something, then compare messages, status and stored bytes.
class ClientRecordsTest : public testing::Test {
protected:
    // Hands back the status as it is, for openings that are expected to be refused as well as for
    // those that succeed.
    KwEdStatus TryOpen(int id) { return desk.records.OpenClientForEditing(client, id, 0); }
    // Reads the permanent and the year record from storage, not from the open client, so that
    // comparing two results shows whether a save wrote to either.
    std::pair<Bytes, Bytes> Stored() {
        return {ReadStored(office, client, rec::Permanent).bytes,
                ReadStored(office, client, rec::Year).bytes};
    }

    // Members are built in this order: the client is stored in the office, and the desk works on
    // both, so the office must come first.
    TestOffice office;
    const int client = StoreClient(office, "102=Roy 103=Anne 108=01-02-1980 702=2 13150=10.00");
    RecordsDesk desk{office};
    ScriptedDialogs dialogs;
};

TEST_F(ClientRecordsTest, AFailedCommitIsToldAndCanBeRetried) {
    const auto before = Stored();
    desk.Open(client);
    desk.Set("102=Roi 13150=20.00");
    // The note is changed along with the keywords, to show that it too survives the failed save
    // and goes out with the retry.
    const NoteId note{14400, 1, rec::PlanNotes};
    ASSERT_TRUE(desk.kernel.notes().LoadText(note, CParaAccess::IfAbsent::Create));
    ASSERT_EQ(desk.kernel.notes().StoreText("Call back", 78), CParaAccess::Stored::Whole);

    office.faults.commits = true;
    EXPECT_EQ(desk.records.SaveClientKeywordData(), SaveResult::Failed);
    office.faults.commits = false;
    EXPECT_THAT(desk.prompts.messages, ElementsAre(HasSubstr("NOT saved")));
    // The client must stay marked as modified, or the edits still in memory would count as saved
    // and be lost on closing.
    EXPECT_TRUE(desk.client().modified);
    EXPECT_EQ(desk.client().saveCounter, 0);
    EXPECT_EQ(office.flat.AuditTrail().back().text, "err=3d");
    EXPECT_EQ(Stored(), before);

    desk.Save();
    EXPECT_FALSE(desk.client().modified);
    // Opening again reads from storage, so the values and the note below are what the retry wrote
    // and not what was left in memory.
    desk.Open(client);
    EXPECT_EQ(Describe(desk.store(), {102, 13150}), "102=Roi 13150=20.00");
    EXPECT_EQ(desk.kernel.notes().LoadText(note), "Call back");
    EXPECT_EQ(desk.client().saveCount, 3);
}

// The save is refused, not made into a new family of one, and says what went: once the file is back it saves.
TEST_F(ClientRecordsTest, AFamilyFileDeletedWhileTheClientIsOpenIsToldMissing) {
    const std::filesystem::path file = office.flat.FamilyFilePath(client, office.context.programYearCode);
    const Bytes copy = ReadWholeFile(file).value();
    desk.Open(client);
    desk.Set("13150=20.00");
    ASSERT_TRUE(std::filesystem::remove(file));
    // The second attempt shows that the first left no new file behind, which would have let this
    // one through.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(desk.records.SaveClientKeywordData(), SaveResult::Failed);
    EXPECT_THAT(desk.prompts.messages, ElementsAre(HasSubstr("NOT saved: its family file is missing"),
                                                   HasSubstr("NOT saved: its family file is missing")));
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(desk.client().modified);

    // Only the old file is put back; the 20.00 read at the end comes from the edit that stayed in
    // memory through both refusals.
    ASSERT_TRUE(WriteWholeFile(file, copy));
    desk.Save();
    EXPECT_FALSE(desk.client().modified);
    desk.Open(client);
    EXPECT_EQ(Describe(desk.store(), {13150}), "13150=20.00");
}

// The refusal does not blame the family file for what may be the client database; in both languages.
TEST(ClientRecords, ARefusedSaveNamesBothFilesThatMayHaveRefusedIt) {
    for (const Language language : {Language::English, Language::French}) {
        const bool french = language == Language::French;
        TestOffice office({.language = language});
        const int client = StoreClient(office, "102=Roy 103=Anne");
        RecordsDesk desk(office);
        desk.Open(client);
        desk.Set("102=Roi");
        {
            // The database is read-only just for this block, so the guard is gone before the
            // messages are checked.
            const ReadOnly readOnly(DataLayout{office.folder(), ReturnType::T1}.clientDatabase());
            EXPECT_EQ(desk.records.SaveClientKeywordData(), SaveResult::Failed);
        }
        ASSERT_EQ(desk.prompts.messages.size(), 1U);
        const std::string& told = desk.prompts.messages.front();
        EXPECT_THAT(told, HasSubstr(french ? "PAS été enregistré" : "NOT saved"));
        EXPECT_THAT(told, HasSubstr(french ? "base de données des clients" : "client database"));
        EXPECT_THAT(told, Not(HasSubstr(french ? "l'écriture du fichier de famille a échoué"
                                               : "the family file could not be written")));
    }
}

TEST_F(ClientRecordsTest, AFullStreamStoresNothing) {
    const auto before = Stored();
    for (const int keyword : {12704, 1016}) {  // of the year, and permanent
        desk.Open(client);
        desk.Set("13150=20.00");
        // Occurrences 2 to 399 make 398 entries: 31,840 characters of values for the year at 80
        // each, or 7,960 for the permanent record at 20 each.
        for (int occurrence = 2; occurrence < 400; ++occurrence)
            ASSERT_TRUE(desk.store().InsertKwDataItem(desk.taxReturn().address(keyword, occurrence),
                                                      {std::string(keyword == 1016 ? 20 : 80, 'x')}));

        // Too much data has a result of its own, apart from Failed. Neither record may change,
        // even though only one of the two streams is over its limit.
        EXPECT_EQ(desk.records.SaveClientKeywordData(), SaveResult::TooLarge);
        EXPECT_THAT(desk.prompts.TakeShown(), ElementsAre(Message(desk, 214)));
        EXPECT_TRUE(desk.client().modified);
        EXPECT_EQ(Stored(), before);
    }
}

TEST_F(ClientRecordsTest, ARecordThatCannotBeReadIsNeverTakenForAnEmptyOne) {
    const auto before = Stored();
    for (const int type : {rec::Year, rec::Permanent, rec::PlanNotes}) {
        SCOPED_TRACE(type);
        // The client is opened properly first, so the failed opening that follows has a loaded
        // client to replace.
        desk.Open(client);
        office.faults.recordReadOfType = type;
        EXPECT_EQ(TryOpen(client), KWED_ERRORLOADING);
        // The fault is lifted before the save, so the save is refused because of the failed load
        // and not because reading still fails. Otherwise a half-loaded client could overwrite good
        // records.
        office.faults.recordReadOfType.reset();
        EXPECT_THAT(desk.prompts.TakeShown(), ElementsAre(HasSubstr("damaged or cannot be read")));

        EXPECT_EQ(desk.records.SaveClientKeywordData(), SaveResult::Failed);
        desk.prompts.TakeShown();
        EXPECT_EQ(Stored(), before);
    }

    // Here the read itself succeeds but the bytes are too few to be a record. The load fails as
    // well and leaves no values in the store.
    WriteStored(office, client, rec::Year, AsBytes("short"));
    EXPECT_EQ(TryOpen(client), KWED_ERRORLOADING);
    EXPECT_EQ(Describe(desk.store()), "");
}

TEST_F(ClientRecordsTest, AClosedClientIsNotSavedOver) {
    const auto before = Stored();
    desk.Open(client);
    desk.records.CloseCurrentClient();
    EXPECT_EQ(desk.records.SaveClientKeywordData(), SaveResult::Failed);
    EXPECT_EQ(Stored(), before);
}

TEST_F(ClientRecordsTest, MoreOwnersThanLinksFailTheLoad) {
    YearRecord year{{.writerVersion = 4000}};
    // Each entry is an owner that needs a link to its table of details. As many owners as kMaxSize
    // is already too many, and the load must fail rather than drop some of them.
    for (int i = 0; i < KwLinkTable::kMaxSize; ++i)
        year.stream.Append(12302, "1 Partner");
    WriteStored(office, client, rec::Year, year.Encode());

    EXPECT_EQ(TryOpen(client), KWED_ERRORLOADING);
    EXPECT_THAT(desk.prompts.messages, ElementsAre(HasSubstr("more tables of details")));
}

TEST_F(ClientRecordsTest, AnotherProcessHoldsTheClientUntilItDies) {
    // The child reports through the pipe once it has tried to open the client, so the parent
    // cannot get there first.
    int opened[2];
    ASSERT_EQ(pipe(opened), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const auto colleague = office.Colleague();
        RecordsDesk theirs(*colleague);
        const char done = theirs.records.OpenClientForEditing(client, client, 0) == KWED_LOADED;
        // Once the parent has been told, the child sleeps with the client open, which keeps it
        // held until the kill below.
        if (write(opened[1], &done, 1) == 1)
            sleep(60);
        // Leaves without running destructors or exit handlers, since the child has its own copy of
        // the fixture and the test runner and must not clean up for the parent.
        _exit(0);
    }
    // With its own write end closed, the parent's read returns 0 if the child dies early, instead
    // of waiting for ever.
    close(opened[1]);
    char done = 0;
    EXPECT_EQ(read(opened[0], &done, 1), 1);
    close(opened[0]);
    EXPECT_TRUE(done);

    EXPECT_EQ(TryOpen(client), KWED_STANDBY);
    EXPECT_THAT(desk.prompts.messages, ElementsAre(HasSubstr(Message(desk, 629) + " [Sam]")));
    // SIGKILL gives the child no chance to release anything, so the hold must end with the
    // process. Waiting for it makes sure that it is gone before the next opening.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(TryOpen(client), KWED_LOADED);
}

TEST_F(ClientRecordsTest, RefusesStrangersFlaggedFamiliesAndWhatThePlugInDenies) {
    // This refusal shows no message: the check at the end finds two messages for three refusals.
    EXPECT_EQ(TryOpen(StoreClient(*office.Colleague(), "102=Other")), KWED_NOACCESS);

    office.context.pluginConnected = true;
    office.utility.pluginPermission = [](const PermissionRequest&) {
        return PermissionAnswer{false, "Not today"};
    };
    EXPECT_EQ(TryOpen(client), KWED_NOACCESS);
    EXPECT_EQ(office.host.count(WM_KWED_SELECTCLIENT), 1);

    // The plug-in still denies everything, yet the message is now 412 and not a second "Not
    // today": a flagged family is refused before the plug-in's answer counts.
    ASSERT_EQ(office.flat.SetFlagged(client, 2025, true), FlatError::None);
    EXPECT_EQ(TryOpen(client), KWED_NOACCESS);
    EXPECT_THAT(desk.prompts.messages, ElementsAre("Not today", Message(desk, 412)));
}

TEST_F(ClientRecordsTest, AnInactiveClientOpensOnlyOnRequest) {
    desk.records.hooks.dialogs = &dialogs;
    desk.Open(client);
    desk.Set("14431=2");
    desk.Save();
    // Value 2 in keyword 14431 makes the client inactive, and without a choice to reactivate the
    // opening stops at standby.
    EXPECT_EQ(TryOpen(client), KWED_STANDBY);

    dialogs.inactive = InactiveChoice::Reactivate;
    desk.Open(client);
    // Reactivating removes the keyword in memory only, so the client needs a save for it to last.
    EXPECT_FALSE(desk.taxReturn().values(14431));
    EXPECT_TRUE(desk.client().saveNeeded);
    desk.Save();
    // Cancel would stop the opening if the question were asked; that the client loads shows it no
    // longer is.
    dialogs.inactive = InactiveChoice::Cancel;
    EXPECT_EQ(TryOpen(client), KWED_LOADED);
}

// What waits is applied before the family is opened and when it is closed, and not while it is held.
TEST_F(ClientRecordsTest, ParkedUpdatesAreAppliedAtEachOpeningAndClosing) {
    // Stands in for the real updates and notes the family number of each call, so the list shows
    // both how often and for whom they were applied.
    struct Updates : PendingUpdates {
        std::vector<int> families;
        void ApplyParked(int familyId) override { families.push_back(familyId); }
    } updates;
    desk.records.hooks.updates = &updates;

    desk.Open(client);
    EXPECT_THAT(updates.families, ElementsAre(client));
    desk.Save();
    desk.records.CloseCurrentClient();
    desk.Open(client);
    // One call for the first opening, one for the closing and one for the second opening; the save
    // in between adds none.
    EXPECT_THAT(updates.families, ElementsAre(client, client, client));
}

TEST_F(ClientRecordsTest, AFreshYearStartsFromTheCarryForwardAndNoticesALaterOne) {
    desk.records.hooks.dialogs = &dialogs;
    const int fresh = StoreClient(*office.Colleague(), "102=Fresh 703=");
    // Writes the carry-forward record straight to storage, past the desk, as if it had come from
    // elsewhere between two openings.
    const auto carry = [&](std::string amount) {
        WriteStored(office, fresh, rec::CarryForward,
                    YearRecord{{.writerVersion = 4000}, {{13150, amount}}}.Encode(), -1);
    };
    carry("77.00");
    desk.Open(fresh);
    EXPECT_EQ(Describe(desk.store(), {13150}), "13150=77.00");
    // The year's record is there from the opening on, before the client is saved for the first
    // time.
    EXPECT_TRUE(ReadStored(office, fresh, rec::Year).present());
    desk.Save();
    EXPECT_EQ(dialogs.notices, 0);

    carry("88.00");
    desk.Open(fresh);
    // The year has its own record by now, so the later 88.00 does not replace 77.00; the user gets
    // one notice instead.
    EXPECT_EQ(Describe(desk.store(), {13150}), "13150=77.00");
    EXPECT_EQ(dialogs.notices, 1);
    EXPECT_EQ(desk.kernel.globals().rhsMode, RhsMode::PreviousYearCarriedForward);
}

TEST_F(ClientRecordsTest, ReadsTheWholeDoubleEntryList) {
    DoubleEntryList keyed;
    for (int box = 0; box < 300; ++box)
        keyed.GetValue("T414_" + std::to_string(box)) = "1.50";
    // The tilde separates entries in the stored text, so one inside a value comes back as a space,
    // and the double quote comes back as an apostrophe.
    keyed.GetValue("LN") = "O\"Neil~";
    keyed.GetValue("TA16_1");
    ASSERT_TRUE(office.flat.OpenFamFile(client, 2025)
                    ->SetVarValue(client, DoubleEntryList::kVariable, keyed.Format()));

    const auto colleague = office.Colleague();
    colleague->SetDoubleEntry(true);
    RecordsDesk theirs(*colleague);
    theirs.Open(client);
    DoubleEntryList& list = *theirs.records.doubleEntry();
    // 300 boxes at 1.50 make 450, so a list cut short on the way would show here.
    EXPECT_EQ(list.SumByPrefix("T414"), 450);
    EXPECT_EQ(list.value("LN"), "O'Neil ");
    // The star makes T4 a prefix, which the T414 boxes meet. Without one, TA does not match
    // TA16_1.
    EXPECT_TRUE(list.AnyHasValue("TA, T4*"));
    EXPECT_FALSE(list.AnyHasValue("TA SN"));
    // The piece without a value makes the parse report failure, but the entry before it is kept.
    EXPECT_FALSE(list.Parse("~SN~1/~stray"));
    EXPECT_EQ(list.Format(), "~SN~1/~");
}

TEST_F(ClientRecordsTest, ASpouseStartsFromTheHeadAndThereIsOnlyOne) {
    const int spouse = desk.Add({.kind = NewClientKind::CommonLawSpouse, .familyId = client});
    // The surname comes from the head, whose 702=2 is answered by 1 here, and 705 carries the
    // head's number after the code.
    EXPECT_EQ(Describe(desk.store(), {102, 701, 702, 705}),
              "102=Roy 701=07 702=1 705=15:" + std::to_string(client));
    EXPECT_EQ(desk.client().partnerName, "Roy, Anne");
    EXPECT_TRUE(desk.client().isNew);

    using enum NewClientResult::Outcome;
    EXPECT_EQ(AddNewClient(desk.records, {50, NewClientKind::Spouse}).outcome, Failed);
    EXPECT_THAT(desk.prompts.messages, ElementsAre(Message(desk, 148)));
    // A number already in use is an outcome of its own, and the result names the family that has
    // it.
    const NewClientResult taken = AddNewClient(desk.records, {spouse});
    EXPECT_EQ(taken.outcome, NumberTaken);
    EXPECT_EQ(taken.familyId, client);

    ASSERT_EQ(AddNewClient(desk.records, {51, NewClientKind::SpousesDependant, 46454286, "X-1"}).outcome,
              Added);
    EXPECT_EQ(CheckHeadOrSpouseNumber(desk.records, "51"), 136);
    desk.Open(51);
    // The number was given as 46454286, eight digits; the missing leading zero is put back before
    // it is grouped in threes.
    EXPECT_EQ(Describe(desk.store(), {107, 12833}), "107=046-454-286 12833=X-1");
}

// A number that a change cut short still names is refused to a new client, and the refusal says why.
TEST_F(ClientRecordsTest, ANewClientUnderANumberThatAChangeNamesIsRefusedWithTheReason) {
    {
        // The lock lasts only for this block, so that the attempt to add client 60 does not run
        // into it.
        const ChangeLock lock(office.platform.station, {office.folder(), ReturnType::T1});
        UnfinishedRecords(lock).Write("remove-60",
                                      {.kind = UnfinishedChange::Kind::Removal, .numbers = {60, 60}});
    }
    const auto roys = office.Colleague();
    const auto held = roys->flat.NewLockMgr();
    ASSERT_TRUE(held->Lock(60));  // so that nobody finishes the change meanwhile
    desk.prompts.TakeShown();
    EXPECT_EQ(AddNewClient(desk.records, {60}).outcome, NewClientResult::Outcome::Failed);
    EXPECT_THAT(desk.prompts.TakeShown(),
                ElementsAre(AllOf(testing::StartsWith("Client 60 could not be added. Its number is taken:"),
                                  testing::HasSubstr("a change that was cut short waits"))));
}

TEST_F(ClientRecordsTest, AClientOfAnotherYearJoinsThisOneUnderTheWholeName) {
    const int known = StoreClient(*office.Colleague(), "102=Beauchemin-Tremblay 103=Marguerite");
    // The second office works on the same folder one year later, so the client has no record there
    // yet and the name must come from what was stored before.
    TestOffice nextYear({.year = 2026, .sharedFolder = office.folder(), .user = "Sam"});
    RecordsDesk theirs(nextYear);
    theirs.Open(known);
    EXPECT_EQ(Describe(theirs.store(), {102, 103}), "102=Beauchemin-Tremblay 103=Marguerite");
}

TEST_F(ClientRecordsTest, ASpouseWhoDeclaresToBeTheHeadBecomesIt) {
    const int spouse = desk.Add({.kind = NewClientKind::Spouse, .familyId = client});
    desk.Set("705=1");
    desk.Save();
    const auto family = office.flat.OpenFamFile(client, 2025);
    EXPECT_EQ(family->GetFamilyHeadId(), spouse);
    EXPECT_EQ(family->GetFamilySpouseId(), client);
    // The open client follows the swap at once, without being opened again.
    EXPECT_EQ(desk.client().headId, spouse);
}

TEST_F(ClientRecordsTest, PartnerFactsAreReadAfreshAtEveryLoad) {
    const int spouse = desk.Add({.kind = NewClientKind::Spouse, .familyId = client});
    desk.Set("108=01-02-1975 13990=1 14431=11");
    desk.Save();
    desk.Open(client);
    // Born in 1975, the partner is 50 at the end of tax year 2025.
    EXPECT_EQ(desk.taxReturn().partner().age, 50);
    EXPECT_FALSE(desk.taxReturn().partner().inactive);
    EXPECT_FALSE(desk.taxReturn().partner().has13990Codes14To16);

    desk.Open(spouse);
    desk.Set("13990=15");
    desk.Save();
    // The partner's 13990 changed from 1 to 15 since the last load, and only a fresh read of the
    // partner's record can show it.
    desk.Open(client);
    EXPECT_TRUE(desk.taxReturn().partner().has13990Codes14To16);
}

}  // namespace
}  // namespace korvan::test
