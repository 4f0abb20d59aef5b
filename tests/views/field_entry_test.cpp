/*
 * Drives the editor's view with keys, clicks, pastes, input-method text and commands, and checks
 * what the return then stores, which row is active, what the open field or code list shows and how
 * often the editor beeped. Each test builds its own KeyboardDesk and adds, puts or selects a row
 * first, because typing goes to the editor that this opens; a "\n" then ends the entry. Answers of
 * the simulated dialogs have to be set before the key that opens them. The clipboard belongs to
 * the whole application, so a test that pastes sets it first.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "kernel/store/tax_return.h"
#include "support/views/keyboard_desk.h"
#include "views/editor_features.h"

namespace korvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// The expected strings below spell these numbers out, as in "13150=750.00", so a changed constant
// needs its literals changed with it.
constexpr int kAmount = 13150;
constexpr int kEmail = 13270;
constexpr int kBirthDate = 108;
constexpr int kProvince = 703;
constexpr int kAttachment = 15048;

// A refused character is dropped with a beep and the rest still counts: the amount is worked out
// as (1200+300)/2 = 750.00, "Ałn" is stored as "An", and of "ABCDE" the fifth letter is lost.
// Dates are completed from what was typed: 150685 gives the year 1985, 1506 alone takes 2025, and
// 062025 has no day and is stored with day 00.
TEST(FieldEntry, EachKindOfFieldStoresWhatIsTyped) {
    const struct {
        int keyword;
        std::string_view keys;
        std::string_view stored;
        int beeps = 0;
    } cases[] = {
        {kAmount, "(1200+$300)/2\n", "13150=750.00", 1},
        {kEmail, "marie@example.ca\n", "13270=marie@example.ca"},
        {kw::FirstName, "Ève d'Arc=?\n", "103='Ève d'Arc=?'"},
        {kw::FirstName, "Ałn\n", "103=An", 1},
        {106, "ABCDE\n", "106=ABCD", 1},
        {kBirthDate, "15061985\n", "108=15-06-1985"},
        {kBirthDate, "150685\n", "108=15-06-1985"},
        {kw::Sin, "046454286\n", "107=046-454-286"},
        {1019, "k1a0b1\n", "1019='K1A 0B1'"},
        {17307, "1506\n", "17307=15-06-2025"},
        {17316, "062025\n", "17316=00-06-2025"},
        {17328, "1506\tDr Roy\n", "17328='15-06-2025 Dr Roy'"},
    };
    for (const auto& [keyword, keys, stored, beeps] : cases) {
        SCOPED_TRACE(keys);
        KeyboardDesk desk;
        desk.Add(keyword);
        // Prompts shown while the row was added are discarded, so that the check at the end of the
        // loop sees only those that typing caused.
        desk.pat.prompts.TakeShown();
        desk.Type(keys);
        EXPECT_EQ(desk.pat.Values({keyword}), stored);
        EXPECT_EQ(desk.host.beeps, beeps);
        EXPECT_THAT(desk.pat.prompts.TakeShown(), testing::IsEmpty());
    }
}

// A field opens with what it holds selected, whatever its kind, so that a new entry replaces it.
TEST(FieldEntry, ANewDateIsTypedOverAStoredOne) {
    KeyboardDesk desk;
    desk.Put(kBirthDate, "31121985");
    desk.pat.Select(kBirthDate);
    ASSERT_NE(desk.edit(), nullptr);
    EXPECT_EQ(desk.edit()->selectedText(), "31-12-1985");
    desk.Type("150690\n");
    EXPECT_EQ(desk.pat.Values({kBirthDate}), "108=15-06-1990");
    desk.pat.Select(kBirthDate);
    desk.Type("-");
    EXPECT_EQ(desk.edit()->selectedText(), "15-06-1990") << "a separator typed over it leaves the date shown";
    desk.pat.Select(kBirthDate);
    desk.Type("3006\n");
    EXPECT_EQ(desk.pat.Values({kBirthDate}), "108=30-06-2025") << "a year left out is the tax year";

    constexpr int kDateText = 17328;
    desk.Put(kDateText, "1506\tDr Roy");
    desk.pat.Select(kDateText);
    // Letters cannot belong to the date, so they replace only the text after it: 15-06-2025 stays
    // and "Dr Roy" becomes "Clinic".
    desk.Type("Clinic\n");
    EXPECT_EQ(desk.pat.Values({kDateText}), "17328='15-06-2025 Clinic'");
    desk.pat.Select(kDateText);
    // Digits start a new date and replace the whole value, so "Clinic" goes with the old date.
    desk.Type("0107\n");
    EXPECT_EQ(desk.pat.Values({kDateText}), "17328=01-07-2025");
    EXPECT_EQ(desk.host.beeps, 0);
    EXPECT_THAT(desk.pat.prompts.TakeShown(), testing::IsEmpty());
}

TEST(FieldEntry, ARefusedValueHoldsTheSelectionUntilEscape) {
    KeyboardDesk desk;
    desk.Put(kAmount, "5");
    desk.pat.Select(kAmount);
    desk.Type("10/0\n");
    EXPECT_EQ(desk.pat.prompts.tips.size(), 1U);
    // Each of these keys would otherwise leave the field or, as F11 does, ask for a keyword's
    // name; none may do so while the refused text stands.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Tab, Qt::Key_PageUp, Qt::Key_F11})
        desk.Press(key);
    EXPECT_EQ(desk.pat.ActiveRow(), "13150");
    EXPECT_EQ(desk.editText(), "10/0");
    EXPECT_TRUE(desk.dialogs.nameProposals.empty());

    desk.Press(Qt::Key_Escape);
    EXPECT_EQ(desk.editText(), "5.00");
    // An empty result means that the row itself is gone; a row kept without a value would read
    // "13150=".
    desk.Press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(desk.pat.Values({kAmount}), "");
}

TEST(FieldEntry, CapitalsFollowTheEntryModeHoweverTheTextArrives) {
    KeyboardDesk desk;
    desk.doc.kernel().settings().entryMode = EntryMode::CapitalFirstLetter;
    desk.Add(kw::City);
    desk.Type("h");
    // Text from an input method arrives as a commit string and not as a key press, so this checks
    // a second path into the field. The "é" stays small because "H" already stands before it.
    QInputMethodEvent composed;
    composed.setCommitString("é");
    QApplication::sendEvent(desk.edit(), &composed);
    desk.Type("lo");
    EXPECT_EQ(desk.editText(), "Hélo");
    // Only an empty field starts with a capital; a text that is there is typed over as it comes.
    desk.Add(kw::FirstName);
    ASSERT_EQ(desk.edit()->selectedText(), "Marie");
    desk.Type("marc");
    EXPECT_EQ(desk.editText(), "marc");

    desk.doc.kernel().settings().entryMode = EntryMode::Capitals;
    desk.Add(kw::LastName);
    // The field holds one line: the break inside the text becomes a space and the one at its end
    // is dropped.
    QApplication::clipboard()->setText("de la\nroy\n");
    desk.Run(Command::Paste);
    EXPECT_EQ(desk.editText(), "DE LA ROY");

    // Capitals mode is still on, yet an attachment keeps its letters as typed, since a file's name
    // can depend on their case.
    desk.Add(kAttachment);
    desk.Type("Slip.pdf");
    EXPECT_EQ(desk.editText(), "Slip.pdf");
}

TEST(FieldEntry, AMenuOpenedFromTheKeyboardOffersTheClipboardOfTheField) {
    KeyboardDesk desk;
    desk.Add(kw::LastName);
    desk.Type("roy");
    QLineEdit* field = desk.edit();
    ASSERT_NE(field, nullptr);
    field->selectAll();

    // The bar takes the focus while its menu is open, as after Alt and a letter.
    QMenuBar bar(desk.view.window());
    bar.show();
    bar.setFocus(Qt::MenuBarFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), &bar);
    // The bar has the focus now, so the commands' state has to come from the field behind it,
    // whose selected text makes Cut and Copy possible.
    for (const Command command : {Command::Cut, Command::Copy, Command::Paste})
        EXPECT_TRUE(desk.doc.commands().stateOf(command).enabled) << static_cast<int>(command);

    // A chosen item gives the focus back before it runs.
    field->setFocus(Qt::MenuBarFocusReason);
    QApplication::clipboard()->clear();
    desk.Run(Command::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "roy");
}

TEST(FieldEntry, APasteIsFilteredLikeTyping) {
    KeyboardDesk desk;
    desk.Add(kBirthDate);
    QApplication::clipboard()->setText("15/06/1985");
    desk.Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(desk.editText(), "15-06-1985");

    // Half of "$1,234.50" would be a plausible amount.
    desk.Add(kAmount);
    QApplication::clipboard()->setText("$1,234.50");
    desk.Press(Qt::Key_V, Qt::ControlModifier);
    // The paste is refused as a whole: the field still shows its 0.00, does not count as modified,
    // and the beep sounds once and not once for each character.
    EXPECT_EQ(desk.editText(), "0.00");
    EXPECT_FALSE(desk.view.IsEditorModified());
    EXPECT_EQ(desk.host.beeps, 1);
}

// An amount is typed as the rows show it, and a refused character is seen, not only heard.
TEST(FieldEntry, AnAmountIsTypedAsItIsShown) {
    KeyboardDesk desk;
    EditorSettings& settings = desk.doc.kernel().settings();
    // Assigns both separators together: a comma before the cents and a space between thousands, so
    // "1 234,56" means 1234.56.
    std::tie(settings.decimalSeparator, settings.thousandsSeparator) = std::pair(',', ' ');
    desk.Put(kAmount, "5655");
    desk.pat.Select(kAmount);
    EXPECT_EQ(desk.editText(), "5655,00");
    desk.Type("5655,50\n");
    EXPECT_EQ(desk.pat.Values({kAmount}), "13150=5655.50");
    desk.pat.Select(kAmount);
    desk.Type("1 234,56\n");
    EXPECT_EQ(desk.pat.Values({kAmount}), "13150=1234.56");
    desk.Add(kw::T4);
    desk.Type("Acme\t1234,56\n");
    EXPECT_EQ(desk.pat.Values({kw::T4}), "15079=1234.56:Acme");
    EXPECT_EQ(desk.host.beeps, 0);

    // The sign stays on the field that refused the key until the next key there, and never moves on with
    // the editor to another field.
    const auto showsRefusal = [&desk] {
        // No open editor counts as no refusal, which also keeps the member call off a null pointer
        // when Enter has closed the field.
        return desk.edit() && static_cast<CRoamEdit*>(desk.edit())->isShowingRefusal();
    };
    std::tie(settings.decimalSeparator, settings.thousandsSeparator) = std::pair('.', ',');
    desk.pat.Select(kAmount);
    EXPECT_EQ(desk.editText(), "1234.56");
    EXPECT_FALSE(showsRefusal());
    // The second character is the letter O, not a zero: the 1 replaces the selected amount and the
    // letter is refused.
    desk.Type("1O");
    EXPECT_EQ(desk.host.beeps, 1);
    EXPECT_TRUE(showsRefusal());
    desk.Press(Qt::Key_Shift);
    EXPECT_TRUE(showsRefusal()) << "a modifier is part of the next key";
    desk.Type("0");
    EXPECT_EQ(desk.editText(), "10");
    EXPECT_FALSE(showsRefusal());
    desk.Type("O");
    EXPECT_TRUE(showsRefusal());
    desk.Type("\n");
    EXPECT_EQ(desk.pat.Values({kAmount}), "13150=10.00") << "the refused letter is not taken";
    EXPECT_FALSE(showsRefusal());
    desk.pat.Select(kAmount);
    desk.Type("2O");
    desk.Click(desk.PointOn(desk.RowOf(kw::T4), &RowCells::value));
    EXPECT_FALSE(showsRefusal()) << "on the field the mouse moved the editor to";
    desk.pat.Select(kAmount);
    desk.Type("1,000.25\n");
    EXPECT_EQ(desk.pat.Values({kAmount}), "13150=1000.25");
}

TEST(FieldEntry, ASlipIsKeyedAndRepeated) {
    KeyboardDesk desk;
    desk.Add(kw::T4);
    desk.Type("Acme\t50000\n");
    EXPECT_EQ(desk.pat.ActiveRow(), "12469");

    desk.pat.Select(kw::T4);
    // On a slip that is filled, the quote key adds the next one; in the empty field of that new
    // slip it copies the name from the slip before.
    desk.Type("\"");
    EXPECT_EQ(desk.pat.ActiveRow(), "15079[2]");
    desk.Type("\"");
    EXPECT_EQ(desk.editText(), "Acme");
    // Enter takes the copied name and goes on to the amount; the quote then ends the 70 and opens
    // a third slip in one key.
    desk.Type("\n70\"");
    EXPECT_EQ(desk.pat.ActiveRow(), "15079[3]");
    desk.Press(Qt::Key_Escape);
    EXPECT_EQ(desk.pat.Values({kw::T4}), "15079=50000.00:Acme 15079[2]=70.00:Acme");
}

TEST(FieldEntry, ACodeListOpensOnItsValueAndTakesOnlyAChoice) {
    KeyboardDesk desk;
    desk.pat.Select(kProvince);
    ASSERT_EQ(desk.list(), nullptr);
    desk.Type(" ");
    ASSERT_NE(desk.list(), nullptr);
    EXPECT_EQ(desk.list()->currentItem()->text(), "Quebec");
    // Under its field, and as wide as "Newfoundland and Labrador" and five characters more.
    const int row = desk.RowOf(kProvince);
    // The row is laid out in the coordinates of the whole content, so the scroll position is taken
    // off to compare it with the list's place. The name has 25 characters, which with five more
    // makes 30.
    const QRect field =
        LayoutRow(desk.view.metrics(), desk.doc.GetKwRowData(row).value(), desk.view.RowToY(row))
            .value.frame()
            .translated(-desk.view.scrollPosition());
    EXPECT_EQ(desk.list()->geometry().topLeft(), QPoint(field.left(), field.bottom()));
    EXPECT_EQ(desk.list()->width(), 30 * desk.view.metrics().charWidth);
    desk.Type("Ont\n");
    EXPECT_EQ(desk.doc.taxReturn().values(kProvince).code(), 6);
    EXPECT_EQ(desk.pat.ActiveRow(), "704");

    // None of these is a choice. Each has to close the list and keep code 6.
    const std::function<void()> waysOut[] = {
        [&] { desk.Press(Qt::Key_Escape); },
        [&] { desk.Click(desk.PointOn(desk.RowOf(kw::LastName), &RowCells::value)); },
        [&] { desk.view.OnActivateView(false), desk.view.OnActivateView(true); },
    };
    for (const auto& leave : waysOut) {
        desk.pat.Select(kProvince);
        desk.Type("\n");
        // Moves off the stored line first; otherwise a way out that stored the current line would
        // go unnoticed, since that would be code 6 again.
        desk.Press(Qt::Key_Down);
        leave();
        EXPECT_EQ(desk.list(), nullptr);
        EXPECT_EQ(desk.doc.taxReturn().values(kProvince).code(), 6);
    }
}

// A new row's list opens at once on its first line, which is only a proposal.
TEST(FieldEntry, AnOpenCodeListStoresOnlyALineThePreparerChose) {
    constexpr int kRrspLimit = 13351;
    constexpr int kDisabilityCertificate = 15611;
    const struct {
        std::string_view way;
        std::function<void(KeyboardDesk&)> leave;
    } waysOut[] = {
        {"a save", [](KeyboardDesk& desk) { EXPECT_TRUE(desk.pat.Save()); }},
        {"F11",
         [](KeyboardDesk& desk) {
             desk.Press(Qt::Key_F11);
             EXPECT_THAT(desk.dialogs.nameProposals, ElementsAre(""));
         }},
        {"a switch",
         [](KeyboardDesk& desk) { desk.view.OnActivateView(false), desk.view.OnActivateView(true); }},
        {"the next row", [](KeyboardDesk& desk) { desk.Press(Qt::Key_Tab); }},
    };
    for (const auto& [way, leave] : waysOut) {
        SCOPED_TRACE(way);
        KeyboardDesk desk;
        desk.Add(kRrspLimit);
        // Names proposed while the row was added are dropped, so that the F11 case sees only its
        // own.
        desk.dialogs.nameProposals.clear();
        ASSERT_NE(desk.list(), nullptr);
        EXPECT_EQ(desk.list()->currentItem()->text(), "Per the notice of assessment");
        leave(desk);
        EXPECT_EQ(desk.pat.Values({kRrspLimit}), "13351=");
        EXPECT_EQ(desk.doc.entryLine().GetFirstDataFieldText() + desk.tipText(), "");
        EXPECT_THAT(desk.pat.prompts.TakeShown(), testing::IsEmpty());
    }

    // Typing that fits no line is refused aloud, and the list waits for a choice.
    KeyboardDesk desk;
    desk.Add(kDisabilityCertificate);
    desk.Type("111");
    ASSERT_NE(desk.list(), nullptr);
    EXPECT_EQ(desk.host.beeps, 3);
    desk.Type("n");
    EXPECT_EQ(desk.host.beeps, 3);
    // The letter n moved to "No", and that counts as a choice, so the save stores its code 2
    // without an Enter.
    ASSERT_TRUE(desk.pat.Save());
    EXPECT_EQ(desk.doc.taxReturn().values(kDisabilityCertificate).code(), 2);

    // Its lines are "Yes" and "No".
    const auto onLine = [](KeyboardDesk& desk, int line) {
        return desk.list()->visualItemRect(desk.list()->item(line)).center();
    };
    const auto overLine = [&](KeyboardDesk& desk, int line) {
        QWidget& lines = *desk.list()->viewport();
        QMouseEvent move(QEvent::MouseMove, onLine(desk, line), lines.mapToGlobal(onLine(desk, line)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&lines, &move);
    };
    // The list opens on "Yes", code 1. Space takes that line as it stands; the other ways reach
    // "No", code 2. In the last one the pointer ends on "Yes", and the code must still be 2,
    // because passing over a line is no choice.
    const struct {
        std::string_view way;
        std::function<void(KeyboardDesk&)> choose;
        int code;
    } waysIn[] = {
        {"Space", [](KeyboardDesk& desk) { desk.Type(" "); }, 1},
        {"a click",
         [&](KeyboardDesk& desk) {
             QTest::mouseClick(desk.list()->viewport(), Qt::LeftButton, {}, onLine(desk, 1));
             desk.Settle();
         },
         2},
        {"an arrow key, then Tab",
         [](KeyboardDesk& desk) { desk.Press(Qt::Key_Down), desk.Press(Qt::Key_Tab); }, 2},
        {"an arrow key, then a save", [](KeyboardDesk& desk) { desk.Press(Qt::Key_Down), desk.pat.Save(); },
         2},
        {"a letter, the mouse passing over the list, then a save",
         [&](KeyboardDesk& desk) { desk.Type("n"), overLine(desk, 1), overLine(desk, 0), desk.pat.Save(); },
         2},
    };
    for (const auto& [way, choose, code] : waysIn) {
        SCOPED_TRACE(way);
        KeyboardDesk chosen;
        chosen.Add(kDisabilityCertificate);
        ASSERT_NE(chosen.list(), nullptr);
        choose(chosen);
        EXPECT_EQ(chosen.doc.taxReturn().values(kDisabilityCertificate).code(), code);
    }
}

// Letters typed in quick succession find the line they begin, whatever its accents; the same letter again
// steps on among the lines it begins.
TEST(FieldEntry, LettersTypedInACodeListFindTheirLine) {
    constexpr int kSlip = 12461;
    // From Quebec, n finds Newfoundland and Labrador, and nn and nnn step on to Nova Scotia and
    // New Brunswick, while nu is read as a beginning and finds Nunavut. In the slip list t4 stays
    // on T4, which fits both letters, but tt steps on to T4A.
    const struct {
        Language language;
        std::string_view keys;
        std::string_view line;
        int keyword = kProvince;
    } cases[] = {
        {Language::English, "n", "Newfoundland and Labrador"},
        {Language::English, "nn", "Nova Scotia"},
        {Language::English, "nnn", "New Brunswick"},
        {Language::English, "nu", "Nunavut"},
        {Language::English, "NO", "Nova Scotia"},
        {Language::French, "i", "Île-du-Prince-Édouard"},
        {Language::French, "terri", "Territoires du Nord-Ouest"},
        {Language::French, "a", "Alberta"},
        {Language::French, "î", "Île-du-Prince-Édouard"},
        // A new slip's list opens on its first line, which a letter can find as well as a line after it.
        {Language::English, "t", "T4 - Employment income", kSlip},
        {Language::English, "t4", "T4 - Employment income", kSlip},
        {Language::English, "tt", "T4A - Pension and other income", kSlip},
        {Language::English, "t4e", "T4E - Employment insurance benefits", kSlip},
        {Language::English, "t5", "T5 - Investment income", kSlip},
    };
    for (const auto& [language, keys, line, keyword] : cases) {
        SCOPED_TRACE(keys);
        KeyboardDesk desk({.language = language});
        // The province row is there already with its list closed, so Space has to open it; a slip
        // that is added opens its list by itself.
        if (keyword == kProvince)
            desk.pat.Select(kProvince), desk.Type(" ");
        else
            desk.Add(keyword);
        desk.Type(keys);
        ASSERT_NE(desk.list(), nullptr);
        EXPECT_EQ(desk.list()->currentItem()->text().toStdString(), line);
        EXPECT_EQ(desk.host.beeps, 0);
    }
}

TEST(FieldEntry, ACodeThatIsTakenCannotBeChosenAgain) {
    constexpr int kExemption = 14317;
    KeyboardDesk desk;
    desk.Put(kw::T4, "Acme\t1");
    desk.Add(kExemption);
    desk.Type("\n");
    const std::string one = desk.pat.Values({kExemption});

    desk.Add(kExemption);
    // Home goes to the line that the first exemption took. Enter on it is not accepted, so the
    // list has to be still open.
    desk.Press(Qt::Key_Home);
    desk.Type("\n");
    ASSERT_NE(desk.list(), nullptr);
    QListWidget& list = *desk.list();
    // A click on the taken line is refused as Enter was; the click on the line below it is
    // accepted and fills the second row.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(0)).center());
    EXPECT_TRUE(list.isVisible());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
    EXPECT_EQ(desk.doc.taxReturn().values(kExemption).filled().count(), 2);
    EXPECT_THAT(desk.pat.Values({kExemption}), StartsWith(one));
}

TEST(FieldEntry, DialogsFillTheirFieldsAndGiveTheFocusBack) {
    constexpr int kIndustry = 17340;
    KeyboardDesk desk;
    desk.dialogs.file = "scans/slip.pdf";
    desk.Add(kAttachment);
    // Enter in the empty field opens the file dialog, whose answer is only put into the field; the
    // second Enter stores it.
    desk.Type("\n");
    EXPECT_EQ(desk.editText(), "scans/slip.pdf");
    desk.Type("\n");
    EXPECT_EQ(desk.pat.Values({kAttachment}), "15048=scans/slip.pdf");

    desk.pat.Fill("12002=1");
    desk.pat.Select(12002);
    desk.Add(kIndustry);
    const CodeTree tree = desk.doc.LoadHugeEnumTree();
    // A node with code 0 is a heading, so the walk goes down through first children until it meets
    // a node that can be chosen. It relies on every heading on the way having a child.
    const CodeNode* leaf = &tree.at(0);
    while (leaf->code == 0)
        leaf = &leaf->children.at(0);
    desk.dialogs.code = {leaf->text, leaf->code};
    desk.Type(" \n");
    EXPECT_EQ(desk.doc.taxReturn().values(kIndustry).code(), leaf->code);
    EXPECT_FALSE(desk.pat.Row(kIndustry).has(RowDisplay::Amount));

    desk.dialogs.paragraph = "Call back";
    desk.Add(14400);
    EXPECT_THAT(desk.pat.Row(14400).column1, StartsWith("Call back"));
    EXPECT_THAT(desk.dialogs.paragraphRequests.at(0).title, StartsWith("Note: The preparer's"));
    EXPECT_TRUE(desk.view.hasFocus());
}

// The statement's items, looked at and closed without a change, leave the return saved and verified.
TEST(FieldEntry, TheStatementItemsClosedUnchangedChangeNoStatus) {
    KeyboardDesk desk({.type = ReturnType::T2});
    const DialogContext dialogs;
    EditorFeatures features{desk.doc, desk.view, dialogs};
    desk.pat.Fill("26901=1 26903=1{26904=100:1741}");
    // Verified first and saved after, so that both states stand before the dialog opens and a
    // change to either would show.
    ASSERT_TRUE(desk.Run(Command::KeywordsVerified));
    ASSERT_TRUE(desk.pat.Save());
    desk.pat.Select(kw::GifiItem);
    desk.Settle();
    // Without this flag the test would also pass if no dialog had opened at all.
    bool opened = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    // Has to start before the Space is typed: the modal dialog runs its own event loop, where the
    // timer still fires every 10 ms and closes it.
    watch.start(10);
    desk.Type(" ");
    desk.Settle();
    watch.stop();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(desk.doc.client().modified);
    EXPECT_TRUE(desk.doc.commands().stateOf(Command::KeywordsVerified).checked);
}

TEST(FieldEntry, ALetterOnAnAmountStartsAKeywordAndAnUnknownNameIsAskedAgain) {
    KeyboardDesk desk;
    desk.Put(kAmount, "5");
    desk.pat.Select(kAmount);
    // The answers are given in turn. The unknown "qqqq" makes the dialog open again with that name
    // as its proposal, and the second answer leads to the email row.
    desk.dialogs.names = {"qqqq", desk.NameOf(kEmail)};
    desk.Type("q");
    EXPECT_THAT(desk.dialogs.nameProposals, ElementsAre("q", "qqqq"));
    EXPECT_EQ(desk.pat.ActiveRow(), "13270");
    EXPECT_THAT(desk.host.statusText, StartsWith("Email: "));
}

// French sets a space before the colon that joins a keyword's name to its description.
TEST(FieldEntry, TheStatusLineAndTheNoteTitleJoinNameAndDescriptionAsTheLanguageDoes) {
    for (const auto& [language, colon] : {std::pair{Language::English, ": "}, {Language::French, " : "}}) {
        KeyboardDesk desk({.language = language});
        desk.Put(kEmail, "pat@example.ca");
        desk.pat.Select(kEmail);
        EXPECT_THAT(desk.host.statusText, StartsWith(desk.NameOf(kEmail) + colon));

        desk.dialogs.paragraph = "Call back";
        desk.Add(14400);
        EXPECT_THAT(desk.dialogs.paragraphRequests.at(0).title, StartsWith(desk.NameOf(14400) + colon));
    }
}

TEST(FieldEntry, MarkKeysActOnAnUntouchedField) {
    KeyboardDesk desk;
    desk.Put(kAmount, "5");
    desk.pat.Select(kAmount);
    // As the first key in an untouched field, these characters set a mark on the stored value and
    // are not typed into it. The second mark replaces the first.
    desk.Type("?");
    EXPECT_EQ(desk.pat.Values({kAmount}), "13150=5.00?");
    desk.Type("=");
    EXPECT_EQ(desk.pat.Values({kAmount}), "13150=5.00*");
}

TEST(FieldEntry, AnArmedLetterInsertsItsPreset) {
    KeyboardDesk desk;
    desk.pat.office.setup.WriteText(1064 + 41, 40, "Bouchard");
    desk.pat.Select(kw::LastName);
    desk.Run(Command::LetterPresets);
    EXPECT_THAT(desk.tipText(), HasSubstr("preset"));
    desk.Type("b");
    EXPECT_EQ(desk.edit()->selectedText(), "Bouchard");
    EXPECT_EQ(desk.tipText(), "");
    // The preset is used up by one letter, so this b is plain text and replaces the selected
    // "Bouchard".
    desk.Type("b");
    EXPECT_EQ(desk.editText(), "b");
}

}  // namespace
}  // namespace korvan::test
