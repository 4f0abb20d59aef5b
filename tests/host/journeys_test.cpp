// What a preparer does all day, with real keys against the real program.
#include <gmock/gmock.h>

#include "kernel/setup/preferences.h"
#include "kernel/store/tax_return.h"
#include "support/host/desk.h"
#include "support/kernel/values_text.h"
#include "views/child_frame.h"
#include "views/rows/ckw_view.h"

namespace korvan::test {
namespace {

using testing::Contains;
using testing::HasSubstr;

constexpr int kDaniel = 1;
constexpr int kPriya = 2;
constexpr int kHelene = 4;

// Field numbers, as Values prints them before the equals sign.
constexpr int kEntryDate = 1023;
constexpr int kDepartureDate = 1024;
constexpr int kApartment = 14622;
constexpr int kT4 = 15079;
constexpr int kInterest = 17322;

// The sample office holds clients 1 to 4, so the number proposed for a new one is 5, and the first
// Return accepts it.
TEST(Journey, NewFamily) {
    Desk desk;
    desk.Type("<Ctrl+N><Return>");
    ASSERT_EQ(desk.openClient(), 5);
    desk.Type("Novak<Return>Ivo<Return>");
    desk.Type("<Ctrl+S><Return>");  // saved in spite of what it lacks
    EXPECT_FALSE(desk.doc().isModified());
    EXPECT_THAT(desk.window().windowTitle().toStdString(), HasSubstr("Novak, Ivo"));
    EXPECT_THAT(desk.ListedNames(), Contains("Novak, Ivo"));
}

// The preference has to be set before Ctrl+N, since it decides whether the interview follows. The
// second Return answers the interview's dialog.
TEST(Journey, ANewClientIsOfferedTheInterview) {
    Desk desk;
    SetUserPreference(desk.platform().context, ReturnType::T1, kClientProfilePreference, 1);
    desk.Type("<Ctrl+N><Return><Return>");
    EXPECT_THAT(desk.TakeDialogTexts(), HasSubstr("Interview setup"));
    EXPECT_EQ(desk.openClient(), 5);
}

// The client is made once its number is given. The interview that follows only chooses its topics, so a
// cancel there keeps the client, open, with the topics it started with.
TEST(Journey, ACancelledInterviewLeavesTheNewTrustOpenAsMade) {
    Desk desk({.type = ReturnType::T3});
    SetUserPreference(desk.platform().context, ReturnType::T3, kClientProfilePreference, 1);
    desk.Type("<Ctrl+N><Return><Escape>");
    EXPECT_THAT(desk.TakeDialogTexts(), HasSubstr("Interview setup"));
    // The trust office starts with a single client, so the new one is number 2.
    EXPECT_EQ(desk.openClient(), 2);
    EXPECT_EQ(desk.doc().GetKwRowData(0).value().name, "Trust identification");
    EXPECT_THAT(desk.ListedNames(), Contains("(no name)"));
}

TEST(Journey, FindLooksUnderCollapsedTopics) {
    Desk desk;
    desk.Open(kPriya);
    desk.Choose(Command::CollapseAllTopics);
    // The 100 goes to whatever row is active after the search, so finding it in the interest field
    // shows that the search opened the topic and went to the row.
    desk.Type("<Ctrl+F>Interest<Return>100<Return>");
    EXPECT_EQ(desk.Values({kInterest}), "17322=100.00");
    desk.Type("<Ctrl+F>Donation<Return>");
    EXPECT_THAT(desk.window().statusText().toStdString(), HasSubstr("not in the return"));
}

TEST(Journey, TheTitleFollowsASavedName) {
    Desk desk;
    desk.Open(kPriya);
    // No Return ends the name: Ctrl+S itself has to take the text still being typed, or the title
    // would keep the old first name.
    desk.Type("<Down>Anjali<Ctrl+S>");
    EXPECT_THAT(desk.window().windowTitle().toStdString(), HasSubstr("Whitfield, Anjali"));
}

TEST(Journey, ANoteAndAMarkAreKept) {
    Desk desk;
    desk.Open(kPriya);
    desk.Type("<Ctrl+F>Interest<Return><F4>Slip to come<Ctrl+Return>?=<Ctrl+W>");
    desk.Open(kPriya);
    // The star after the amount is the mark. The amount is still 95.40, so neither the note nor
    // the mark was taken for an entry.
    EXPECT_EQ(desk.Values({kInterest}), "17322=95.40*");
    desk.Type("<Ctrl+F>Interest<Return>");
    EXPECT_TRUE(desk.doc().GetKwRowData(desk.doc().GetActiveKwNo())->displayFlags.has(RowDisplay::HasNote));
}

// The name is still being typed when the frame closes, and it must reach the list all the same.
TEST(Journey, ClosingTheFrameSavesAndOnlyMinimises) {
    Desk desk;
    desk.Type("<Ctrl+N><Return>Novak");
    desk.window().editor().frame().close();
    desk.Type("");
    EXPECT_TRUE(desk.window().editor().frame().isMinimized());
    EXPECT_THAT(desk.ListedNames(), Contains("Novak"));

    desk.Open(5);
    desk.Type("<Ctrl+F>FirstName<Return>Ivo<Return>");
    EXPECT_EQ(desk.Values({102, 103}), "102=Novak 103=Ivo");
}

TEST(Journey, SpouseAndBack) {
    Desk desk;
    desk.Open(kDaniel);
    desk.Type("<F11>Apartment<Return>12<F7>");
    EXPECT_EQ(desk.openClient(), kPriya);
    desk.Type("<F7>");
    EXPECT_EQ(desk.openClient(), kDaniel);
    EXPECT_EQ(desk.Values({kApartment}), "14622=12") << "even a field that was not ended is saved";
}

TEST(Journey, EnteredValuesSurviveARestart) {
    Desk desk;
    desk.Open(kPriya);
    // The field works out the sum, 1500 / 2 = 750.00, and it is the result that is found after the
    // restart.
    desk.Type("<Ctrl+F>Interest<Return>(1200+300)/2<Return>");
    desk.Type("<F11>Apartment<Return>7B<Return><Ctrl+W>");
    EXPECT_EQ(desk.openClient(), 0);
    EXPECT_TRUE(desk.window().editor().frame().isMinimized());

    desk.Restart();
    desk.Open(kPriya);
    EXPECT_EQ(desk.Values({kInterest, kApartment}), "17322=750.00 14622=7B");
}

TEST(Journey, DatesEscapeAndDeletion) {
    Desk desk;
    desk.Open(kPriya);
    // Dates are typed as day, month and year without separators: 15062025 becomes 15-06-2025.
    // Escape then drops the half-typed 0101 and brings back the stored date, while Ctrl+Backspace
    // empties the field, which Values shows as nothing.
    desk.Type("<F11>EntryDate<Return>15062025<Return>");
    EXPECT_EQ(desk.Values({kEntryDate}), "1023=15-06-2025");
    desk.Type("<Ctrl+F>EntryDate<Return>0101<Esc>");
    EXPECT_EQ(desk.Values({kEntryDate}), "1023=15-06-2025");
    desk.Type("<Ctrl+Backspace>");
    EXPECT_EQ(desk.Values({kEntryDate}), "");
}

TEST(Journey, ARefusedAmountKeepsItsRowAndItsClient) {
    Desk desk;
    desk.Open(kPriya);
    desk.Type("<Ctrl+F>Interest<Return>");
    const int row = desk.doc().GetActiveKwNo();
    // A division by zero has no amount to store, so the entry is refused. The Down that follows
    // must not leave the row, and the stored 95.40 stays.
    desk.Type("10/0<Return><Down>");
    EXPECT_EQ(desk.doc().GetActiveKwNo(), row);
    EXPECT_EQ(desk.Values({kInterest}), "17322=95.40");
}

TEST(Journey, RepeatASlip) {
    Desk desk;
    desk.Open(kPriya);
    // The double quote starts a second T4 slip: the text after it becomes the description and 1200
    // the amount. The first slip keeps both of its own.
    desk.Type("<Ctrl+F>CPP<Return>\"Second job<Return>1200<Return>");
    EXPECT_EQ(desk.Values({kT4}), "15079=50000.00:'Frontenac Dental Clinic' 15079[2]=1200.00:'Second job'");
}

TEST(Journey, ErrorsStopTheSaveAndTheLeave) {
    Desk desk;
    desk.Open(kPriya);
    // Leaves the return with errors by setting the T4 amount to zero and clearing the birth date,
    // field 108. Escape at the save then keeps the edits unsaved, where Return in NewFamily saved
    // in spite of errors.
    desk.Type("<Ctrl+F>T4<Return><Tab>0<Return><Ctrl+F>BirthDate<Return><Ctrl+Backspace>");
    ASSERT_EQ(desk.Values({108}), "");
    desk.Type("<Ctrl+S><Esc>");
    EXPECT_TRUE(desk.doc().isModified());
    EXPECT_TRUE(desk.doc().view().IsWarningsWindowOpen());

    desk.Open(kHelene);
    EXPECT_EQ(desk.openClient(), kPriya);
    EXPECT_THAT(desk.window().statusText().toStdString(), HasSubstr("stays open"));

    // Gives up the edits, so the birth date read back below is the one stored before them.
    desk.Choose(Command::FileCloseWithoutSaving);
    desk.Open(kPriya);
    EXPECT_EQ(desk.Values({108}), "108=03-09-1986");
}

TEST(Journey, LeavingSavesAndAFailedSaveStays) {
    Desk desk;
    desk.Open(kDaniel);
    desk.Type("<F11>Apartment<Return>12<Return>");
    // Makes the save fail when the desk leaves Daniel for another client. The Return passed to
    // Open answers the message; Daniel stays open with his edit, which is saved once the fault is
    // lifted.
    desk.platform().station.faults.commits = true;
    desk.Open(kHelene, "<Return>");
    EXPECT_EQ(desk.openClient(), kDaniel);
    EXPECT_TRUE(desk.doc().isModified());

    desk.platform().station.faults.commits = false;
    desk.Open(kHelene);
    EXPECT_EQ(desk.openClient(), kHelene);
    desk.Open(kDaniel);
    EXPECT_EQ(desk.Values({kApartment}), "14622=12");
}

// Both desks work on one data folder. Daniel being open on the first also keeps Priya, his spouse,
// from opening on the second, and the message names the user who holds them.
TEST(Journey, ALockedClientOpensOnceItIsClosed) {
    Desk first;
    first.Open(kDaniel);
    Desk second({.dataFolder = first.platform().context.dataRoot});
    second.Open(kPriya, "<Return>");
    EXPECT_THAT(second.TakeDialogTexts(), HasSubstr(first.platform().station.user));
    EXPECT_EQ(second.openClient(), 0);

    first.Type("<Ctrl+W>");
    second.Open(kPriya);
    EXPECT_EQ(second.openClient(), kPriya);
}

TEST(Journey, APlanLeavesTheReturnAlone) {
    Desk desk;
    desk.Open(kPriya);
    // The first Alt+1 asks how to start the plan, and the keys after it choose from that list.
    // Once the plan exists, Alt+1 goes straight to it and Alt+0 back to the return, each with its
    // own interest amount.
    desk.Type("<Alt+1><Down><Down><Return>");
    ASSERT_EQ(desk.doc().currentId().plan(), 1);
    desk.Type("<Ctrl+F>Interest<Return>500<Return><Alt+0>");
    EXPECT_EQ(desk.Values({kInterest}), "17322=95.40");
    desk.Type("<Alt+1>");
    EXPECT_EQ(desk.Values({kInterest}), "17322=500.00");
}

TEST(Journey, AFiledReturnChangesOnlyAfterAYes) {
    Desk desk;
    desk.Open(kPriya);
    // Written directly into the store, this value makes the return count as filed. It is saved and
    // the program restarted so that the question rests on what was stored.
    FillStore(desk.doc().taxReturn().store, "12704=FED-OK");
    desk.Choose(Command::SaveAndNotify);
    desk.Restart();

    desk.Open(kPriya);
    desk.Type("<Ctrl+F>Interest<Return>1<Return><Esc><Esc>");
    EXPECT_THAT(desk.TakeDialogTexts(), HasSubstr("filed"));
    EXPECT_EQ(desk.Values({kInterest}), "17322=95.40");
    // Enter proposes No over a filed return; the letter answers.
    desk.Type("<Ctrl+F>Interest<Return>2<Return><Return>");
    EXPECT_THAT(desk.TakeDialogTexts(), HasSubstr("filed"));
    EXPECT_EQ(desk.Values({kInterest}), "17322=95.40");
    // The yes lets the 2 in, and the 3 that follows is taken without another question.
    desk.Type("<Esc><Ctrl+F>Interest<Return>2<Return>y<Ctrl+F>Interest<Return>3<Return>");
    EXPECT_EQ(desk.Values({kInterest}), "17322=3.00");
}

TEST(Journey, AddFromTheIndex) {
    Desk desk;
    desk.Open(kPriya);
    desk.Type("<F8>Immi<Tab><Down><Home><Return><Return>15062025<Return>");
    // Both dates are read and the test accepts the value in either, so it does not depend on which
    // of the two the index adds.
    EXPECT_THAT(desk.Values({kEntryDate, kDepartureDate}), HasSubstr("=15-06-2025"));
}

TEST(Journey, QuittingAsksAboutEdits) {
    Desk desk;
    desk.Open(kDaniel);
    // The edit is not ended when Ctrl+Q is pressed, yet it must raise the question. Escape calls
    // off the quitting; Return saves and quits, as the value found after the restart shows.
    desk.Type("<F11>Apartment<Return>12<Ctrl+Q><Esc>");
    EXPECT_TRUE(desk.window().isVisible());
    desk.Type("<Ctrl+Q><Return>");
    EXPECT_FALSE(desk.window().isVisible());

    desk.Restart();
    desk.Open(kDaniel);
    EXPECT_EQ(desk.Values({kApartment}), "14622=12");
}

}  // namespace
}  // namespace korvan::test
