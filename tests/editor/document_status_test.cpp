// The verified mark, and the document's side of the status dialog.
#include <gmock/gmock.h>

#include "editor/document/status_sheet.h"
#include "records/client/status_words.h"
#include "support/editor/preparer.h"

namespace korvan::test {
namespace {

// What a sheet was given, and what the preparer does in it.
struct Visit {
    bool writable = false;
    bool readYearRecord = false;
    // Empty until a write happens. That keeps three outcomes apart: no write at all, a write
    // without the year record (false) and a write with it (true).
    std::optional<bool> wroteYearRecord;
    OpenReturnStatus status;
    // Does nothing by default, because DoModal calls it unconditionally and calling an empty
    // std::function throws.
    std::function<void(OpenReturnStatus&)> edit = [](OpenReturnStatus&) {};
};

// A sheet without a window. The document receives it as a unique_ptr, out of the test's reach, so
// everything worth checking goes into the fixture's Visit, which it holds by reference.
class Sheet : public StatusSheet {
public:
    explicit Sheet(Visit& visit) : visit_(visit) {}

    bool ReadStatusFromDataBases(bool withYearRecord) override {
        visit_.readYearRecord = withYearRecord;
        return true;
    }
    void SetStatusInfoFromProgressKws() override { visit_.status = {}; }
    void SetStatusInfoFromOpenReturn(const OpenReturnStatus& status) override { visit_.status = status; }
    void SetStatusInfoFromFixedFields() override {}
    // The test's edit runs here, in the middle of the command, on visit_.status itself. What it
    // changes is therefore what yearStatus() and progress() hand back afterwards.
    bool DoModal() override {
        visit_.edit(visit_.status);
        return true;
    }
    bool WriteStatusToDataBases(bool withYearRecord) override {
        visit_.wroteYearRecord = withYearRecord;
        return true;
    }
    StatusWord summaryStatus() const override { return 0; }
    StatusWord yearStatus() const override { return visit_.status.yearStatus; }
    std::vector<ProgressEntry> progress() const override { return visit_.status.progress; }

private:
    Visit& visit_;
};

// The fixture is its own factory of sheets: it registers itself with the document, whose status
// command then asks it for a sheet.
class Status : public testing::Test, StatusSheets {
protected:
    Status() : client(pat.NewClient()) {
        // Must be checked before the next line, since the command is expected to be disabled only
        // as long as no factory is registered.
        EXPECT_FALSE(pat.doc.commands().stateOf(Command::StatusReport).enabled);
        pat.doc.features.status = this;
    }

    std::unique_ptr<StatusSheet> OpenStatusSheet(CFamMemAllData&, bool writable) override {
        visit.writable = writable;
        // Forgets the write of an earlier run, so that a test running the command twice cannot
        // take the first result for the second.
        visit.wroteYearRecord.reset();
        return std::make_unique<Sheet>(visit);
    }

    // Declared before client, whose initializer calls pat.NewClient(); members are built in the
    // order of declaration.
    Preparer pat;
    int client;
    Visit visit;
};

TEST_F(Status, StepsOfTheOpenReturnGoThroughItsKeywords) {
    pat.Fill("12502=01-02-2026:15 12346=Old 12502=02-02-2026:16 12346=Kept");
    visit.edit = [](OpenReturnStatus& status) {
        // Guards the access to progress[0] below. A failed ASSERT leaves only this lambda, not the
        // test.
        ASSERT_EQ(status.progress.size(), 2U);
        EXPECT_EQ(status.name, "Tremblay, Marie");
        // Unsetting the first step drops its row together with its note, "Old". The step of
        // 02-02-2026 moves up to first place with "Kept", and the added one becomes the second,
        // which is what the values after reopening show.
        status.progress[0].isSet = false;
        status.progress.push_back({.code = 3, .date = "15-03-2026", .note = "By mail"});
        SetStatusBit(status.yearStatus, 14);
    };
    ASSERT_TRUE(pat.Run(Command::StatusReport));
    // An empty optional does not equal false, so this also proves that a write took place, without
    // the year record.
    EXPECT_EQ(visit.wroteYearRecord, false);
    EXPECT_FALSE(pat.doc.isModified());
    EXPECT_THAT(pat.office.flat.AuditTrail(),
                testing::Contains(testing::Field(&AuditEntry::event, AuditEvent::StatusChanged)));

    ASSERT_TRUE(pat.Reopen());
    EXPECT_EQ(pat.Values({kw::Progress, 12346}),
              "12502=02-02-2026:16 12502[2]=15-03-2026:3 12346=Kept 12346[2]='By mail'");
}

TEST_F(Status, WithAPlanOpenIsTheReturnsAndLeavesThePlanAlone) {
    pat.Fill("12502=01-02-2026:15");
    ASSERT_TRUE(pat.Save());
    ASSERT_TRUE(pat.doc.LhsSelect(1));
    visit.edit = [](OpenReturnStatus& status) { SetStatusBit(status.yearStatus, 14); };
    ASSERT_TRUE(pat.Run(Command::StatusReport));
    EXPECT_TRUE(visit.readYearRecord);
    EXPECT_EQ(visit.wroteYearRecord, true);
    EXPECT_EQ(pat.doc.currentId().plan(), 1);
}

// The dialog writes the year record it read when it opened, so once the lock file is gone another workstation
// may have saved meanwhile: the status is only shown.
TEST_F(Status, AfterALostLockIsOnlyShown) {
    pat.Fill("12502=01-02-2026:15");
    ASSERT_TRUE(pat.Save());
    ASSERT_TRUE(pat.doc.LhsSelect(1));
    // remove() returns false when there is no such file, so the assertion also confirms that the
    // lock existed under the client's number.
    ASSERT_TRUE(
        std::filesystem::remove(pat.office.folder() / "T1" / "locks" / (std::to_string(client) + ".lock")));
    visit.edit = [](OpenReturnStatus& status) { SetStatusBit(status.yearStatus, 14); };
    pat.Run(Command::StatusReport);
    EXPECT_TRUE(visit.readYearRecord);
    // The optional counts as true once it holds any value, even false, so this demands that
    // nothing was written at all.
    EXPECT_FALSE(visit.writable || visit.wroteYearRecord);
}

TEST_F(Status, OfAClientWhoIsNotOpenIsWrittenOnlyUnderTheLock) {
    Preparer sam({.sharedFolder = pat.office.folder(), .user = "Sam"});
    // Both preparers share one factory, so visit records whichever of them ran the command last.
    sam.doc.features.status = pat.doc.features.status;
    sam.doc.PreActivate(false);
    sam.doc.SetCurrentClient({client, client});
    sam.Run(Command::StatusReport);
    EXPECT_TRUE(visit.readYearRecord);
    EXPECT_FALSE(visit.writable || visit.wroteYearRecord);

    // Closing the client gives up the lock. The same command from Sam, which could only show the
    // status before, now writes it.
    pat.Run(Command::FileSaveAndClose);
    sam.Run(Command::StatusReport);
    EXPECT_EQ(visit.wroteYearRecord, true);
    EXPECT_TRUE(pat.Open(client));
}

TEST_F(Status, TheVerifiedMarkIsStoredAtOnceAndLastsUntilTheDataChanges) {
    pat.Put(13150, "1");
    pat.Save();
    ASSERT_TRUE(pat.Run(Command::KeywordsVerified));
    EXPECT_TRUE(pat.doc.commands().stateOf(Command::KeywordsVerified).checked);
    // Read from the office's family file rather than from the open document, and before any save,
    // so the mark must have been stored by the command itself.
    const StatusWord stored =
        pat.office.flat.OpenFamFile(client, 2025)->GetMemberById(client)->GetYearProcStat();
    EXPECT_TRUE(GetStatusBit(stored, year_bit::Verified));

    pat.Save();
    pat.Put(13150, "2");
    EXPECT_FALSE(pat.doc.commands().stateOf(Command::KeywordsVerified).checked);
}

}  // namespace
}  // namespace korvan::test
