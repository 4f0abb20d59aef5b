// A window that shows the office while another workstation changes it: the list, its marks and what the
// preparer does to a line all act on the client who was shown, and say what became of one who is gone.
#include <gmock/gmock.h>

#include <QSignalSpy>
#include <QTest>
#include <QtWidgets>

#include "host/client_list.h"
#include "host/client_list_marks.h"
#include "host/host_commands.h"
#include "platform/local/client_database.h"
#include "support/host/desk.h"

namespace korvan::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr int kDaniel = 1, kPriya = 2, kMaya = 3, kHelene = 4;

// Maya goes to 400 and Hélène takes her number; Priya is deleted.
void ReshuffleElsewhere(LocalPlatform& colleague) {
    ASSERT_EQ(colleague.flat.RenumberClient(kMaya, 400), FlatError::None);
    ASSERT_EQ(colleague.flat.RenumberClient(kHelene, kMaya), FlatError::None);
    ASSERT_EQ(colleague.flat.DeleteClient(kPriya), FlatError::None);
}

TEST(ClientFate, TellsAClientFromAnotherWithItsNumberAndFindsWhereItWent) {
    Desk desk;
    const ClientDatabase& database = desk.platform().flat.database();
    const EditorSettings& user = desk.doc().kernel().settings();
    std::map<int, ListedClient> listed;
    for (const int client : {kDaniel, kPriya, kMaya, kHelene})
        listed[client] = ListedClient::Of(*database.GetZqDbRec(client));
    ReshuffleElsewhere(*desk.Colleague());

    const auto said = [&](int client) {
        const ClientFate fate = ClientFate::Of(database, listed[client], user);
        return DescribeFate(listed[client], fate, ReturnType::T1, Language::English);
    };
    EXPECT_EQ(ClientFate::Of(database, listed[kDaniel], user).kind, ClientFate::Kind::Unchanged);
    EXPECT_EQ(AnsiToUtf8(said(kMaya)),
              "Whitfield, Maya (3) is now client 400. Number 3 now belongs to Bélanger, Hélène.");
    EXPECT_EQ(AnsiToUtf8(said(kHelene)), "Bélanger, Hélène (4) is now client 3.");
    EXPECT_EQ(said(kPriya), "Whitfield, Priya (2) was deleted on another workstation.");
    CZqDbRec daniel = *database.GetZqDbRec(kDaniel);
    daniel.name = "Whitfield                     Dan";
    client_rows::Store(desk.Colleague()->flat.database().connection(), daniel, {.taxYear = 2025});
    EXPECT_EQ(said(kDaniel),
              "Whitfield, Daniel (1) is no longer found under that name. Number 1 now belongs to "
              "Whitfield, Dan.");
    EXPECT_EQ(AnsiToUtf8(DescribeFate(listed[kPriya], ClientFate::Of(database, listed[kPriya], user),
                                      ReturnType::T1, Language::French)),
              "Whitfield, Priya (2) a été supprimé sur un autre poste.");
}

// The client who now has a listed number goes unnamed when the user may not see it.
TEST(ClientFate, NamesNoHiddenClient) {
    Desk desk;
    const ClientDatabase& database = desk.platform().flat.database();
    const ListedClient maya = ListedClient::Of(*database.GetZqDbRec(kMaya));
    const std::unique_ptr<LocalPlatform> colleague = desk.Colleague();
    ReshuffleElsewhere(*colleague);
    CZqDbRec helene = *colleague->flat.database().GetZqDbRec(kMaya);
    helene.officeCode = "ZZ";
    client_rows::Store(colleague->flat.database().connection(), helene, {.taxYear = 2025});
    ASSERT_TRUE(colleague->flat.database().SetRestricted(kMaya, true));
    const ClientFate fate = ClientFate::Of(database, maya, desk.doc().kernel().settings());
    EXPECT_EQ(DescribeFate(maya, fate, ReturnType::T1, Language::English),
              "Whitfield, Maya (3) is now client 400. Number 3 now belongs to another client.");
}

TEST(ClientFate, ClientsAreNamedAllOrByTheirCountAndTheFirstFew) {
    const std::vector<ListedClient> clients{{1, 0, "Whitfield                     Daniel"},
                                            {2, 0, "Whitfield                     Priya"},
                                            {3, 0, "Whitfield                     Maya"}};
    EXPECT_EQ(NameClients(clients, ReturnType::T1, Language::English),
              "Whitfield, Daniel (1); Whitfield, Priya (2); Whitfield, Maya (3)");
    EXPECT_EQ(AnsiToUtf8(NameClients(clients, ReturnType::T1, Language::English, 2)),
              "3 clients, among them Whitfield, Daniel (1); …");
}

// Two clients made in one second under one name cannot be told apart: a mark on either is never followed to
// the other, whether its own client was deleted, or renumbered beside its twin.
TEST(ClientListMarks, NeverFollowAClientWhoHasATwin) {
    for (const bool twinRenumbered : {false, true}) {
        Desk desk;
        const std::unique_ptr<LocalPlatform> colleague = desk.Colleague();
        ClientDatabase& theirs = colleague->flat.database();
        const CZqDbRec priya = *theirs.GetZqDbRec(kPriya);
        theirs.connection().Run("UPDATE clients SET member_stamp = ?, name = ? WHERE id = ?",
                                priya.memberStamp, priya.name, kHelene);
        ClientListModel& model = desk.window().clientList()->model();
        desk.window().clientList()->Refresh();
        model.SetMarked(kPriya, true);
        ASSERT_TRUE(model.marked().at(kPriya).twinned);
        if (twinRenumbered) {
            ASSERT_EQ(colleague->flat.RenumberClient(kPriya, 500), FlatError::None);
            ASSERT_EQ(colleague->flat.RenumberClient(kHelene, 600), FlatError::None);
        } else {
            ASSERT_EQ(colleague->flat.DeleteClient(kPriya), FlatError::None);
        }

        EXPECT_THAT(model.ReconcileMarks(),
                    ElementsAre(HasSubstr("Whitfield, Priya (2) can no longer be told apart from another "
                                          "client made at the same moment under the same name.")));
        EXPECT_THAT(model.marked(), testing::IsEmpty()) << twinRenumbered;
    }
}

// A twin that another workstation makes after the mark was set is never shown ticked: the tick stays on the
// marked client while it keeps its number, and once it has moved neither twin can be told for it, as the
// job would find.
TEST(ClientListMarks, ShowNoTickBesideATwinMadeSince) {
    for (const bool renumbered : {false, true}) {
        Desk desk;
        ClientList& list = *desk.window().clientList();
        ClientListModel& model = list.model();
        model.SetMarked(kPriya, true);
        ASSERT_FALSE(model.marked().at(kPriya).twinned);
        const std::unique_ptr<LocalPlatform> colleague = desk.Colleague();
        ClientDatabase& theirs = colleague->flat.database();
        const CZqDbRec priya = *theirs.GetZqDbRec(kPriya);
        theirs.connection().Run("UPDATE clients SET member_stamp = ?, name = ? WHERE id = ?",
                                priya.memberStamp, priya.name, kHelene);
        if (renumbered) {
            ASSERT_EQ(colleague->flat.RenumberClient(kPriya, 500), FlatError::None);
        }
        list.Refresh();

        const auto ticked = [&](int line) {
            return model.data(model.indexOf(line), Qt::CheckStateRole) == Qt::Checked;
        };
        EXPECT_FALSE(ticked(kHelene)) << renumbered;
        EXPECT_EQ(ticked(renumbered ? 500 : kPriya), !renumbered);
    }
}

// A tick stays with the client who was ticked, and never sits on whoever has that number now.
TEST(ClientListMarks, FollowTheirClientsAndLeaveTheirNumbers) {
    Desk desk;
    ClientListModel& model = desk.window().clientList()->model();
    model.SetMarked(kMaya, true);
    model.SetMarked(kPriya, true);
    ReshuffleElsewhere(*desk.Colleague());
    desk.window().clientList()->Refresh();
    EXPECT_EQ(model.data(model.indexOf(kMaya), Qt::CheckStateRole), Qt::Unchecked)
        << "Hélène has Maya's number";
    EXPECT_EQ(model.data(model.indexOf(400), Qt::CheckStateRole), Qt::Checked) << "Maya is now 400";

    const std::vector<std::string> changes = model.ReconcileMarks();
    EXPECT_THAT(changes, ElementsAre(HasSubstr("Whitfield, Priya (2) was deleted"),
                                     HasSubstr("Whitfield, Maya (3) is now client 400.")));
    EXPECT_THAT(model.marked(), ElementsAre(testing::Key(400)));
    EXPECT_EQ(model.data(model.indexOf(400), Qt::CheckStateRole), Qt::Checked);
}

// A tick on the line that now has a marked client's old number marks that line's client beside the one
// marked before, and says what became of whom; a tick taken off a followed client's line takes its mark.
TEST(ClientListMarks, ATickOnANumberThatAMarkLeftKeepsThatMark) {
    Desk desk;
    ClientList& list = *desk.window().clientList();
    ClientListModel& model = list.model();
    model.SetMarked(kMaya, true);
    ReshuffleElsewhere(*desk.Colleague());
    list.Refresh();

    ASSERT_TRUE(model.setData(model.indexOf(kMaya), Qt::Checked, Qt::CheckStateRole));
    EXPECT_THAT(model.marked(), ElementsAre(testing::Key(kMaya), testing::Key(400)));
    for (const int line : {kMaya, 400})
        EXPECT_EQ(model.data(model.indexOf(line), Qt::CheckStateRole), Qt::Checked) << line;
    EXPECT_EQ(desk.window().findChild<QLabel*>("clientSummary")->text().toStdString(),
              "Marked: 2\nWhitfield, Maya (3) is now client 400. Number 3 now belongs to Bélanger, Hélène.");
}

// Maya and Hélène, both marked, are shown ticked at their new numbers, and untick there.
TEST(ClientListMarks, ATickTakenOffAFollowedClientsLineTakesItsMark) {
    Desk desk;
    ClientListModel& model = desk.window().clientList()->model();
    model.SetMarked(kMaya, true);
    model.SetMarked(kHelene, true);
    ReshuffleElsewhere(*desk.Colleague());
    desk.window().clientList()->Refresh();
    for (const int line : {kMaya, 400})
        ASSERT_EQ(model.data(model.indexOf(line), Qt::CheckStateRole), Qt::Checked) << line;

    ASSERT_TRUE(model.setData(model.indexOf(400), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(model.data(model.indexOf(400), Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_EQ(model.data(model.indexOf(kMaya), Qt::CheckStateRole), Qt::Checked) << "Hélène";
    EXPECT_THAT(model.marked(), ElementsAre(testing::Key(kHelene)));
}

// Maya was renumbered elsewhere and Hélène given her number: the job renumbers Maya, never Hélène.
TEST(ClientListMarks, AJobActsOnTheClientsMarkedAndNamesThem) {
    Desk desk;
    desk.window().clientList()->model().SetMarked(kMaya, true);
    desk.window().clientList()->model().SetMarked(kPriya, true);
    ReshuffleElsewhere(*desk.Colleague());
    desk.Choose(host_command::RenumberMarked, "<Ctrl+A>700<Tab><Ctrl+A>800<Return><Return>");

    EXPECT_THAT(desk.TakeDialogTexts(),
                AllOf(HasSubstr("Marked: Whitfield, Maya (400)"),
                      HasSubstr("Whitfield, Maya (3) is now client 400. Number 3 now belongs to Bélanger, "
                                "Hélène."),
                      HasSubstr("Whitfield, Priya (2) was deleted on another workstation."),
                      HasSubstr("If the number of the marked client lies outside the range")));
    const ClientDatabase& database = desk.platform().flat.database();
    EXPECT_THAT(database.GetZqDbRec(kMaya)->name, HasSubstr("langer"));
    EXPECT_THAT(database.GetZqDbRec(700)->name, HasSubstr("Maya"));
}

TEST(ClientListMarks, AJobWithNoMarkLeftSaysSoAndDoesNothing) {
    Desk desk;
    desk.window().clientList()->model().SetMarked(kPriya, true);
    ASSERT_EQ(desk.Colleague()->flat.DeleteClient(kPriya), FlatError::None);
    desk.Choose(host_command::PrintMarkedListings, "<Return>");
    EXPECT_THAT(desk.TakeDialogTexts(),
                AllOf(HasSubstr("Whitfield, Priya (2) was deleted on another workstation."),
                      HasSubstr("No marked client is left for the job."), Not(HasSubstr("listing"))));
}

// A line of a list read before another workstation's change opens nothing and says what became of its client.
TEST(StaleClientList, SaysWhatBecameOfTheClientOfALine) {
    const struct {
        const char* search;
        const char* said;
        int selected;
    } cases[] = {
        {"Priya", "Whitfield, Priya (2) was deleted on another workstation.", 0},
        {"Maya", "Whitfield, Maya (3) is now client 400. Number 3 now belongs to Bélanger, Hélène.", 400},
    };
    for (const auto& line : cases) {
        Desk desk;
        desk.Type(line.search);
        ReshuffleElsewhere(*desk.Colleague());
        desk.Type("<Return><Return>");
        EXPECT_THAT(desk.TakeDialogTexts(), HasSubstr(line.said));
        EXPECT_EQ(desk.openClient(), 0);
        const std::optional<ClientFileID_t> selected = desk.window().clientList()->selected();
        EXPECT_EQ(selected ? selected->clientId : 0, line.selected) << line.search;
    }
}

// A line whose client kept its number opens that client, though its family took another number meanwhile.
TEST(StaleClientList, OpensTheClientOfALineWhoseFamilyWasRenumbered) {
    Desk desk;
    desk.Type("Maya");
    ASSERT_EQ(desk.Colleague()->flat.RenumberClient(kDaniel, 100), FlatError::None);
    desk.Type("<Return>");
    EXPECT_EQ(desk.openClient(), kMaya) << desk.TakeDialogTexts();
}

// The lines do not move under the mouse: a click on a stale line chooses that line and tells its client's
// fate.
TEST(StaleClientList, AClickChoosesTheLineShownAndSaysWhatBecameOfItsClient) {
    Desk desk;
    auto* table = desk.window().findChild<QTreeView*>("clients");
    const ClientListModel& model = desk.window().clientList()->model();
    ASSERT_EQ(model.clientAt(3).clientId, kPriya);
    const QPoint priya = table->visualRect(model.index(3, 0)).center() + QPoint(40, 0);
    const std::unique_ptr<LocalPlatform> colleague = desk.Colleague();
    QTimer::singleShot(0, table, [&] {
        ReshuffleElsewhere(*colleague);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, priya);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, priya);
    });
    desk.Type("<Return>");
    EXPECT_THAT(desk.TakeDialogTexts(),
                HasSubstr("Whitfield, Priya (2) was deleted on another workstation."));
    EXPECT_EQ(desk.openClient(), 0);
    EXPECT_THAT(desk.ListedNames(), Not(Contains("Whitfield, Priya")));
}

TEST(StaleClientList, IsReadAgainWhenUsedAfterAnotherWorkstationsChangeOnly) {
    Desk desk;
    ClientList& list = *desk.window().clientList();
    auto* table = desk.window().findChild<QTreeView*>("clients");
    QSignalSpy reads(&list.model(), &QAbstractItemModel::modelReset);
    table->setFocus();
    desk.Type("");
    desk.window().findChild<QLineEdit*>("clientSearch")->setFocus();
    desk.Type("");
    EXPECT_EQ(reads.count(), 0) << "nothing changed";

    ReshuffleElsewhere(*desk.Colleague());
    table->setFocus();
    desk.Type("");
    EXPECT_EQ(reads.count(), 1);
    std::vector<int> numbers;
    for (int row = 0; row < list.model().rowCount(); ++row)
        numbers.push_back(list.model().clientAt(row).clientId);
    EXPECT_THAT(numbers, AllOf(Contains(400), Not(Contains(kPriya))));
}

// Whatever the list's search, Delete speaks of the client the preparer is on.
TEST(DeleteClient, NamesTheOpenClientOrTheLineOfTheListThatHasTheKeyboard) {
    Desk desk;
    desk.Type("<Ctrl+O>Priya<Return>");
    ASSERT_EQ(desk.openClient(), kPriya);
    desk.Type("<Ctrl+N><Return>");
    ASSERT_EQ(desk.openClient(), 5);
    desk.Type("Novak<Return>Ivo<Return><Ctrl+S><Return>");
    const std::optional<ClientFileID_t> selected = desk.window().clientList()->selected();
    EXPECT_EQ(selected ? selected->clientId : 0, 5) << "the list shows the open client";

    desk.Choose(host_command::DeleteClient, "<Escape>");
    EXPECT_THAT(desk.TakeDialogTexts(), AllOf(HasSubstr("Novak, Ivo"), Not(HasSubstr("Priya"))));

    desk.Type("<Ctrl+O>Maya");
    desk.Choose(host_command::DeleteClient, "<Escape>");
    EXPECT_THAT(desk.TakeDialogTexts(), AllOf(HasSubstr("Whitfield, Maya"), Not(HasSubstr("Novak"))));
    EXPECT_EQ(desk.openClient(), 5);

    desk.Type("<Return>");
    ASSERT_EQ(desk.openClient(), 5) << "a client with errors stays open";
    const std::optional<ClientFileID_t> stays = desk.window().clientList()->selected();
    EXPECT_EQ(stays ? stays->clientId : 0, 5);
    EXPECT_THAT(desk.ListedNames(), Contains("Novak, Ivo"));
}

}  // namespace
}  // namespace korvan::test
