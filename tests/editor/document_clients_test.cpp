// Creating, selecting and removing clients, and moving between members and plans.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/files.h"
#include "platform/local/client_database.h"
#include "support/editor/preparer.h"

namespace korvan::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Kind = NewFamilyMemberForm::Kind;

// A plain amount keyword, used where a test needs some value that it can change and read back.
constexpr int kAmount = 13150;

// Builds the message expected when a client opens. The removal tests pass code -1, which the
// editor posts for a client that is gone.
HostMessage Opened(int familyId, int clientId, int code = 0) {
    return {.id = WM_KWED_CLIENTOPENED, .code = code, .client = {familyId, clientId}};
}

// Filters a copy, so the host's own record of posted messages stays whole for other checks.
std::vector<HostMessage> PostedOpenings(const Preparer& pat) {
    std::vector<HostMessage> openings = pat.office.host.posted;
    std::erase_if(openings, [](const HostMessage& message) { return message.id != WM_KWED_CLIENTOPENED; });
    return openings;
}

TEST(NewFamily, GetsAHeadASpouseAndADependant) {
    Preparer pat;
    pat.Run(Command::NewClient);
    EXPECT_EQ(pat.doc.GetTitle(), "Keyword editor  #1  - New client");
    EXPECT_EQ(pat.view.interviews, 1);
    EXPECT_EQ(pat.view.rhsModeText, "No comparison");
    pat.Put(kw::LastName, "Tremblay");
    pat.Put(kw::FirstName, "Marie");

    // The answers are laid down before the command runs, because the command asks its dialogs
    // while it is running.
    pat.dialogs.memberChoice = {MemberChoice::Action::NewMember};
    pat.dialogs.onFamilyMember = [](NewFamilyMemberForm& form) {
        EXPECT_EQ(form.headName, "Tremblay, Marie");
        EXPECT_EQ(form.kind, Kind::Spouse);
        // A spouse's dependant needs a spouse, and the family has only its head at this point.
        // Once Luc exists, the same kind is accepted below and gives client 3.
        EXPECT_FALSE(form.isEnabled(Kind::SpousesDependant));
        return true;
    };
    pat.Run(Command::OtherFamilyMember);
    EXPECT_EQ(pat.doc.currentId(), (ClientFileID_t{1, 2}));
    pat.Put(kw::FirstName, "Luc");
    EXPECT_THAT(pat.Rows(), Contains("Relationship: Spouse | Tremblay, Marie"));

    // The command goes to and fro between the couple: from Luc, client 2, it leads to client 1,
    // and from there back to 2.
    for (const int expected : {1, 2}) {
        pat.Run(Command::ViewSpouse);
        EXPECT_EQ(pat.doc.GetCurrentClient(), expected);
    }
    EXPECT_EQ(pat.NewMember(Kind::SpousesDependant, "Zoe"), 3);

    pat.dialogs.memberChoice = {MemberChoice::Action::Open, 2};
    pat.Run(Command::OtherFamilyMember);
    // Lines count from zero, so the dependant, who is the third member, is at index 2.
    ASSERT_EQ(pat.dialogs.memberLines.size(), 3U);
    EXPECT_TRUE(pat.dialogs.memberLines[2].dependant);
    EXPECT_EQ(pat.view.clientName, "Tremblay, Luc");
}

TEST(NewClient, ThatIsNotCreatedLeadsBackOrToTheOwnerOfItsNumber) {
    Preparer pat;
    pat.office.utility.vault().options.enabled = true;
    const int first = pat.NewClient();
    const int second = pat.NewClient("Roy");

    // Turning the dialog down must bring back the client who was open before the command, here the
    // second one.
    pat.dialogs.onFamilyHead = [](NewFamilyHeadForm&) { return false; };
    pat.Run(Command::NewClient);
    EXPECT_EQ(pat.doc.GetCurrentClient(), second);

    // The assignment is also the result: it fills in the number and, being nonzero, accepts the
    // dialog. The number already belongs to the first client, so that return opens instead of a
    // new one.
    pat.dialogs.onFamilyHead = [&](NewFamilyHeadForm& form) { return form.clientNumber = first; };
    pat.Run(Command::NewClient);
    EXPECT_EQ(pat.Values({kw::LastName}), "102=Tremblay");

    // With the upper limit for new numbers lowered to the second client's number, none is left to
    // give. The command then creates nobody and the first client stays open.
    pat.doc.kernel().globals().newClientNumberHigh = second;
    pat.dialogs.onFamilyHead = {};
    pat.Run(Command::NewClient);
    EXPECT_TRUE(pat.doc.isLoaded());
    EXPECT_EQ(pat.doc.GetCurrentClient(), first);
    EXPECT_EQ(pat.office.host.profile["DocVault/Export ID T1"], "");
}

// The preparer types 900 for a new family's head, then 950 if asked again; while the dialog first stands
// open, another workstation renumbers Roy, Marie to 900 and then does `meanwhile` with her.
void TypeANumberThatAColleagueGivesRoy(Preparer& pat, std::vector<int>& typed,
                                       const std::function<void(TestOffice&)>& meanwhile = {}) {
    pat.NewClient();
    const int roy = pat.NewClient("Roy");
    ASSERT_TRUE(pat.Save());
    // Shared ownership, because the dialog callback below captures the colleague and runs after
    // this function has returned.
    std::shared_ptr<TestOffice> colleague = pat.office.Colleague();
    typed = {900, 950};
    // The list of numbers is captured by reference, so the caller's vector must outlive the
    // command that opens the dialog. The other captures are copies.
    pat.dialogs.onFamilyHead = [&typed, colleague, roy, meanwhile](NewFamilyHeadForm& form) {
        // Both numbers are still waiting only when the dialog opens for the first time, so the
        // renumbering happens once, before the typed number is handed back.
        if (typed.size() == 2) {
            EXPECT_EQ(colleague->flat.RenumberClient(roy, 900), FlatError::None);
            if (meanwhile)
                meanwhile(*colleague);
        }
        // Each opening uses up one number: 900 first, then 950. The list therefore serves exactly
        // two openings.
        form.clientNumber = typed.front();
        typed.erase(typed.begin());
        return true;
    };
}

// Another workstation gives the number typed to a client while the dialog is open: the preparer is told
// whose it is and asked again, or opens that client's return knowingly.
TEST(NewClient, WhoseNumberIsTakenMeanwhileSaysWhoseItIsAndAsksAgain) {
    Preparer pat;
    std::vector<int> typed;
    TypeANumberThatAColleagueGivesRoy(pat, typed);
    // Declines the offer to open Roy's return, which sends the preparer back to the dialog for the
    // second number.
    pat.prompts.answers = {false};
    pat.Run(Command::NewClient);
    EXPECT_THAT(
        pat.prompts.questions,
        ElementsAre(HasSubstr("Number 900 belongs to Roy, Marie. Open that client's return instead")));
    EXPECT_EQ(pat.prompts.proposals, std::vector{Proposal::No});
    // An empty list proves that the dialog was opened twice, once for 900 and again for 950.
    EXPECT_TRUE(typed.empty());
    EXPECT_EQ(pat.doc.GetCurrentClient(), 950);
    EXPECT_EQ(pat.Values({kw::LastName}), "102=");

    // This time the number is taken before the dialog opens, and the answer is yes, so the command
    // ends in Roy's return rather than in a new one.
    pat.dialogs.onFamilyHead = [](NewFamilyHeadForm& form) { return form.clientNumber = 900; };
    pat.prompts.answers = {true};
    pat.Run(Command::NewClient);
    EXPECT_EQ(pat.doc.GetCurrentClient(), 900);
    EXPECT_EQ(pat.Values({kw::LastName}), "102=Roy");
}

// A number taken by a client whom the user may not see is said to be taken, with no name and no way in.
TEST(NewClient, WhoseNumberIsTakenByAHiddenClientNamesNobody) {
    Preparer pat;
    std::vector<int> typed;
    const int taxYear = pat.doc.kernel().globals().taxYear;
    // Runs after the renumbering, so the record is already found under 900. The tax year comes
    // from the preparer's own kernel and is copied into the callback.
    TypeANumberThatAColleagueGivesRoy(pat, typed, [taxYear](TestOffice& colleague) {
        // Works on a copy of the record: the changed office code counts only once Store has
        // written it back, and the restriction is then set on the same number.
        CZqDbRec hidden = *colleague.flat.database().GetZqDbRec(900);
        hidden.officeCode = "ZZ";
        client_rows::Store(colleague.flat.database().connection(), hidden, {.taxYear = taxYear});
        EXPECT_TRUE(colleague.flat.database().SetRestricted(900, true));
    });
    // Drops what the preparation displayed, since the match below demands exactly one message.
    pat.prompts.TakeShown();
    pat.Run(Command::NewClient);
    EXPECT_THAT(pat.prompts.messages,
                ElementsAre(AllOf(HasSubstr("Number 900 is already taken"), Not(HasSubstr("Roy")))));
    // With a visible owner the user is asked whether to open that return. Here no question may
    // appear, as even the offer would give a way in, and the command goes straight on to ask for
    // another number.
    EXPECT_THAT(pat.prompts.questions, IsEmpty());
    EXPECT_EQ(pat.doc.GetCurrentClient(), 950);
}

TEST(NewClient, OfAFamilyDeletedElsewhereSaysThatNobodyWasAdded) {
    Preparer pat;
    pat.NewClient();
    ASSERT_TRUE(pat.Save());
    // The editor goes into standby before the other workstation deletes the family, and the
    // assertion makes sure that the deletion really took place before the command is tried.
    pat.doc.Standby(false);
    ASSERT_EQ(pat.office.Colleague()->flat.DeleteFamily(1), FlatError::None);
    pat.dialogs.onFamilyHead = [](NewFamilyHeadForm& form) { return form.joinsOpenFamily = true; };
    // Accepts only a form without a head's name, so the test goes on only if the dialog has
    // noticed that the head is gone.
    pat.dialogs.onFamilyMember = [](NewFamilyMemberForm& form) { return !form.headName; };
    pat.prompts.TakeShown();
    pat.Run(Command::NewClient);
    EXPECT_THAT(pat.prompts.messages, ElementsAre(HasSubstr("This family has no head any more")));
    // Zero means that no client is open: there is neither a new member nor a family to go back to.
    EXPECT_EQ(pat.doc.GetCurrentClient(), 0);
}

// The dialog knows that a dependant depends on the head, but not whether as a son or a niece: the row shows
// the place as missing and required until the preparer chooses it, without the head's name in its stead.
TEST(NewMember, ADependantsPlaceInTheFamilyShowsAsMissingUntilChosen) {
    Preparer pat;
    pat.NewClient("Tremblay", "Marc");
    ASSERT_TRUE(pat.Save());
    pat.NewMember(Kind::HeadsDependant, "Léa");
    // Another row is made active before the role row is read, both here and after the choice, so
    // the two readings are alike.
    pat.Select(kw::LastName);
    const _KwRowData_t missing = pat.Row(kw::Role);
    EXPECT_EQ(missing.column1, "");
    EXPECT_TRUE(missing.has(RowMark::RequiredLevel1, RowMark::RequiredLevel2));

    ASSERT_TRUE(pat.PutCode(kw::Role, 4));
    pat.Select(kw::LastName);
    const _KwRowData_t chosen = pat.Row(kw::Role);
    EXPECT_EQ(chosen.column1, "Daughter  Tremblay, Marc");
    EXPECT_FALSE(chosen.has(RowMark::RequiredLevel1, RowMark::RequiredLevel2));
}

TEST(NewClient, OnTheShortFormGetsItsKeywordsAtOnce) {
    Preparer pat({.type = ReturnType::T2});
    // Accepts the dialog only if it offers the short form: the same value ticks the box and serves
    // as the result.
    pat.dialogs.onNewClient = [](NewClientForm& form) { return form.shortForm = form.isShortFormEnabled(); };
    pat.Run(Command::NewClient);
    EXPECT_EQ(pat.Values({27424}), "27424=2");
    EXPECT_FALSE(pat.doc.commands().stateOf(Command::OtherFamilyMember).enabled);
    EXPECT_FALSE(pat.doc.commands().stateOf(Command::ImportGifi).enabled);
}

// An office without a province of its own holds "01": Quebec for an individual, nothing for a corporation
// and the federal jurisdiction for a trust, which is no place to reside.
TEST(NewClient, GetsTheOfficesProvinceOnlyWhereItIsACodeOfTheKeywordsList) {
    // Keyword 7001 holds a plain number, so "09" becomes 9, while 20200 and 30010 keep the text
    // "09". A code outside the keyword's list, such as "99", leaves the row present but empty. For
    // 20120 the first occurrence is 1 whatever the office holds, and a second one appears only for
    // "09".
    const std::tuple<ReturnType, const char*, int, const char*> cases[] = {
        {ReturnType::T1, "01", 7001, "7001=1"},
        {ReturnType::T1, "09", 7001, "7001=9"},
        {ReturnType::T2, "01", 20200, "20200="},
        {ReturnType::T2, "09", 20200, "20200=09"},
        {ReturnType::T3, "01", 30010, "30010="},
        {ReturnType::T3, "09", 30010, "30010=09"},
        {ReturnType::T2, "99", 20200, "20200="},
        // A business's jurisdictions: the federal one first, then the office's province if it is one.
        {ReturnType::T2, "01", 20120, "20120=1"},
        {ReturnType::T2, "09", 20120, "20120=1 20120[2]=09"},
        {ReturnType::T2, "99", 20120, "20120=1"},
        {ReturnType::T2, "", 20120, "20120=1"},
        {ReturnType::T5013, "09", 20120, "20120=1 20120[2]=09"},
        {ReturnType::T5013, "99", 20120, "20120=1"},
        {ReturnType::T1, "", 7001, "7001="},
        {ReturnType::T3, "", 30010, "30010="},
    };
    for (const auto& [type, office, keyword, expected] : cases) {
        Preparer pat({.type = type});
        // Must be set before the command, which reads the office's province while it fills the new
        // return.
        pat.doc.kernel().globals().defaultProvinceCode = office;
        pat.Run(Command::NewClient);
        EXPECT_EQ(pat.Values({keyword}), expected) << static_cast<char>(type) << " " << office;
    }
}

TEST(NewClient, TakesItsIdentityFromThePluginInTheEditionThatHasOne) {
    // The edition is set through the constructor's callback, so it is in place before the preparer
    // is used, whereas the connection can be switched on afterwards.
    Preparer pat({}, [](TestOffice& office) { office.utility.edition = 7; });
    pat.office.context.pluginConnected = true;
    pat.office.utility.pluginEvent = [](const PIPEEVENT&, std::optional<int>) {
        // The number arrives as text with a prefix: "No. 77" has to yield client 77. No name or
        // number is typed by the test itself.
        return PIPEREPLY{.replyId = 1, .sinText = "046-454-286", .clientIdText = "No. 77"};
    };
    pat.Run(Command::NewClient);
    EXPECT_EQ(pat.doc.GetCurrentClient(), 77);
    EXPECT_EQ(pat.view.identifier, "046-454-286");
}

TEST(NewClient, OfEveryTypeOpensFromAnInactiveEditorAndIsDiscardedUnsaved) {
    const std::pair<ReturnType, const char*> cases[] = {{ReturnType::T1, "Nouveau client"},
                                                        {ReturnType::T2, "Nouvelle société"},
                                                        {ReturnType::T3, "Nouvelle fiducie"},
                                                        {ReturnType::T5013, "Nouvelle société de personnes"}};
    for (const auto& [type, name] : cases) {
        Preparer pat({.type = type, .language = Language::French});
        pat.doc.PreActivate(false);
        pat.Run(Command::NewClient);
        // The view holds its text in the ANSI code page, so it is converted before it meets the
        // UTF-8 literals with their accents.
        EXPECT_EQ(AnsiToUtf8(pat.view.clientName), name);

        // Forgets the messages of the opening, because the list below is matched exactly and in
        // order: first standby, then the selection of a client.
        pat.office.host.ClearMessages();
        pat.Run(Command::FileCloseWithoutSaving);
        EXPECT_THAT(pat.office.host.sent,
                    ElementsAre(HostMessage{WM_KWED_EDITORSTANDBY}, HostMessage{WM_KWED_SELECTCLIENT}));
        // Nothing was ever saved, so no record may remain. The number is free again as well, and
        // the next new client gets 1.
        EXPECT_FALSE(pat.office.flat.database().GetZqDbRec(1));
        EXPECT_EQ(pat.NewClient("Again"), 1);
        EXPECT_TRUE(pat.Reopen());
    }
}

TEST(Selection, OnAnInactiveEditorWaitsForTheActivation) {
    Preparer pat;
    const int first = pat.NewClient();
    pat.NewClient("Roy");
    pat.doc.PreActivate(false);
    pat.office.host.ClearMessages();

    // Selecting succeeds although nothing is loaded: the editor stays in standby, shows no rows
    // and announces no opening until it is active.
    EXPECT_TRUE(pat.doc.SetCurrentClient({first, first + 100000000}));
    EXPECT_EQ(pat.doc.GetStatus(), KWED_STANDBY);
    EXPECT_THAT(pat.Rows(), IsEmpty());
    EXPECT_THAT(PostedOpenings(pat), IsEmpty());

    pat.doc.PreActivate(true);
    // Activation and selection together post a single opening, so the host is not told twice about
    // the same client.
    pat.doc.SetCurrentClient({first, first});
    EXPECT_EQ(pat.view.clientName, "Tremblay, Marie");
    EXPECT_THAT(PostedOpenings(pat), ElementsAre(Opened(first, first)));
}

TEST(Selection, OfALockedClientSucceedsOnceTheColleagueLetsGo) {
    Preparer pat;
    const int client = pat.NewClient();
    // Sam works in Pat's folder, so both meet the same records and lock files.
    Preparer sam({.sharedFolder = pat.office.folder(), .user = "Sam"});
    EXPECT_FALSE(sam.Open(client));
    // The refusal names the holder of the lock in brackets, so Sam knows whom to ask.
    EXPECT_THAT(sam.prompts.messages, Contains(HasSubstr("[Pat]")));
    EXPECT_THAT(sam.Rows(), IsEmpty());
    // The lock blocks deletion as well as opening, and no message with code -1 may tell the host
    // that the client is gone.
    EXPECT_FALSE(sam.doc.RemoveClient(client));
    EXPECT_THAT(PostedOpenings(sam), testing::Not(Contains(Opened(client, client, -1))));

    pat.Run(Command::FileSaveAndClose);
    EXPECT_TRUE(sam.Open(client));
}

// Two workstations: a clean-up removes Pat's lock file and Sam opens the family. Pat's save must not be
// stored, or Sam's next save would undo it while Pat's window showed it saved.
TEST(Selection, AfterALostLockTheSaveIsRefusedAndTheEditKept) {
    Preparer pat;
    const int client = pat.NewClient();
    ASSERT_TRUE(pat.Save());
    // Deleting the file by hand plays the clean-up. The assertion also proves that Pat held a lock
    // at this path, since remove returns false when there is no such file.
    ASSERT_TRUE(
        std::filesystem::remove(pat.office.folder() / "T1" / "locks" / fmt::format("{}.lock", client)));
    Preparer sam({.sharedFolder = pat.office.folder(), .user = "Sam"});
    ASSERT_TRUE(sam.Open(client));

    pat.Put(kAmount, "1200");
    pat.prompts.messages.clear();
    EXPECT_FALSE(pat.Save());
    EXPECT_THAT(pat.prompts.messages, ElementsAre(HasSubstr("NOT saved: the family's lock was lost")));
    EXPECT_EQ(pat.Values({kAmount}), "13150=1200.00");
    // The document must go on counting as modified, or the refused edit could be dropped without a
    // question.
    EXPECT_TRUE(pat.doc.isModified());

    sam.Put(kAmount, "75");
    ASSERT_TRUE(sam.Save());
    // Sam's closing leaves the family unlocked, yet Pat's next save is still refused: Pat's copy
    // was read before Sam's change and would overwrite it.
    sam.Run(Command::FileSaveAndClose);
    EXPECT_FALSE(pat.Save());  // Sam's save stays whole
    // A third preparer reads the stored state, which neither Pat's nor Sam's open document could
    // vouch for. It holds 75, not 1200.
    Preparer lee({.sharedFolder = pat.office.folder(), .user = "Lee"});
    ASSERT_TRUE(lee.Open(client));
    EXPECT_EQ(lee.Values({kAmount}), "13150=75.00");
}

TEST(Selection, NeedsTheRightToUseTheEditor) {
    Preparer pat;
    const int client = pat.NewClient();
    pat.Run(Command::FileSaveAndClose);
    pat.office.setup.SetAccessWord(0x0001);
    // The document learns of the changed access word through this call, and the next opening is
    // then refused.
    pat.doc.OnSetupChange();
    EXPECT_FALSE(pat.Open(client));
    EXPECT_EQ(pat.doc.GetStatus(), KWED_NOACCESS);
}

TEST(Selection, IsRefusedWhenTheKernelDidNotStart) {
    // Declared before the preparer, so the folder is destroyed after the preparer that uses it.
    const TemporaryFolder empty;
    Preparer pat({.systemFolder = empty.path()});
    EXPECT_FALSE(pat.Open(1));
    EXPECT_EQ(pat.doc.GetStatus(), KWED_ERRORLOADING);
    EXPECT_FALSE(pat.Run(Command::NewClient));
    EXPECT_FALSE(pat.Save());
    EXPECT_FALSE(pat.doc.RemoveClient(1));
    EXPECT_EQ(pat.doc.OnKeywordImportAndUpdate({}), UpdateDelivery::Failed);
    EXPECT_FALSE(pat.Enter());
    EXPECT_EQ(pat.AddByName("T4"), NewKeywordResult::Refused);
    // These calls have no result to check: they only have to return although no client or kernel
    // is there to work on.
    pat.Tab();
    pat.doc.ChangeSelectionToKwNo(0);
    pat.doc.OnSetupChange();
    // Unlike Save, this answers true: with nothing loaded there is no change to lose and no reason
    // to hold up the caller.
    EXPECT_TRUE(pat.doc.SaveModified());
}

TEST(Plans, AreCopiedEditedApartAndDeleted) {
    Preparer pat;
    pat.NewClient();
    pat.Put(kAmount, "1");
    // Plan 2 does not exist yet, so selecting it asks for a source and copies it. The title then
    // marks the number with B, and the copied amount can be changed without touching the original.
    ASSERT_TRUE(pat.doc.LhsSelect(2));
    EXPECT_EQ(pat.doc.ClientIdForTitle(), " #1B - Tremblay, Marie");
    EXPECT_EQ(pat.Values({kAmount}), "13150=1.00");
    pat.Put(kAmount, "2");

    pat.doc.LhsSelect(9);
    EXPECT_EQ(pat.Values({kAmount}), "13150=1.00");
    pat.doc.LhsSelect(2);
    EXPECT_EQ(pat.Values({kAmount}), "13150=2.00");
    // Only the first selection of plan 2 asked where to copy from; coming back to it found the
    // existing plan.
    EXPECT_EQ(pat.dialogs.planOffers, 1);

    // Deletes the very plan that is open, so the document has to fall back to plan 0 and its own
    // amount.
    pat.dialogs.planDeletion = PlanDeletion{PlanSet().set(2)};
    pat.Run(Command::DeletePlans);
    EXPECT_EQ(pat.doc.currentId().plan(), 0);
    EXPECT_EQ(pat.Values({kAmount}), "13150=1.00");
    // Without a source the plan is not created, and the selection reports failure.
    pat.dialogs.planSource = std::nullopt;
    EXPECT_FALSE(pat.doc.LhsSelect(2));
}

TEST(UpdateBuffer, IsAppliedWhileTheClientIsClosedAndTheReturnItselfComesBack) {
    Preparer pat;
    pat.NewClient();
    // Starts on a plan on purpose: after the update the document must come back to client 1
    // itself, not to the plan.
    pat.doc.LhsSelect(3);
    struct Updates : UpdatePackages {
        CCkwDoc* doc = nullptr;
        UpdateDelivery UpdateKeywordsWithChangesFromOneUpdateBuffer(ByteSpan) override {
            // The steps are chained: loading, adding and saving each run only if the one before
            // succeeded, and the whole runs only if the document has closed its client first. A
            // failure anywhere gives Failed.
            return !doc->isLoaded() && doc->records().LoadClientKeywordData(doc->GetFamGrp(), 1, 0) &&
                           doc->taxReturn().store.AddKeywordValueIfAbsent(kAmount, {"8"}) &&
                           doc->SaveLoadedMember(true)
                       ? UpdateDelivery::Delivered
                       : UpdateDelivery::Failed;
        }
    } updates;
    updates.doc = &pat.doc;
    pat.doc.features.updates = &updates;
    EXPECT_EQ(pat.doc.OnKeywordImportAndUpdate({}), UpdateDelivery::Delivered);
    EXPECT_EQ(pat.doc.currentId(), (ClientFileID_t{1, 1}));
    // The value reads 8 and not 8.00 because it went straight into the store, without the
    // formatting that typing applies.
    EXPECT_EQ(pat.Values({kAmount}), "13150=8");
}

// Starts each test with Marie as client 1, Luc as her spouse 2 and an unrelated Roy as client 3,
// who is left open. The host's messages are cleared last, so the tests see only what a removal
// posts.
class Removal : public testing::Test {
protected:
    Removal() {
        pat.NewClient();
        pat.NewMember(Kind::Spouse, "Luc");
        pat.NewClient("Roy");
        pat.office.host.ClearMessages();
    }

    bool Exists(int clientId) { return pat.office.flat.database().GetZqDbRec(clientId).has_value(); }

    Preparer pat;
};

TEST_F(Removal, OfAHeadTakesTheFamilyAndSavesWhoeverWasOpen) {
    LocalPortal& portal = pat.office.utility.portal();
    portal.Link(2, {.pendingSignatures = 1});
    // The amount goes to Roy, who is open and unsaved, while client 1 is removed. The removal has
    // to save him first, which the last lines verify.
    pat.Put(kAmount, "5");
    ASSERT_TRUE(pat.doc.RemoveClient(1));
    // Two questions in this order: the family's, then a warning about signatures. The warning
    // appears although the pending request belongs to the spouse and not to the head.
    EXPECT_THAT(
        pat.dialogs.confirmations,
        ElementsAre(testing::AllOf(testing::StartsWith("Delete family"), HasSubstr("\rTremblay, Marie")),
                    HasSubstr("The client has outstanding e-signature requests")));
    // One message for each member removed, the head first.
    EXPECT_THAT(PostedOpenings(pat), ElementsAre(Opened(1, 1, -1), Opened(1, 2, -1)));
    EXPECT_FALSE(Exists(1) || Exists(2) || portal.GetUlvexClientInfo(2));
    ASSERT_TRUE(pat.Open(3));
    EXPECT_EQ(pat.Values({kAmount}), "13150=5.00");
}

TEST_F(Removal, OfTheOpenSpouseLeavesTheHead) {
    pat.Open(2);
    pat.office.host.profile["Client list/SuppressConfirmDelete"] = "1";
    ASSERT_TRUE(pat.doc.RemoveClient(2));
    EXPECT_THAT(pat.dialogs.confirmations, IsEmpty());
    EXPECT_EQ(pat.doc.GetStatus(), KWED_STANDBY);
    EXPECT_FALSE(Exists(2));
    EXPECT_TRUE(pat.Open(1));
    EXPECT_EQ(pat.doc.client().spouseId, 0);
}

// Whom a damaged record of an unfinished change was for is unknown: no client is deleted while it is there,
// and the preparer is told which record.
TEST_F(Removal, OverADamagedRecordIsRefusedAndNamesIt) {
    // The name carries 7 while client 3 is to be deleted: an unreadable record blocks every
    // removal, whatever its name suggests. An empty file is enough to count as damaged.
    const std::filesystem::path record = pat.office.folder() / "T1" / "unfinished" / "remove-7.change";
    ASSERT_TRUE(WriteWholeFile(record, {}));
    pat.prompts.TakeShown();
    EXPECT_FALSE(pat.doc.RemoveClient(3));
    EXPECT_THAT(
        pat.prompts.TakeShown(),
        Contains(AllOf(testing::StartsWith("Nothing was deleted. The record of an unfinished change " +
                                           record.string() + " is damaged"),
                       HasSubstr("remove the record."))));
    EXPECT_TRUE(Exists(3));
}

// The question names the client as the client list does, never by a lone comma.
TEST_F(Removal, AsksAboutAClientByTheNameTheListShows) {
    // The first element spells out the tuple, which fixes the type for the braced ones after it.
    for (const auto& [last, first, shown] :
         {std::tuple{"", "", "\r(no name)"}, {"Roy", "", "\rRoy"}, {"", "Ana", "\rAna"}}) {
        const int client = pat.NewClient(last, first);
        ASSERT_TRUE(pat.Save());
        pat.dialogs.confirmations.clear();
        // Refusing the question leaves the client in place, as only the wording matters here. The
        // carriage return in the expected ending shows that the name fills its line alone.
        pat.dialogs.confirm = false;
        EXPECT_FALSE(pat.doc.RemoveClient(client));
        ASSERT_THAT(pat.dialogs.confirmations, ElementsAre(testing::EndsWith(shown))) << last << first;
    }
}

TEST_F(Removal, ThatIsRefusedOrFailsChangesNothing) {
    LocalPortal& portal = pat.office.utility.portal();
    portal.Link(1, {});
    EXPECT_FALSE(pat.doc.RemoveClient(1, 2));
    pat.dialogs.confirm = false;
    EXPECT_FALSE(pat.doc.RemoveClient(1));
    // Each obstacle is lifted before the next is tried, so that a refusal can come only from the
    // one under test.
    pat.dialogs.confirm = true;

    pat.office.context.pluginConnected = true;
    pat.office.utility.pluginPermission = [](const PermissionRequest&) { return PermissionAnswer{false}; };
    EXPECT_FALSE(pat.doc.RemoveClient(1));
    EXPECT_THAT(pat.prompts.messages,
                Contains("SDK plugin denied permission to remove client (operation 100)"));
    pat.office.context.pluginConnected = false;
    pat.office.utility.pluginPermission = {};

    // Declared before the lock, so the lock manager is destroyed first and never outlives its
    // office.
    const std::unique_ptr<TestOffice> colleague = pat.office.Colleague();
    const std::unique_ptr<CClientLockMgr> lock = colleague->flat.NewLockMgr();
    ASSERT_TRUE(lock->Lock(1));
    EXPECT_FALSE(pat.doc.RemoveClient(1));

    // Checked once after all the refusals: if any of them had removed part of the family or the
    // portal link, it would show here.
    EXPECT_TRUE(Exists(1) && Exists(2) && portal.GetUlvexClientInfo(1) && pat.doc.isLoaded());
    EXPECT_THAT(PostedOpenings(pat), IsEmpty());
}

}  // namespace
}  // namespace korvan::test
