// Saving, and the promise that nothing drops edits which a save failed to store.
#include <gmock/gmock.h>

#include <future>
#include <thread>

#include "checks/chk.h"
#include "editor/document/vault_export.h"
#include "platform/files.h"
#include "platform/local/sql.h"
#include "platform/local/unfinished_changes.h"
#include "support/editor/preparer.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Put as 2, this keyword's value is read back as 2.00.
constexpr int kAmount = 13150;

// In these tests the code is the same in all messages of one save: 1 for a client alone, 2 for
// each of a couple.
HostMessage MemberSaved(int code, int clientId) {
    return {.id = WM_KWED_MEMBERSAVED, .code = code, .value = clientId};
}

// After the constructor the stored value is 1 and the one in the editor 2, so the number tells
// whether an edit was stored or dropped. The host's messages are cleared last, so that those
// counted later come from the test itself.
class Saving : public testing::Test {
protected:
    // A saved client with one edit that is not.
    Saving() : client(pat.NewClient()) {
        pat.Put(kAmount, "1");
        EXPECT_TRUE(pat.Reopen());
        pat.Put(kAmount, "2");
        pat.office.host.ClearMessages();
    }

    // Reads the year record from the family file, not from the editor, so that comparing the bytes
    // before and after tells whether a save changed them. The client must have been stored
    // already.
    Bytes StoredYear() {
        return pat.office.flat.OpenFamFile(client, 2025)->GetClientRec(client, rec::Year).bytes;
    }

    void ConnectPlugin() {
        pat.office.context.pluginConnected = true;
        // Every event gets a reply, but only the values of save events are kept; in these tests
        // that value is the client's number.
        pat.office.utility.pluginEvent = [this](const PIPEEVENT& event, std::optional<int>) {
            if (event.type == SDKEVT_SAVED)
                savedEvents.push_back(event.value);
            return PIPEREPLY{.replyId = 1};
        };
    }

    // Members are initialised in this order, and client takes its number from pat.NewClient(), so
    // pat has to stay above it.
    Preparer pat;
    int client;
    std::vector<int> savedEvents;
};

TEST(FirstSave, IntroducesTheClientToTheHostAndLaterOnesNameEveryMember) {
    Preparer pat;
    const int head = pat.NewClient();
    pat.office.host.ClearMessages();
    ASSERT_TRUE(pat.Run(Command::FileSave));
    EXPECT_THAT(
        pat.office.host.sent,
        ElementsAre(HostMessage{.id = WM_KWED_SELECTCLIENT, .client = {head, head}}, MemberSaved(1, head)));
    EXPECT_EQ(pat.office.host.statusText, "The client has been saved.");
    EXPECT_EQ(pat.doc.GetTitle(), "Keyword editor  #1  - Tremblay, Marie");
    EXPECT_FALSE(pat.doc.commands().stateOf(Command::FileSave).enabled);

    const int spouse = pat.NewMember(NewFamilyMemberForm::Kind::Spouse, "Luc");
    ASSERT_TRUE(pat.Reopen());
    pat.office.host.ClearMessages();
    pat.Put(kAmount, "5");
    pat.Run(Command::FileSave);
    // The host knows the client by now, so a change notice takes the place of the selection, and
    // both members are named although one value was changed.
    EXPECT_THAT(pat.office.host.sent,
                ElementsAre(HostMessage{WM_KWED_DATACHANGED}, MemberSaved(2, head), MemberSaved(2, spouse)));
}

// How a refused save and a refused opening of client 1 begin, in each language; the cause follows.
struct RefusedHeadlines {
    Language language;
    const char* saveRefused;
    const char* openRefused;
};
// The case tables below pick these by position, so the English entry has to stay first and the
// French second.
constexpr RefusedHeadlines kRefusedHeadlines[] = {
    {Language::English, "Client 1 was NOT saved. Your changes are still in the editor. ",
     "Client 1 cannot be opened now. "},
    {Language::French, "Le client 1 n'a PAS été enregistré. Vos modifications sont toujours dans l'éditeur. ",
     "Le client 1 ne peut pas être ouvert maintenant. "},
};

// Another workstation that keeps a file of the family busy, as one stopped halfway through a change does, is
// named as the cause of a refused save or opening, with who it is where the office's change lock tells.
TEST(BusyFiles, ASaveOrOpeningRefusedByAFileKeptBusyElsewhereSaysSoAndWho) {
    const struct : RefusedHeadlines {
        const char* busy;
        const char* who;
    } cases[] = {
        {kRefusedHeadlines[0],
         "Another workstation keeps a file of this family, or the office's client list, busy. Try again in a "
         "moment; if this goes on, see who else has the office open.",
         "busy: nadia (FRONT-DESK, "},
        {kRefusedHeadlines[1],
         "Un autre poste occupe un fichier de cette famille, ou la liste des clients du bureau. Réessayez "
         "dans "
         "un moment\u00A0; si cela persiste, voyez qui d'autre a ouvert le bureau.",
         "bureau\u00A0: nadia (FRONT-DESK, "},
    };
    for (const auto& told : cases) {
        SCOPED_TRACE(static_cast<int>(told.language));
        Preparer pat({.language = told.language});
        const int client = pat.NewClient();
        // The headlines name client 1 in plain text, so the number must be 1.
        ASSERT_EQ(client, 1);
        pat.Put(kAmount, "1");
        const DataLayout layout{pat.office.folder(), ReturnType::T1};
        // A second connection stands in for the other workstation: its exclusive transaction keeps
        // the family file locked until the ROLLBACK below. No one holds the change lock yet, so
        // the first refusal gives the general cause and names no one.
        sql::Database theirs(layout.familyFile(client, 2025), sql::Text(""), false);
        theirs.Run("BEGIN EXCLUSIVE");
        const sql::NoBusyWait quick;
        const auto shown = [&] {
            const std::vector<std::string> messages = pat.prompts.TakeShown();
            return messages.empty() ? std::string() : messages.back();
        };

        pat.prompts.TakeShown();
        EXPECT_FALSE(pat.Save());
        EXPECT_EQ(shown(), std::string(told.saveRefused) + told.busy);
        Preparer colleague({.language = told.language, .sharedFolder = pat.office.folder()});
        EXPECT_FALSE(colleague.Open(client));
        EXPECT_THAT(colleague.prompts.TakeShown(),
                    testing::Contains(std::string(told.openRefused) + told.busy));

        // Stopped in the middle of a change of the office's clients, under the change lock.
        std::promise<void> taken;
        std::promise<void> done;
        // The lock is held on a thread of its own while this one tries to save. taken tells that
        // lock and record are in place, done lets them go. Keep to EXPECT between here and join: a
        // failing ASSERT would return and destroy a thread that is still joinable, which ends the
        // program.
        std::thread changing([&] {
            const Workstation nadia{
                .dataFolder = pat.office.folder(), .user = "nadia", .machine = "FRONT-DESK"};
            const ChangeLock lock(nadia, layout);
            // The record is about number 900, not this family, whose file is still kept busy by
            // the transaction above.
            UnfinishedRecords(lock).Write("remove-900",
                                          {.kind = UnfinishedChange::Kind::Removal, .numbers = {900, 900}});
            taken.set_value();
            done.get_future().wait();
            UnfinishedRecords(lock).Strike("remove-900");
        });
        taken.get_future().wait();
        EXPECT_FALSE(pat.Save());
        const std::string withWho = shown();
        EXPECT_THAT(withWho, testing::StartsWith(std::string(told.saveRefused)));
        EXPECT_THAT(withWho, HasSubstr(told.who));
        done.set_value();
        changing.join();

        theirs.Run("ROLLBACK");
        EXPECT_TRUE(pat.Save());
        EXPECT_TRUE(pat.Reopen());
        EXPECT_EQ(pat.Values({kAmount}), "13150=1.00");
    }
}

// Whom a damaged record of an unfinished change was for is unknown: a workstation already running is refused
// the save of the client it has open, and another the opening and a new client, each told which record and
// what to do, as a start is; the edits stay in the editor until the record is seen to.
TEST(DamagedRecords, ASaveOpeningOrNewClientOverADamagedRecordIsRefusedAndNamesIt) {
    const struct : RefusedHeadlines {
        const char* notMade;
        const char* damaged;
        const char* toDo;
    } cases[] = {
        {kRefusedHeadlines[0], "No new client was made. ", "The record of an unfinished change ",
         "check the families being changed and remove the record."},
        {kRefusedHeadlines[1], "Aucun nouveau client n'a été créé. ",
         "L'enregistrement d'une modification inachevée ",
         "les familles en cours de modification et supprimer l'enregistrement."},
    };
    for (const auto& told : cases) {
        SCOPED_TRACE(static_cast<int>(told.language));
        Preparer pat({.language = told.language});
        const int client = pat.NewClient();
        ASSERT_EQ(client, 1);
        pat.Put(kAmount, "1");
        ASSERT_TRUE(pat.Save());
        // The stored 1 and the unsaved 2 differ, so 2.00 at the end shows that the refused save
        // kept the edit.
        pat.Put(kAmount, "2");
        // The file lies among the records of unfinished changes and its text breaks off, so it
        // cannot be read as one.
        const std::filesystem::path record =
            pat.office.folder() / "T1" / "unfinished" / "renumber-1-100.change";
        ASSERT_TRUE(WriteWholeFile(record, AsBytes("KVCHANGE cut")));
        const auto names = [&](const std::string& refused) {
            return AllOf(testing::StartsWith(refused + told.damaged + record.string()), HasSubstr(told.toDo));
        };

        pat.prompts.TakeShown();
        EXPECT_FALSE(pat.Save());
        EXPECT_THAT(pat.prompts.TakeShown(), testing::Contains(names(told.saveRefused)));
        Preparer colleague({.language = told.language, .sharedFolder = pat.office.folder()});
        EXPECT_FALSE(colleague.Open(client));
        EXPECT_THAT(colleague.prompts.TakeShown(), testing::Contains(names(told.openRefused)));
        // NewClient tells of the refusal by throwing, where Save and Open return false, so coming
        // back from it normally is the failure.
        try {
            colleague.NewClient();
            ADD_FAILURE() << "a new client was made";
        } catch (const std::runtime_error& refusal) {
            EXPECT_THAT(std::string(refusal.what()), names(told.notMade));
        }

        ASSERT_TRUE(RemoveFile(record));
        EXPECT_TRUE(pat.Save());
        EXPECT_TRUE(pat.Reopen());
        EXPECT_EQ(pat.Values({kAmount}), "13150=2.00");
    }
}

TEST_F(Saving, NoPathDropsTheEditsAfterAFailedSave) {
    ConnectPlugin();
    const int other = client + 1;
    ASSERT_EQ(pat.NewClient("Roy"), other);
    ASSERT_TRUE(pat.Open(client));
    pat.doc.OnUpdateFromYearDbRequest(client);
    pat.Put(kAmount, "3");
    // This stub reports every package as delivered, so the Failed expected of the updates path
    // comes from the refused save, not from the packages.
    struct : UpdatePackages {
        UpdateDelivery UpdateKeywordsWithChangesFromOneUpdateBuffer(ByteSpan) override {
            return UpdateDelivery::Delivered;
        }
    } updates;
    pat.doc.features.updates = &updates;
    // Commits fail from here until the fault is lifted below. The recorded events are cleared too,
    // since the steps above may already have reported saves.
    pat.office.faults.commits = true;
    pat.office.host.ClearMessages();
    savedEvents.clear();

    CCkwDoc& doc = pat.doc;
    // The paths run one after another on the same document, so each must leave the client open and
    // modified for the next. Those that return a result are checked for it; the others are judged
    // by the state they leave.
    const std::pair<const char*, std::function<void()>> paths[] = {
        {"save", [&] { EXPECT_FALSE(doc.FileSave({.force = true})); }},
        {"save command", [&] { pat.Run(Command::FileSave); }},
        {"close", [&] { pat.Run(Command::FileSaveAndClose); }},
        {"switch", [&] { EXPECT_FALSE(pat.Open(other)); }},
        {"plan", [&] { EXPECT_FALSE(doc.LhsSelect(1)); }},
        {"new client", [&] { pat.Run(Command::NewClient); }},
        {"autosave", [&] { doc.Autosave(); }},
        {"plug-in reload", [&] { doc.SdkSaveEventAndReload(); }},
        {"requested reload", [&] { doc.PreActivate(true); }},
        {"deactivation", [&] { doc.PreActivate(false), doc.PreActivate(true); }},
        {"updates", [&] { EXPECT_EQ(doc.OnKeywordImportAndUpdate({}), UpdateDelivery::Failed); }},
        {"removal of another", [&] { EXPECT_FALSE(doc.RemoveClient(other)); }},
        {"quit", [&] { EXPECT_FALSE(doc.SaveModified()); }},
    };
    for (const auto& [name, path] : paths) {
        SCOPED_TRACE(name);
        path();
        // ASSERT, because once the edits are gone the remaining paths would have nothing to save
        // and would prove nothing.
        ASSERT_TRUE(doc.isModified());
        EXPECT_EQ(doc.currentId(), (ClientFileID_t{client, client}));
        EXPECT_EQ(doc.client().familyId, client);
        EXPECT_TRUE(doc.client().changeBits.anyData());
        EXPECT_EQ(pat.Values({kAmount}), "13150=3.00");
    }
    // Neither the plug-in nor the host may hear of a save that did not happen.
    EXPECT_THAT(savedEvents, IsEmpty());
    EXPECT_EQ(pat.office.host.count(WM_KWED_MEMBERSAVED), 0);

    // With commits working again, the switch itself stores the edit and reports it once, for the
    // client being left.
    pat.office.faults.commits = false;
    ASSERT_TRUE(pat.Open(other));
    EXPECT_THAT(savedEvents, ElementsAre(client));
    ASSERT_TRUE(pat.Open(client));
    EXPECT_EQ(pat.Values({kAmount}), "13150=3.00");
}

TEST_F(Saving, AForcedSaveOfAClientWhoIsOnlySelectedWritesNothing) {
    pat.Run(Command::FileSaveAndClose);
    EXPECT_EQ(pat.view.timesMinimised, 1);
    const Bytes stored = StoredYear();
    pat.doc.PreActivate(false);
    // The client is selected here but not opened, so the document has no values of its to store.
    // Even a forced save is refused, and the record stays as it was.
    pat.doc.SetCurrentClient({client, client});
    EXPECT_FALSE(pat.doc.FileSave({.force = true}));
    EXPECT_EQ(StoredYear(), stored);
}

TEST(SavingWithErrors, NeedsThePreparersConsent) {
    Preparer pat({.type = ReturnType::T2});
    pat.NewClient("Acme Inc.");
    ASSERT_FALSE(pat.doc.GetDataChecker(true)->errors().empty());
    pat.dialogs.saveWithErrors = false;
    for (const int round : {1, 2}) {  // the second time the warnings window is already open
        pat.Run(Command::FileSave);
        // The question comes at every save, not just the first; a refusal leaves the edits unsaved
        // and the warnings open.
        EXPECT_EQ(pat.dialogs.errorQuestions, round);
        EXPECT_TRUE(pat.view.warningsOpen);
        EXPECT_TRUE(pat.doc.isModified());
    }
    pat.dialogs.saveWithErrors = true;
    pat.Run(Command::FileSave);
    EXPECT_FALSE(pat.doc.isModified());
}

TEST_F(Saving, ClosingWithoutSavingKeepsTheStoredValue) {
    pat.Type("typed, never ended");
    pat.Run(Command::FileCloseWithoutSaving);
    EXPECT_THAT(pat.Rows(), IsEmpty());
    ASSERT_TRUE(pat.Open(client));
    EXPECT_EQ(pat.Values({kAmount}), "13150=1.00");
    EXPECT_FALSE(pat.doc.isModified());
}

TEST_F(Saving, AutosaveLeavesAHalfTypedValueAlone) {
    pat.Select(kAmount);
    pat.Type("(10+");
    pat.prompts.TakeShown();
    pat.doc.Autosave();
    // The fixture's edit has been saved, so the document is unmodified although (10+ is still
    // being typed: text in the field is not yet a change, and an unfinished sum brings no message.
    EXPECT_FALSE(pat.doc.isModified());
    EXPECT_EQ(pat.view.editor.text, "(10+");
    EXPECT_EQ(pat.ActiveRow(), "13150");
    EXPECT_THAT(pat.prompts.shown, IsEmpty());
}

TEST_F(Saving, AnUnchangedClientIsNotWrittenAgain) {
    ASSERT_TRUE(pat.doc.FileSave());
    const Bytes stored = StoredYear();
    const int restarts = pat.view.timerRestarts;
    EXPECT_TRUE(pat.doc.FileSave());
    EXPECT_EQ(StoredYear(), stored);
    EXPECT_EQ(pat.view.timerRestarts, restarts + 1);
}

TEST_F(Saving, TheSelectionFollowsItsValueThroughTheSort) {
    pat.Fill("15079=1:Zenith 13097=11 15079=2:Acme 13097=22");
    // This is the 11 of the first slip. Saving sorts the second slip before it, so the 11 becomes
    // occurrence 2 and the selection goes with it; the 12 typed afterwards must land there and
    // leave the 22 alone.
    pat.Select(13097, 1);
    ASSERT_TRUE(pat.Save());
    EXPECT_EQ(pat.ActiveRow(), "13097[2]");
    EXPECT_TRUE(pat.Row(13097, 2).has(RowMark::Expanded));
    pat.Type("12");
    pat.Enter();
    EXPECT_EQ(pat.Row(13097, 1).column1, "22");
    EXPECT_EQ(pat.Row(13097, 2).column1, "12.00");
}

TEST_F(Saving, QuittingAsksAboutEdits) {
    pat.dialogs.saveChanges = SaveAnswer::Cancel;
    EXPECT_FALSE(pat.doc.SaveModified());
    const Bytes stored = StoredYear();
    // Cancel stopped the quitting with false; Discard lets it go on with true and leaves the
    // record untouched.
    pat.dialogs.saveChanges = SaveAnswer::Discard;
    EXPECT_TRUE(pat.doc.SaveModified());
    EXPECT_EQ(StoredYear(), stored);

    pat.Select(kAmount);
    pat.Type("4");
    pat.dialogs.saveChanges = SaveAnswer::Save;
    EXPECT_TRUE(pat.doc.SaveModified());
    EXPECT_NE(StoredYear(), stored);
    EXPECT_TRUE(pat.doc.SaveModified());
    // Four calls, three questions: after the save the last call has nothing to ask about.
    EXPECT_EQ(pat.dialogs.saveQuestions, 3);
}

TEST_F(Saving, AConnectedPluginHearsOfTheSaveAndTheClientIsReloaded) {
    ConnectPlugin();
    pat.Run(Command::FileSave);
    EXPECT_THAT(savedEvents, ElementsAre(client));
    EXPECT_EQ(pat.office.host.count(WM_KWED_CLIENTOPENED), 1);
    EXPECT_EQ(pat.Values({kAmount}), "13150=2.00");
    EXPECT_FALSE(pat.doc.commands().stateOf(Command::FileSave).enabled);
}

TEST(Vault, FilesANewClientOnceItHasAName) {
    Preparer pat;
    LocalVault& vault = pat.office.utility.vault();
    vault.options = {.enabled = true, .createChoice = eCreateClientChoice::Ask};
    pat.Run(Command::NewClient);
    const int client = pat.doc.GetCurrentClient();
    pat.Put(kw::LastName, "Roy");
    pat.Put(kw::Sin, "046454286");
    pat.Save();
    // A last name alone does not file the client; the first name has to be there too.
    EXPECT_FALSE(vault.Find(client));

    pat.Put(kw::FirstName, "Luc");
    pat.Put(13270, "luc@example.ca");
    pat.Save();
    pat.Save();
    EXPECT_EQ(vault.Find(client), (LocalVault::Client{"Roy, Luc", "046-454-286", "luc@example.ca"}));
    // One question for three saves: the first had no full name to file, and the third found the
    // client filed.
    EXPECT_EQ(pat.dialogs.confirmations.size(), 1U);
}

TEST(Vault, TagsAreWholeNumbersKeptOncePerReturnType) {
    TestOffice office;
    const VaultTags tags(office.context, ReturnType::T5013);
    for (const int client : {112, 5, 112})
        tags.InsertTagForDocVault(client);
    // 12 is a part of the text 112, and removing it must not touch that entry. The list keeps the
    // order of insertion, one entry per number with a comma after each, so 112, 5, 112 gives
    // 112,5,.
    tags.RemoveTagForDocVault(12);
    EXPECT_EQ(office.host.profile["DocVault/Export ID T5013"], "112,5,");
    EXPECT_FALSE(tags.IsTaggedForDocVault(12));
    // 5 is tagged for T5013, and T2 has a list of its own.
    EXPECT_FALSE(VaultTags(office.context, ReturnType::T2).IsTaggedForDocVault(5));

    // Under Never, 7 is not added, while the removal of 5 still works, which leaves 112.
    office.utility.vault().options.createChoice = eCreateClientChoice::Never;
    tags.InsertTagForDocVault(7);
    tags.RemoveTagForDocVault(5);
    EXPECT_EQ(office.host.profile["DocVault/Export ID T5013"], "112,");
}

}  // namespace
}  // namespace korvan::test
