/*
 * Drives the main window as a preparer would, by keys, clicks and menu commands, and checks what
 * it then shows and what the office has stored. The tests work through a Desk, except the one on
 * window placement, which builds a MainWindow over a temporary folder. Keys for a dialog are
 * handed over with the command that opens it, or steps are queued with Meanwhile before the keys
 * are typed, since a modal dialog does not return until it is answered. Another workstation is
 * played by a second lock manager or platform over the same office. Restart() builds the window
 * again, so widgets have to be looked up anew after it.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <QTest>
#include <QtWidgets>

#include "host/client_list.h"
#include "host/help.h"
#include "host/host_commands.h"
#include "host/menus.h"
#include "host/office.h"
#include "host/office_setup.h"
#include "host/unattended_editor.h"
#include "platform/local/client_database.h"
#include "platform/local/sql.h"
#include "platform/local/unfinished_changes.h"
#include "support/folders.h"
#include "support/host/desk.h"
#include "support/platform/temporary_folder.h"
#include "views/child_frame.h"
#include "views/rows/ckw_view.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// As the preparer sees it on opening the menu.
CommandState Shown(Desk& desk, Command command) {
    QAction* action = desk.window().menus().action(command);
    // Works for a command whose action has its menu as parent; for another parent the cast gives
    // null.
    auto* menu = qobject_cast<QMenu*>(action->parent());
    // popup() emits aboutToShow and, unlike exec(), returns without waiting for a choice. Whatever
    // is brought up to date on opening is thus in place when the action is read below.
    menu->popup({});
    const CommandState state{action->isEnabled(), action->isChecked()};
    menu->hide();
    return state;
}

// Stores clients numbered first to first + count - 1, each alone in a family of the same number:
// 100 and 450 give 100 to 549. The rows go in behind the window's back, so the caller restarts the
// desk before looking at the list.
void AddClients(Desk& desk, int first, int count, const std::string& officeCode) {
    sql::Database& database = desk.platform().flat.database().connection();
    // One transaction for the batch; otherwise SQLite would commit after each statement, which is
    // slow for a thousand clients.
    database.Run("BEGIN");
    for (int id = first; id < first + count; ++id) {
        CZqDbRec client;
        client.clientId = client.familyId = id;
        // Leading zeros make the order by name that of the numbers: 1000 gives "Client001000",
        // then blanks up to 60 characters.
        client.name = fmt::format("{:60}", fmt::format("Client{:06}", id));
        client.officeCode = officeCode;
        client_rows::Store(database, client, {.taxYear = 2025});
    }
    database.Run("COMMIT");
}

TEST(Menus, HoldEveryCommand) {
    // The commands are read from the header that declares them, not from a list kept here, so one
    // added there without a menu entry fails under its own name.
    QFile header(SourceFolder() / "src/editor/document/commands.h");
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QString source = header.readAll();
    Desk desk;
    // Takes the name and the number from text such as "Name = 12345,"; a value that is not five
    // digits followed by a comma is passed over.
    for (const QRegularExpressionMatch& match : QRegularExpression(R"((\w+) = (\d{5}),)").globalMatch(source))
        EXPECT_TRUE(desk.window().menus().action(Command{match.captured(2).toInt()}))
            << match.captured(1).toStdString();
}

TEST(Menus, NoMnemonicOrShortcutIsUsedTwice) {
    // Mnemonics need to differ only within one menu, shortcuts across the window: the first set
    // starts anew for each menu, the second lasts for the whole language.
    for (const Language language : {Language::English, Language::French}) {
        Desk desk({.language = language});
        QSet<QKeySequence> shortcuts;
        // The menu bar is checked as a menu of its own, since its titles have mnemonics too.
        QList<QWidget*> menus{desk.window().menuBar()};
        for (const QAction* title : desk.window().menuBar()->actions())
            menus << title->menu();
        for (const QWidget* menu : menus) {
            QSet<QKeySequence> mnemonics;
            for (const QAction* action : menu->actions()) {
                const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
                // Separators are let off because they have no text and so share the empty key
                // sequence. That sequence goes into the set as well, so a command without a
                // mnemonic fails if anything before it in the menu had none.
                EXPECT_TRUE(action->isSeparator() || !mnemonics.contains(mnemonic))
                    << action->text().toStdString();
                mnemonics << mnemonic;
                for (const QKeySequence& shortcut : action->shortcuts()) {
                    EXPECT_FALSE(shortcuts.contains(shortcut)) << action->text().toStdString();
                    shortcuts << shortcut;
                }
                // Qt shows the text after a tab as the shortcut without registering it:
                // "Copy\tCtrl+C" adds Ctrl+C here, though shortcuts() does not name it.
                if (const qsizetype tab = action->text().indexOf('\t'); tab >= 0)
                    shortcuts << QKeySequence(action->text().mid(tab + 1));  // a key the view keeps
            }
        }
        // Nor do the keys that open the lists above the return.
        desk.Open(1);
        const QList<QShortcut*> lists = desk.window().findChildren<QShortcut*>();
        // The count is checked as well, because the loop below would pass without testing anything
        // if no shortcut were found.
        EXPECT_EQ(lists.size(), 2);
        for (const QShortcut* list : lists) {
            EXPECT_FALSE(shortcuts.contains(list->key())) << list->key().toString().toStdString();
            // Kept too, so that the second list's key is compared with the first's.
            shortcuts << list->key();
        }
    }
}

TEST(Menus, ShowTrueStatesWithoutBlockingShortcuts) {
    Desk desk;
    EXPECT_FALSE(Shown(desk, Command::FileSave).enabled);
    EXPECT_FALSE(Shown(desk, Command::KeywordsVerified).enabled);
    desk.Open(1);
    // Save was disabled when its menu was last shown, and Qt ignores the shortcut of a disabled
    // action. Ctrl+S reaches the document only if that state has not stuck; a return that is no
    // longer modified shows that it did.
    desk.Type("<F11>Apartment<Return>12<Return><Ctrl+S>");
    EXPECT_FALSE(desk.doc().isModified());

    EXPECT_FALSE(Shown(desk, Command::KeywordsVerified).checked);
    desk.Choose(Command::KeywordsVerified);
    EXPECT_TRUE(Shown(desk, Command::KeywordsVerified).checked);
}

TEST(ClientList, SearchesOpensAndDeletes) {
    Desk desk;
    // Three plain letters find "Hélène", so the search passes over accents and capitals and looks
    // beyond the start of the name.
    desk.Type("hel");
    EXPECT_THAT(desk.ListedNames(), ElementsAre("Bélanger, Hélène"));
    const auto* table = desk.window().findChild<QTreeView*>("clients");
    // visualRect() gives coordinates within the viewport, so the clicks below are sent there and
    // not to the table. Column 1 lies beside the name, which is in column 0.
    const QPoint row = table->visualRect(table->model()->index(0, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row);
    desk.Type("");
    EXPECT_EQ(desk.openClient(), 4);

    desk.Choose(host_command::DeleteClient, "<Return>");
    EXPECT_EQ(desk.openClient(), 4) << "the question's default is No";
    // Left moves from the default No to the button that deletes.
    desk.Choose(host_command::DeleteClient, "<Left><Return>");
    EXPECT_EQ(desk.openClient(), 0);
    // The search still holds "hel", and the deleted client was its one match.
    EXPECT_THAT(desk.ListedNames(), IsEmpty());
}

TEST(ClientList, TheSearchNamesTheNumberThatIdentifiesTheReturnType) {
    const struct {
        ReturnType type;
        Language language;
        const char* placeholder;
    } cases[] = {
        {ReturnType::T1, Language::English, "Name, number or SIN"},
        {ReturnType::T2, Language::English, "Name, number or BN"},
        {ReturnType::T2, Language::French, "Nom, numéro ou NE"},
        {ReturnType::T5013, Language::French, "Nom, numéro ou NC"},
    };
    for (const auto& expected : cases) {
        Desk desk({.type = expected.type, .language = expected.language});
        // Compared as std::string, so that the text counts and not the pointer, and "numéro" has
        // to match in its UTF-8 bytes.
        EXPECT_EQ(desk.window().findChild<QLineEdit*>("clientSearch")->placeholderText().toStdString(),
                  expected.placeholder);
    }
}

// Each listed name has room beside the widest status that the list can come to show.
void ExpectRoomForEachName(const Desk& desk) {
    const auto* table = desk.window().findChild<QTreeView*>("clients");
    const QFontMetrics metrics = table->fontMetrics();
    int widestStatus = 0;
    // Both languages' texts are measured, whichever one the desk runs in, because which is widest
    // depends on the font. The statuses now in the list would not do: they may all be short.
    for (const char* status : {"Contient des erreurs", "Québec : transmission acceptée",
                               "Quebec e-file accepted", "Produite d'une autre façon"})
        widestStatus = std::max(widestStatus, metrics.horizontalAdvance(QString::fromUtf8(status)));
    const int indicator = table->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, table);
    // What is left for a name once column 1 and the widest status have their place. A viewport of
    // 400 with a column 1 of 50 and a status of 170 leaves 180, which has to hold the name, the
    // check box and 16 pixels more.
    const int nameRoom = table->viewport()->width() - table->header()->sectionSize(1) - widestStatus;
    // An empty list would let the loop pass without a check. A failure here leaves only this
    // helper; the calling test runs on.
    ASSERT_GT(table->model()->rowCount(), 0);
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QString name = table->model()->index(row, 0).data().toString();
        EXPECT_LE(metrics.horizontalAdvance(name) + indicator + 16, nameRoom) << name.toStdString();
    }
}

// A return that comes to have errors, or is e-filed, must not cut its client's name in the list.
TEST(ClientList, LeavesRoomForEachNameBesideTheWidestStatus) {
    for (const Language language : {Language::English, Language::French}) {
        Desk desk({.language = language});
        auto* dock = desk.window().findChild<QDockWidget*>("clientDock");
        // The dock is given exactly the width that the list itself asks for, so the check below
        // tests that figure and not a generous one.
        const int wanted = desk.window().findChild<ClientList*>()->widthForWholeNames();
        EXPECT_GT(wanted, 330);
        desk.window().resizeDocks({dock}, {wanted}, Qt::Horizontal);
        // Lets the pending layout events run, so that the helper measures the new widths and not
        // the old ones.
        QApplication::processEvents();
        ExpectRoomForEachName(desk);
    }
}

// The list as the preparer left it may be narrower than this language's states need, as after a session
// in English, whose states are shorter: it opens wide enough for each name again. A wider one is kept.
TEST(ClientList, OpensWideEnoughForEachNameOverTheWidthKept) {
    Desk desk({.type = ReturnType::T5013, .language = Language::French});
    auto* dock = desk.window().findChild<QDockWidget*>("clientDock");
    const int wanted = desk.window().findChild<ClientList*>()->widthForWholeNames();
    desk.window().resizeDocks({dock}, {wanted - 60}, Qt::Horizontal);
    QApplication::processEvents();
    // Makes sure of the premise: had a minimum width kept the dock from shrinking, the restart
    // would have nothing to widen.
    ASSERT_LT(dock->width(), wanted);
    ASSERT_TRUE(desk.window().close());
    desk.Restart();
    // The earlier dock belonged to the window that Restart() replaced.
    dock = desk.window().findChild<QDockWidget*>("clientDock");
    ExpectRoomForEachName(desk);

    desk.window().resizeDocks({dock}, {wanted + 80}, Qt::Horizontal);
    QApplication::processEvents();
    // The width really reached is what has to come back; the layout need not grant exactly wanted
    // + 80.
    const int widened = dock->width();
    ASSERT_TRUE(desk.window().close());
    desk.Restart();
    EXPECT_EQ(desk.window().findChild<QDockWidget*>("clientDock")->width(), widened);
}

TEST(ClientList, ReadsLazilyAndHidesOtherOffices) {
    Desk desk;
    // By name these come before the clients added next, so if another office's clients were shown,
    // the first row would be client 100 and not 1000.
    AddClients(desk, 100, 450, "XY00");
    // The star stands for any ending, so these belong to the station's AB12 as well.
    AddClients(desk, 1000, 1000, "AB*");
    desk.platform().setup.SetOfficeCode("AB12");
    desk.platform().setup.SetAccessWord(static_cast<unsigned>(UserRight::UseEditor));
    desk.Restart();

    ClientListModel& model = desk.window().clientList()->model();
    desk.Type("Client");
    EXPECT_EQ(model.clientAt(0).clientId, 1000);
    // Part of the 1000 rows is loaded so far, yet marking takes in the whole 1000: it must not go
    // by the rows that the model holds.
    EXPECT_LT(model.rowCount(), 500);
    desk.Choose(host_command::MarkAllClients);
    EXPECT_EQ(model.marked().size(), 1000U);
    // Asks for the rest as a view does when scrolled down. The total of 1000, not 1450, shows that
    // no later portion brings in the other office's clients.
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 1000);
}

// Someone else has the family open: after the message the preparer is back at the list, with no client
// open (the status of the one chosen can still be read, read only).
TEST(ClientList, AFamilyOpenElsewhereLeavesNoHollowEditor) {
    Desk desk;
    const std::unique_ptr<CClientLockMgr> colleague = desk.platform().flat.NewLockMgr();
    // Taken before the desk opens client 2, so that the desk is the one turned away. The Return
    // given to Open() closes the message.
    ASSERT_TRUE(colleague->Lock(*desk.platform().flat.database().GetFileId(2)));
    desk.Open(2, "<Return>");

    EXPECT_THAT(desk.TakeDialogTexts(),
                HasSubstr("Wait, or open the client again once the other workstation has closed it."));
    EXPECT_EQ(desk.openClient(), 0);
    const CMDI_FS_ChildWnd& frame = desk.window().editor().frame();
    // A hidden frame and a minimized one both pass: in either case no empty editor stands in front
    // of the preparer.
    EXPECT_TRUE(!frame.isVisible() || frame.isMinimized());
    for (const Command command : {Command::OtherFamilyMember, Command::FileSave, Command::PrintKeywords})
        EXPECT_FALSE(Shown(desk, command).enabled) << static_cast<int>(command);

    // With the lock given back, the same client opens with no keys for a message, so the refusal
    // has left nothing in the way.
    colleague->UnLock();
    desk.Open(2);
    EXPECT_EQ(desk.openClient(), 2);
}

// A change of the office's clients that has stopped half way elsewhere keeps the client database from being
// read: the list says who is changing the clients and what to do, not only that it could not be read.
TEST(ClientList, AListThatCannotBeReadNamesWhoIsChangingTheClients) {
    const struct {
        Language language;
        const char* said;
    } cases[] = {
        {Language::English,
         "The client list could not be read: the office's T1 clients are being changed by "
         "Odile (desk 7, "},
        {Language::French,
         "Impossible de lire la liste des clients : les clients T1 du bureau sont en cours "
         "de modification par Odile (desk 7, "},
    };
    for (const auto& [language, said] : cases) {
        Desk desk({.language = language});
        const std::unique_ptr<LocalPlatform> colleague = desk.Colleague();
        // Set before the ChangeLock is built from this station, since the message is to show these
        // names.
        colleague->station.user = "Odile";
        colleague->station.machine = "desk 7";
        const DataLayout& layout = colleague->flat.database().layout();
        // The case needs both: the lock tells who is changing the clients, and the exclusive
        // transaction below is what keeps the list from being read.
        const ChangeLock change(colleague->station, layout);
        sql::Database held(layout.clientDatabase(), "", false);
        held.Run("BEGIN EXCLUSIVE");
        desk.window().clientList()->Refresh();
        const std::string shown = desk.window().findChild<QLabel*>("clientSummary")->text().toStdString();
        EXPECT_THAT(shown, HasSubstr(said));
        EXPECT_THAT(shown, HasSubstr(language == Language::English ? "end that program" : "terminez-le"));
        held.Run("ROLLBACK");
    }
}

TEST(Setup, ALanguageChangeBringsTheClientBack) {
    Desk desk;
    desk.Open(1);
    desk.Type("<F11>Apartment<Return>12<Return>");
    // Alt+L goes to the language, Down takes the next one and Return confirms the setup. The value
    // typed above is unsaved, so a question follows, and Esc there calls off the language change
    // as well.
    desk.Choose(host_command::Setup, "<Alt+L><Down><Return><Esc>");
    EXPECT_EQ(desk.doc().kernel().globals().language, Language::English) << "the save question was cancelled";

    // The same keys, but Return accepts the question: the 12 is saved, and the same client is open
    // again in the French window.
    desk.Choose(host_command::Setup, "<Alt+L><Down><Return><Return>");
    EXPECT_EQ(desk.window().menuBar()->actions().first()->text(), "&Fichier");
    EXPECT_EQ(desk.Values({14622}), "14622=12");
    // One more start shows that the language was stored and not just switched in the running
    // window.
    desk.Restart();
    EXPECT_EQ(desk.doc().kernel().globals().language, Language::French);
}

// Another workstation changes the firm's telephone while this one has the setup open: OK stores only what was
// changed here, and where both changed the telephone, the preparer is shown the other's and chooses.
TEST(Setup, OkStoresWhatWasChangedHereOnTheSetupAsAnotherWorkstationLeftIt) {
    Desk desk;
    const std::unique_ptr<LocalPlatform> colleague = desk.Colleague();
    const UnattendedApplication profile(*colleague);
    const auto stored = [&] { return ReadOfficeSetup(desk.platform()); };
    // The colleague's OK comes once the dialog is open here.
    const auto setupWhileColleaguePhones = [&](std::string phone, std::string_view keys) {
        // The setup dialog is modal, so trigger() returns only once it is closed. Queued like
        // this, the colleague's step can run while the dialog is open, before the keys arrive.
        desk.Meanwhile([&] { desk.window().menus().action(host_command::Setup)->trigger(); });
        desk.Meanwhile([&, phone] {
            ASSERT_TRUE(QApplication::activeModalWidget());
            const OfficeSetup before = ReadOfficeSetup(*colleague);
            OfficeSetup after = before;
            after.firm.phone = phone;
            // Nothing came between the reading of before and this store, so even
            // OnConflict::Refuse saves.
            EXPECT_TRUE(StoreSetupChange(*colleague, before, after, OnConflict::Refuse).saved);
        });
        desk.Type(keys);
    };

    // Only the colour scheme is changed here. The dialog was filled before the colleague's number
    // came in, so storing the whole form would put the old telephone back.
    setupWhileColleaguePhones("(613) 555-0142", "<Alt+C><Down><Return>");
    EXPECT_EQ(stored().firm.phone, "(613) 555-0142");
    EXPECT_EQ(stored().firm.name, "Lakeview Tax Services");
    EXPECT_EQ(stored().colourScheme, 1);
    EXPECT_THAT(desk.TakeDialogTexts(), Not(HasSubstr("other workstation")));

    struct Case {
        const char* answer;
        std::string theirs;
        std::string kept;
    };
    // Return takes the default answer, which leaves the other workstation's 0177 in place; y puts
    // the 0199 typed here over their 0188.
    for (const auto& [answer, theirs, kept] : {Case{"<Return>", "(613) 555-0177", "(613) 555-0177"},
                                               Case{"y", "(613) 555-0188", "(613) 555-0199"}}) {
        setupWhileColleaguePhones(
            theirs, "<Alt+H><Ctrl+A>(613) 555-0199<Alt+S><Ctrl+A>1 Elm Street<Return>" + std::string(answer));
        EXPECT_THAT(desk.TakeDialogTexts(),
                    HasSubstr("Telephone: “" + theirs + "” on the other workstation, “(613) 555-0199” here"))
            << answer;
        EXPECT_EQ(stored().firm.phone, kept) << answer;
        // The street was changed here alone, so it is stored whichever way the question on the
        // telephone is answered.
        EXPECT_EQ(stored().firm.street, "1 Elm Street") << answer;
        EXPECT_EQ(stored().colourScheme, 1) << answer;
    }
}

// The other workstation changes the telephone again while the preparer reads the question: the answer does
// not put the preparer's over a value that the question did not show, which is shown in a second question.
TEST(Setup, AConflictChangedAgainWhileAskedIsAskedAgain) {
    Desk desk;
    const std::unique_ptr<LocalPlatform> colleague = desk.Colleague();
    const UnattendedApplication profile(*colleague);
    const auto colleaguePhones = [&](std::string phone) {
        // phone is copied, because colleaguePhones has returned and its parameter is gone by the
        // time the queued step runs.
        desk.Meanwhile([&, phone] {
            const OfficeSetup before = ReadOfficeSetup(*colleague);
            OfficeSetup after = before;
            after.firm.phone = phone;
            EXPECT_TRUE(StoreSetupChange(*colleague, before, after, OnConflict::Refuse).saved);
        });
    };
    // The order of these calls is the scenario: the dialog opens, the colleague stores 0142, the
    // keys here bring up the question, the colleague stores 0177 while it is open, and then the
    // answers come.
    desk.Meanwhile([&] { desk.window().menus().action(host_command::Setup)->trigger(); });
    colleaguePhones("(613) 555-0142");
    desk.TypeFirst("<Alt+H><Ctrl+A>(613) 555-0199<Return>");
    colleaguePhones("(613) 555-0177");
    // The first y answers the question about 0142, which 0177 has overtaken by then; the second
    // answers the one about 0177. Only after that is 0199 stored.
    desk.Type("yy");
    const std::string asked = desk.TakeDialogTexts();
    EXPECT_THAT(asked, HasSubstr("“(613) 555-0142” on the other workstation"));
    EXPECT_THAT(asked, HasSubstr("“(613) 555-0177” on the other workstation"));
    EXPECT_EQ(ReadOfficeSetup(desk.platform()).firm.phone, "(613) 555-0199");
}

TEST(Setup, AnotherReturnTypeListsItsOwnClients) {
    Desk desk;
    desk.Open(1);
    desk.window().findChild<QComboBox*>("returnType")->setFocus();
    desk.Type("<Down>");
    EXPECT_THAT(desk.ListedNames(), ElementsAre(HasSubstr("Rivard inc."), HasSubstr("Gestion Rivard")));
    // The test does not move the focus after the change of type: Return alone has to open a client
    // of the new type, whose value is then read.
    desk.Type("<Return>");
    EXPECT_EQ(desk.Values({20010}), "20010=31-12-2025");
}

TEST(Help, ShowsPagesAndKeywords) {
    Desk desk({.language = Language::French});
    const EditorKernel& kernel = desk.doc().kernel();
    // The pages can be read before a client is open; they come in the language of the kernel that
    // is passed in.
    EXPECT_THAT(HelpText(kernel, "33072").toStdString(), HasSubstr("Utiliser l'éditeur"));
    EXPECT_THAT(HelpText(kernel, "252").toStdString(), HasSubstr("Clients et familles"));
    desk.Open(1);
    desk.Type("<Shift+F1><Return>");
    EXPECT_THAT(desk.TakeDialogTexts(), HasSubstr("Nom de famille"));
}

TEST(Setup, QtsOwnWindowsSpeakThePreparersLanguage) {
    for (const Language language : {Language::French, Language::English}) {
        Desk desk({.language = language});
        EXPECT_EQ(QLocale().language(), language == Language::French ? QLocale::French : QLocale::English);
        // translate() gives back the source text where no translation is installed, so the text
        // must differ in French and stay in English. With French first, the English round also
        // shows that the earlier translation does not linger.
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:") != "Look in:",
                  language == Language::French);
    }
}

// A window kept on a larger screen opens wholly on a smaller one, frame and all, and no larger than it.
TEST(Window, OpensWhollyOnTheScreenWhateverItWasLeftAs) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QRect left;
    };
    // The rectangles are x, y, width and height. The first starts 1200 left of the right edge and
    // is 1360 wide, so it ends 159 pixels past it, and 119 past the bottom.
    const Case cases[] = {
        {"past the right and the bottom", {screen.right() - 1200, screen.bottom() - 700, 1360, 820}},
        {"taller and wider than the screen", {20, 20, screen.width() + 240, screen.height() + 137}},
        {"above and left of the screen", {screen.left() - 200, screen.top() - 100, 900, 600}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TemporaryFolder folder;
        QSettings profile(QString::fromStdString(folder.path() / "profile.ini"), QSettings::IniFormat);
        profile.setValue("Editor/T1UseClientProfile", 0);
        // saveGeometry() gives an opaque value, so a widget that is not shown takes on the
        // rectangle and supplies it. This has to be in the profile before MainWindow is built from
        // it.
        QWidget shape;
        shape.setGeometry(test.left);
        profile.setValue("Window/Geometry", shape.saveGeometry());

        const std::unique_ptr<LocalPlatform> platform =
            OpenOffice(folder.path() / "office", SystemFolder(), {});
        MainWindow window(*platform, profile);
        window.show();
        // The frame's size is known only once the window system has shown the window; before that,
        // frameGeometry() may leave it out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(screen.contains(window.frameGeometry()))
            << window.frameGeometry().x() << ',' << window.frameGeometry().y() << ' '
            << window.frameGeometry().width() << 'x' << window.frameGeometry().height();
    }
}

// Both lists above the return open from the keyboard and leave the keys with the return once closed, in
// either language: Ctrl+Shift+P the plan list, Ctrl+Shift+C the comparison list, and keys on a list that
// Tab reached open it rather than change what it shows.
TEST(StyleBar, BothListsOpenFromTheKeyboardAndGiveTheKeysBack) {
    for (const Language language : {Language::English, Language::French}) {
        SCOPED_TRACE(static_cast<int>(language));
        Desk desk({.language = language});
        desk.Open(1);
        const QWidget* view = &desk.window().editor().view();
        // Finds a list by the name that a screen reader would say, so a missing or untranslated
        // name gives null and fails the assertion below.
        const auto list = [&](const Phrase& name) {
            for (QComboBox* box : desk.window().findChildren<QComboBox*>())
                if (box->accessibleName() == ToQString(name, language))
                    return box;
            // The cast gives both returns the same type, which a lambda without a stated return
            // type needs.
            return static_cast<QComboBox*>(nullptr);
        };
        QComboBox* plans = list({"Return or plan", "Déclaration ou plan"});
        QComboBox* comparisons = list({"Comparison data", "Données de comparaison"});
        ASSERT_TRUE(plans && comparisons);
        const auto open = [](const QComboBox* box) { return box->view()->isVisible(); };
        // The keys may be with a child of the view as well as with the view itself; with no focus
        // anywhere this is false.
        const auto inView = [view] {
            QWidget* focused = QApplication::focusWidget();
            return focused == view || view->isAncestorOf(focused);
        };

        desk.Type("<Ctrl+Shift+P>");
        EXPECT_TRUE(open(plans));
        desk.Type("<Esc>");
        EXPECT_FALSE(open(plans));
        EXPECT_TRUE(inView());

        // As the menus' keys do, from the client list too.
        desk.Type("<Ctrl+O>");
        ASSERT_FALSE(inView());
        desk.Type("<Ctrl+Shift+C>");
        EXPECT_TRUE(open(comparisons));
        desk.Type("<Esc>");
        EXPECT_TRUE(inView());
        // But not over a drop-down list that holds the keys while it is open.
        QComboBox* types = desk.window().clientList()->findChild<QComboBox*>();
        ASSERT_TRUE(types);
        types->showPopup();
        desk.Type("<Ctrl+Shift+C>");
        EXPECT_FALSE(open(comparisons));
        EXPECT_TRUE(types->view()->isVisible());
        // Closes the list of types, so that the next shortcut meets no open drop-down list.
        desk.Type("<Esc>");

        desk.Type("<Ctrl+Shift+C>");
        ASSERT_TRUE(open(comparisons));
        const int lastYear = comparisons->findText("2024", Qt::MatchContains);
        // findText() gives -1 if there is no such line, and 0 would be the first one.
        ASSERT_GT(lastYear, 0);
        const QString chosen = comparisons->itemText(lastYear);
        for (int line = comparisons->view()->currentIndex().row(); line < lastYear; ++line)
            desk.Type("<Down>");
        desk.Type("<Return>");
        EXPECT_FALSE(open(comparisons));
        EXPECT_EQ(comparisons->currentText(), chosen);
        EXPECT_EQ(desk.doc().kernel().globals().rhsMode, RhsMode::PreviousYear);
        EXPECT_TRUE(inView());

        // Reached by Tab, the closed list opens on a key and changes nothing until a line is chosen.
        for (QComboBox* box : {plans, comparisons}) {
            EXPECT_TRUE(box->focusPolicy() & Qt::TabFocus);
            const QString shown = box->currentText();
            box->setFocus(Qt::TabFocusReason);
            // On a closed QComboBox this key can by itself move to the next line at once. Here it
            // has to open the list and leave the mode and the plan alone.
            desk.Type("<Down>");
            EXPECT_TRUE(open(box));
            EXPECT_EQ(desk.doc().kernel().globals().rhsMode, RhsMode::PreviousYear);
            EXPECT_EQ(desk.doc().kernel().globals().currentPlan, 0);
            desk.Type("<Esc>");
            EXPECT_TRUE(inView());
            EXPECT_EQ(box->currentText(), shown);
        }
    }
}

}  // namespace
}  // namespace korvan::test
