#include <gmock/gmock.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>

#include "kernel/catalogue/enumeration_table.h"
#include "kernel/catalogue/keywords.h"
#include "kernel/store/marks.h"
#include "kernel/store/tax_return.h"
#include "support/views/keyboard_desk.h"
#include "views/bars/style_bar.h"
#include "views/qt_text.h"
#include "views/rows/row_painter.h"

namespace korvan::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// An amount field that many tests edit. It reads back as a number through amount(), or as text
// with two decimals: 6 typed becomes "13150=6.00".
constexpr int kAmount = 13150;

// Makes the return longer by numbered slips, all with the same name. A count of 2 builds
// "15079=1:Acme 13097=1 15079=2:Acme 13097=1 ", so only the slip number tells them apart. The
// final Settle lets callers read rows and scroll bars at once.
void FillSlips(KeyboardDesk& desk, int count) {
    std::string values;
    for (int slip = 1; slip <= count; ++slip)
        values += "15079=" + std::to_string(slip) + ":Acme 13097=1 ";
    desk.pat.Fill(values);
    desk.Settle();
}

// The whole row has to lie in the viewport: one cut by the upper or lower edge does not count as
// in sight.
bool IsActiveRowInSight(const KeyboardDesk& desk) {
    return desk.view.viewport()->rect().contains(desk.view.GetRowRect(desk.doc.GetActiveKwNo()));
}

// Keeps the latest split and comparison list it was given, and counts the calls that bring the
// editor forward. A later call overwrites an earlier split, so a test sees where a drag ended and
// not its path.
struct RecordingFrame : ViewFrame {
    int splitX = 0;
    int broughtForward = 0;
    StyleBarList comparison;

    void LayoutControls(int x) override { splitX = x; }
    void BringEditorForward() override { ++broughtForward; }
    void SetComparisonList(const StyleBarList& list) override { comparison = list; }
};

TEST(KeywordView, KeysMoveAmongColumnsAndRows) {
    KeyboardDesk desk;
    FillSlips(desk, 100);
    desk.pat.Select(kw::T4);
    // Each step also checks that the active row is in sight, so a key that moves the selection
    // without scrolling fails at that key. The result reads "keyword/column", such as "15079/2".
    const auto after = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        desk.Press(key, modifiers);
        EXPECT_TRUE(IsActiveRowInSight(desk));
        return desk.pat.ActiveRow() + '/' + std::to_string(desk.doc.GetActiveCol());
    };
    EXPECT_EQ(after(Qt::Key_Tab), "15079/2");
    // Qt reports Shift+Tab as Key_Backtab, with Shift still among the modifiers.
    EXPECT_EQ(after(Qt::Key_Backtab, Qt::ShiftModifier), "15079/1");
    EXPECT_EQ(after(Qt::Key_Right), "15079/2");
    // Tab past the last column goes on to column 1 of the next row. Home there changes nothing,
    // and Up returns to column 2 of the row above, not to column 1.
    EXPECT_EQ(after(Qt::Key_Tab), "12469/1");
    EXPECT_EQ(after(Qt::Key_Home), "12469/1");
    EXPECT_EQ(after(Qt::Key_Up), "15079/2");

    after(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(desk.doc.GetActiveKwNo(), desk.doc.GetLastKwNo());
    // Starting from the last row, a page up has to move more than ten rows, and the row it reaches
    // stands at the lower edge of what is then visible.
    after(Qt::Key_PageUp);
    EXPECT_EQ(desk.doc.GetActiveKwNo(), desk.view.visibleRows().last);
    EXPECT_LT(desk.doc.GetActiveKwNo(), desk.doc.GetLastKwNo() - 10);
    after(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(desk.doc.GetActiveKwNo(), 0);
}

TEST(KeywordView, ScrollingCommitsTheRowAndDragsTheSelectionAlong) {
    KeyboardDesk desk;
    FillSlips(desk, 100);
    desk.pat.Select(13097);
    QScrollBar& bar = *desk.view.verticalScrollBar();
    const int before = bar.value();
    // "1/0" cannot be committed, so the scroll is refused: the bar must still have its earlier
    // value after being told to go to its maximum.
    desk.Type("1/0");
    bar.triggerAction(QScrollBar::SliderToMaximum);
    EXPECT_EQ(bar.value(), before);

    // The stored amount is exactly 77, so nothing of the refused text is left in it. With a valid
    // entry the same scroll goes through.
    desk.Type("77");
    bar.triggerAction(QScrollBar::SliderToMaximum);
    EXPECT_EQ(desk.doc.taxReturn().values(13097).amount(), 77);
    EXPECT_EQ(bar.value(), bar.maximum());
    // The selection came from above the new page, so it is carried only as far as the first
    // visible row.
    EXPECT_EQ(desk.doc.GetActiveKwNo(), desk.view.visibleRows().first);

    // Shrinking the view can leave the active row below the new lower edge; the resize has to
    // bring it back into sight.
    desk.view.resize(900, 120);
    desk.Settle();
    EXPECT_TRUE(IsActiveRowInSight(desk));

    // Across, a page is a fifth of a row, whatever is in sight.
    desk.view.resize(300, 120);
    desk.Settle();
    QScrollBar& across = *desk.view.horizontalScrollBar();
    // The range of a Qt scroll bar ends one page before the content does, so maximum plus page
    // step gives the full row width.
    const int row = across.maximum() + across.pageStep();
    ASSERT_GT(row, 2 * (row / 5));
    across.triggerAction(QScrollBar::SliderPageStepAdd);
    across.triggerAction(QScrollBar::SliderPageStepAdd);
    // The fifth is rounded down before it is doubled: a row 1003 wide gives steps of 200, so two
    // steps reach 400, not 401, and one step back gives 200.
    EXPECT_EQ(across.value(), 2 * (row / 5));
    across.triggerAction(QScrollBar::SliderPageStepSub);
    EXPECT_EQ(across.value(), row / 5);
}

// On a row without an entry line the line is hidden and the view itself takes the focus, and gives it back
// to the line on the next row that has one: so at an Enter, often. Only the rows show the change, also when
// the rows are wider than the view.
TEST(KeywordView, TheEntryLineLeavingAndComingBackRepaintsNoScrollBar) {
    KeyboardDesk desk;
    desk.view.resize(500, 480);
    FillSlips(desk, 100);
    desk.pat.Select(kw::T4);
    desk.Settle();
    QLineEdit* line = desk.edit();
    ASSERT_TRUE(line);
    QScrollBar& vertical = *desk.view.verticalScrollBar();
    QScrollBar& horizontal = *desk.view.horizontalScrollBar();
    ASSERT_TRUE(vertical.isVisible() && horizontal.isVisible());
    // Returning false lets the event go on to the scroll bar, which paints as usual while being
    // counted.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject* /*watched*/, QEvent* event) override {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    // Installed only after the desk has settled, so paints from filling the return and selecting
    // the row are not counted.
    vertical.installEventFilter(&counter);
    horizontal.installEventFilter(&counter);

    // The proxy goes first, because setFocus on a widget with a focus proxy passes the focus on to
    // the proxy, here the line itself. The line is hidden only after it has lost the focus, so
    // that Qt need not look for another widget to give it to.
    desk.view.setFocusProxy(nullptr);
    desk.view.setFocus();
    line->hide();
    desk.Settle();
    ASSERT_EQ(QApplication::focusWidget(), &desk.view);
    // The reverse order: the line has to be visible before it can take the focus back.
    line->show();
    desk.view.setFocusProxy(line);
    line->setFocus();
    desk.Settle();
    ASSERT_EQ(desk.edit(), line);
    EXPECT_EQ(counter.paints, 0);
}

// What the screen shows, which a paint of the widget itself would not tell.
QImage OnScreen(const QWidget& widget) {
    // The window's id is used, so the picture covers the whole top-level window and also shows a
    // stale area outside the given widget.
    return widget.screen()->grabWindow(widget.window()->winId()).toImage();
}

// After a rebuild only the rows that show something else are painted again, and the screen then shows
// what a paint of every row would.
TEST(KeywordView, ARebuildRepaintsTheRowsThatChangedAndTheScreenShowsEveryChange) {
    KeyboardDesk desk;
    FillSlips(desk, 100);
    desk.pat.Fill("13150=1");
    desk.doc.ChangeSelectionToKwNo(desk.RowOf(kAmount), 1, RowScroll::IntoPlace);
    desk.Settle();
    QRegion painted;
    // Adds up the regions of all paint events from its installation on. The region belongs to the
    // test and is held by reference, so it can be read there directly.
    struct PaintRecorder : QObject {
        QRegion& painted;
        explicit PaintRecorder(QRegion& region) : painted(region) {}
        bool eventFilter(QObject* /*watched*/, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } recorder(painted);
    desk.view.viewport()->installEventFilter(&recorder);
    // The order matters: the first picture holds what the partial paints left behind, then
    // repaint() draws the whole viewport at once. A row that was wrongly left out of a partial
    // paint makes the two pictures differ.
    const auto expectFullPaint = [&](const char* step) {
        SCOPED_TRACE(step);
        const QImage shown = OnScreen(desk.view);
        desk.view.viewport()->repaint();
        EXPECT_EQ(shown, OnScreen(desk.view));
    };

    desk.Type("5\n");
    EXPECT_EQ(desk.doc.taxReturn().values(kAmount).amount(), 5);
    // The bounding rectangle spans everything painted since the recorder was installed, so even
    // one small paint far from the edited row would make it too tall.
    EXPECT_LT(painted.boundingRect().height(), desk.view.viewport()->height() / 4);
    expectFullPaint("a commit");

    const RowRange visible = desk.view.visibleRows();
    // The values are changed directly in the store, behind the view, so that Update alone has to
    // find out which rows now look different.
    KWT& store = desk.doc.taxReturn().store;
    int changed = 0;
    for (int row = visible.first; row <= visible.last; ++row) {
        const tagKwDataIdx_s at = desk.doc.rows().at(row).value();
        // The active row is covered by the editor, so only rows that the view draws by itself are
        // changed.
        if (row == desk.doc.GetActiveKwNo())
            continue;
        if (const KwDataItem* item = std::as_const(store).FindKwDataItem(at); item && item->isMain())
            changed += store.ReplaceKwDataItem(at, {.value = "8"}) ? 1 : 0;
    }
    // Without a changed value the two pictures would be equal for no reason, and the step would
    // prove nothing.
    ASSERT_GT(changed, 0);
    desk.doc.Update();
    desk.Settle();
    expectFullPaint("values changed elsewhere");

    // Slip 101 follows the hundred already there, so this step changes the number of rows and not
    // just their text.
    desk.pat.Fill("15079=101:Added 13097=2");
    desk.doc.Update();
    desk.Settle();
    expectFullPaint("rows added");
}

// Where rows stood past the last one left after a topic closes, the screen shows nothing any more.
TEST(KeywordView, ARebuildWithFewerRowsClearsThoseThatWentAway) {
    KeyboardDesk desk;
    // The view is tall enough to leave empty space under the last row. The assertion below makes
    // sure of it, since otherwise no cleared area would be on screen to compare.
    desk.view.resize(900, 1200);
    FillSlips(desk, 6);
    ASSERT_LT(desk.view.GetRowRect(desk.view.GetRowCount() - 1).bottom(), desk.view.viewport()->height());
    const int rowsBefore = desk.view.GetRowCount();
    desk.doc.ChangeSelectionToKwNo(desk.RowOf(15079, 1), 1, RowScroll::IntoPlace);
    desk.Settle();
    // Shift+F6 closes the topic around the selected slip, and the rows below it move up or
    // disappear.
    desk.Press(Qt::Key_F6, Qt::ShiftModifier);
    desk.Settle();
    ASSERT_LT(desk.view.GetRowCount(), rowsBefore);

    const QImage shown = OnScreen(desk.view);
    desk.view.viewport()->repaint();
    EXPECT_EQ(shown, OnScreen(desk.view));
}

TEST(KeywordView, AClickReachesItsRowEvenWhenTheCommitRemovesOneAbove) {
    KeyboardDesk desk;
    desk.view.resize(900, 1500);
    desk.Run(Command::DarurOravuMode);
    desk.pat.Fill("13150=5");
    // The row about to go must stand above the one clicked, or its removal would not move the
    // target.
    ASSERT_LT(desk.RowOf(kw::FirstName), desk.RowOf(kAmount));
    desk.pat.Select(kw::FirstName);
    const int rows = desk.view.GetRowCount();
    desk.Press(Qt::Key_Delete);
    // The point is worked out while the emptied first name still has its row. The click then
    // commits the deletion and the rows below move up, so the view has to settle which row was
    // meant before the commit moves it.
    desk.Click(desk.PointOn(desk.RowOf(kAmount), &RowCells::value));
    EXPECT_NE(desk.view.GetRowCount(), rows);
    EXPECT_EQ(desk.pat.ActiveRow(), "13150");
    // RowOf and PointOn are asked again here, because the amount has a new row number and position
    // by now.
    EXPECT_TRUE(desk.edit()->geometry().contains(desk.PointOn(desk.RowOf(kAmount), &RowCells::value)));
}

TEST(KeywordView, SymbolsAnswerAClick) {
    KeyboardDesk desk;
    // Tall enough that the rows clicked below are in sight without scrolling.
    desk.view.resize(900, 1500);
    desk.pat.Fill("15079=1:Acme 13150=5 15048=lost.pdf");
    desk.pat.Select(kAmount);
    desk.dialogs.paragraph = "See the letter";
    desk.Run(Command::EditNote);

    desk.Click(desk.PointOn(desk.RowOf(kw::T4), &RowCells::second));
    EXPECT_EQ(desk.editText(), "1");
    const int rows = desk.view.GetRowCount();
    // The outline symbol opens or closes the slip, so the number of rows has to change, whichever
    // way it goes.
    desk.Click(desk.PointOn(desk.RowOf(kw::T4), &RowCells::outline));
    EXPECT_NE(desk.view.GetRowCount(), rows);

    desk.Click(desk.PointOn(desk.RowOf(kAmount), &RowCells::valueMarks));
    // Request 0 came from the EditNote command above. Request 1 comes from the click on the mark
    // and has to offer the text stored by the first.
    EXPECT_EQ(desk.dialogs.paragraphRequests.at(1).text, "See the letter");
    desk.Click(desk.PointOn(desk.RowOf(15048), &RowCells::state));
    EXPECT_THAT(desk.pat.prompts.messages, ElementsAre(HasSubstr("lost.pdf")));

    // Ctrl+click on the name marks the row for DeleteMarked. That command removes the amount and
    // leaves the slip, and a second run returns false because nothing is marked any more.
    desk.Click(desk.PointOn(desk.RowOf(kAmount), &RowCells::name), Qt::ControlModifier);
    ASSERT_TRUE(desk.Run(Command::DeleteMarked));
    EXPECT_EQ(desk.pat.Values({kAmount, kw::T4}), "15079=1:Acme");
    EXPECT_FALSE(desk.Run(Command::DeleteMarked));
}

TEST(KeywordView, TheDividerIsDraggedAndTheZoomIsKept) {
    // Declared before the desk, so it is destroyed after the view that holds a pointer to it.
    RecordingFrame frame;
    KeyboardDesk desk;
    desk.view.SetFrame(&frame);
    const int start = desk.view.metrics().dividerX;
    const int row = desk.doc.GetActiveKwNo();
    QWidget* viewport = desk.view.viewport();
    // The grip is 2 pixels right of the divider and keeps that distance: the move to start + 102
    // puts the divider at start + 100. The later moves to 50 and to start would put it left of
    // where it began, and they leave it at start + 100.
    QTest::mousePress(viewport, Qt::LeftButton, {}, {start + 2, 200});
    QTest::mouseMove(viewport, {start + 102, 200});
    QTest::mouseMove(viewport, {50, 200});
    QTest::mouseMove(viewport, {start, 200});
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, {start, 200});
    EXPECT_EQ(desk.view.metrics().dividerX, start + 100);
    // The frame is told a position 5 pixels to the right of the divider.
    EXPECT_EQ(frame.splitX, start + 105);
    EXPECT_EQ(desk.doc.GetActiveKwNo(), row);

    const int height = desk.view.rowHeight();
    // The command returns false once it can go no further, which ends the loop: at zoom 8 going
    // in, and at -2 going out.
    while (desk.Run(Command::ZoomIn)) {
    }
    EXPECT_EQ(desk.host.profile["Editor/Zoom"], "8");
    EXPECT_GT(desk.view.rowHeight(), height);
    while (desk.Run(Command::ZoomOut)) {
    }
    EXPECT_EQ(desk.view.zoom(), -2);
}

TEST(KeywordView, SwitchingTopicsOffAndOnKeepsTheEntryOnItsValue) {
    KeyboardDesk desk;
    desk.Put(kAmount, "5");
    desk.pat.Select(kAmount);
    desk.Run(Command::DarurOravuMode);
    EXPECT_EQ(desk.doc.kernel().globals().darurOravuMode, -1);
    // The entry made after the mode was switched must still reach the amount, although the rows
    // around it were rebuilt.
    desk.Type("6\n");
    EXPECT_EQ(desk.pat.Values({kAmount}), "13150=6.00");

    desk.pat.Select(kAmount);
    desk.Run(Command::DarurOravuMode);
    EXPECT_TRUE(desk.doc.commands().stateOf(Command::DarurOravuMode).checked);
    ASSERT_EQ(desk.doc.GetCurrentFieldType(), DataType::TopicHeader);
    // With topics on again, a row joins the field's name and its value, ending in ": 6.00". Enter
    // on the active header then closes its topic, which leaves fewer rows.
    const std::string row = desk.NameOf(kAmount) + ": 6.00";
    EXPECT_THAT(desk.pat.Rows(), Contains(row));
    const int rows = desk.view.GetRowCount();
    desk.Type("\n");
    EXPECT_LT(desk.view.GetRowCount(), rows);
}

TEST(KeywordView, FindAndTheIndexReportInTheStatusBar) {
    RecordingFrame frame;
    KeyboardDesk desk;
    desk.view.SetFrame(&frame);
    desk.dialogs.toFind = desk.NameOf(kw::LastName);
    desk.Run(Command::FindKeyword);
    EXPECT_EQ(desk.pat.ActiveRow(), "102");
    EXPECT_EQ(desk.host.statusText, "Keyword found.");

    // This field exists but has no row in the return, so the search beeps and says so instead of
    // moving the selection.
    desk.dialogs.toFind = desk.NameOf(13202);
    desk.Run(Command::FindKeyword);
    EXPECT_EQ(desk.host.beeps, 1);
    EXPECT_THAT(desk.host.statusText, HasSubstr("not in the return"));

    // The two dialogs answer in turn: the drilldown asks for the full index, and the index then
    // adds the amount. The last answer is what the call returns, and the added row becomes the
    // active one.
    desk.dialogs.drill = {IndexChoice::kFullIndex};
    desk.dialogs.index = {IndexChoice::kAdd, desk.NameOf(kAmount)};
    EXPECT_EQ(desk.doc.DrilldownKeywordIndex("101"), IndexChoice::kAdd);
    desk.Settle();
    EXPECT_EQ(desk.pat.ActiveRow(), "13150");
    EXPECT_EQ(frame.broughtForward, 1);
}

TEST(KeywordView, TheTipStaysInSightUntilTheNextKey) {
    KeyboardDesk desk;
    desk.pat.Select(kw::LastName);
    // Two words of 60 letters can break only at the space between them, which makes the tip as
    // awkward to place as possible: it has to stay inside the viewport without covering the
    // editor.
    ASSERT_TRUE(desk.view.ShowMessageTip(std::string(60, 'w') + ' ' + std::string(60, 'w')));
    const auto* tip = desk.view.viewport()->findChild<QLabel*>({}, Qt::FindDirectChildrenOnly);
    EXPECT_TRUE(desk.view.viewport()->rect().contains(tip->geometry()));
    EXPECT_FALSE(tip->geometry().intersects(desk.edit()->geometry()));
    desk.Type("x");
    EXPECT_EQ(desk.tipText(), "");

    // A view that is not active refuses a tip and says so by returning false.
    desk.view.OnActivateView(false);
    EXPECT_FALSE(desk.view.ShowMessageTip("Too late"));
}

TEST(KeywordView, TheContextMenuRunsCommandsFromTheEditor) {
    KeyboardDesk desk;
    desk.pat.Select(kw::FirstName);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, {1, 1}, desk.edit()->mapToGlobal(QPoint(1, 1)));
    // sendEvent returns only after the event is handled, and the menu is still open then. It must
    // therefore be shown without a loop of its own, or the next line would not be reached until it
    // had closed.
    QApplication::sendEvent(desk.edit(), &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_M);
    desk.Settle();
    EXPECT_TRUE(IsAnyKwDataMarked(desk.doc.taxReturn().store));
}

// Holds a reference to the kernel's globals, so it may be used only while the desk that owns them
// lives. It takes any mode it is given and always reports success, since the value just assigned
// is compared with the mode itself.
struct FakeSources : ComparisonSources {
    explicit FakeSources(KernelGlobals& globals) : globals(globals) {}
    bool hasTemplates() const override { return false; }
    bool SwitchComparison(RhsMode mode) override { return (globals.rhsMode = mode) == mode; }

    KernelGlobals& globals;
};

TEST(KeywordView, TheStyleBarListsDependOnTheReturn) {
    const auto modesOf = [](ReturnType type) {
        KeyboardDesk desk({.type = type});
        FakeSources sources(desk.doc.kernel().globals());
        // Without comparison sources the list has a single line; the full list appears once they
        // are set.
        EXPECT_EQ(desk.view.FillComparisonList().lines.size(), 1U);
        desk.view.features.comparison = &sources;
        std::string modes;
        for (const StyleBarList::Line& line : desk.view.FillComparisonList().lines)
            modes += std::to_string(line.data) + ' ';
        return modes;
    };
    EXPECT_EQ(modesOf(ReturnType::T1), "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 18 19 ");
    // Compared with T1, a T2 return lacks modes 7, 9 and 18, and a T5013 return lacks 19 as well.
    EXPECT_EQ(modesOf(ReturnType::T2), "1 2 3 4 5 6 8 10 11 12 13 14 15 19 ");
    EXPECT_EQ(modesOf(ReturnType::T5013), "1 2 3 4 5 6 8 10 11 12 13 14 15 ");

    RecordingFrame frame;
    KeyboardDesk desk;
    FakeSources sources(desk.doc.kernel().globals());
    desk.view.features.comparison = &sources;
    desk.view.SetFrame(&frame);
    EXPECT_TRUE(desk.view.OnComparisonModeChosen(2));
    // After a choice the frame gets a list of just the chosen line, not the full list to pick
    // from.
    EXPECT_THAT(frame.comparison.lines, ElementsAre(StyleBarList::Line{"2024 return", 2}));

    ASSERT_TRUE(desk.Run(Command::PlanA));
    const StyleBarList plans = desk.view.FillPlanList();
    EXPECT_EQ(plans.selected, 1U);
    EXPECT_THAT(plans.lines.at(1).text, Not(HasSubstr("not created")));
    EXPECT_EQ(plans.lines.at(2).text, "Plan B (not created)");
}

// A code beside a date, as in the incorporation row: the row keeps its shape when it is edited, the editor
// stands over the cell that was drawn, and Tab goes from column to column.
TEST(KeywordView, ARowWithTwoColumnsKeepsItsShapeWhileEdited) {
    constexpr int kIncorporation = 20290;
    KeyboardDesk desk({.type = ReturnType::T2});
    desk.pat.Select(kIncorporation);
    // Moves off the row, so that the first layout is taken while the row is drawn and not edited.
    desk.Press(Qt::Key_Up);
    const int row = desk.RowOf(kIncorporation);
    ASSERT_NE(desk.doc.GetActiveKwNo(), row);
    // Reads the row's data anew at each call, so the same lambda gives the idle and then the
    // edited layout. The row is laid out at height 0, which is enough because only left and right
    // edges are compared.
    const auto cells = [&] { return LayoutRow(desk.view.metrics(), *desk.doc.GetKwRowData(row), 0); };
    const RowCells idle = cells();

    desk.pat.Select(kIncorporation);
    // Selecting the row may land on either column; the checks that follow need the date in column
    // 2.
    if (desk.view.GetActiveColNo() == 1)
        desk.Press(Qt::Key_Tab);
    ASSERT_EQ(desk.doc.GetActiveKwNo(), row);
    EXPECT_EQ(desk.view.GetActiveColNo(), 2);
    const RowCells edited = cells();
    EXPECT_EQ(std::pair(edited.value.left, edited.value.right), std::pair(idle.value.left, idle.value.right));
    EXPECT_EQ(std::pair(edited.second.left, edited.second.right),
              std::pair(idle.second.left, idle.second.right));
    ASSERT_NE(desk.edit(), nullptr);
    // Moves the cell from height 0 to its place in the content and then takes off the scroll
    // position. A row at 400 in a view scrolled down by 150 is drawn at 250.
    const QRect drawnDate =
        idle.second.frame().translated(QPoint(0, desk.view.RowToY(row)) - desk.view.scrollPosition());
    EXPECT_EQ(desk.edit()->geometry().left(), drawnDate.left());

    desk.Press(Qt::Key_Backtab);
    EXPECT_EQ(std::pair(desk.doc.GetActiveKwNo(), desk.view.GetActiveColNo()), std::pair(row, 1));
    desk.Press(Qt::Key_Tab);
    EXPECT_EQ(std::pair(desk.doc.GetActiveKwNo(), desk.view.GetActiveColNo()), std::pair(row, 2));
    desk.Press(Qt::Key_Tab);
    EXPECT_EQ(desk.doc.GetActiveKwNo(), row + 1);
}

// Finds a list by its accessible name, which depends on the language of the return, so callers
// pass the name in that language. Gives null when no list has it.
const QComboBox* ListNamed(const CKwEdStyleBar& bar, const QString& name) {
    for (const QComboBox* box : bar.findChildren<QComboBox*>())
        if (box->accessibleName() == name)
            return box;
    return nullptr;
}

// Asks the style for the part of the closed box that holds text, without the arrow, and measures
// the current line against it. The option is filled by hand because the box's own initStyleOption
// is protected. Text exactly as wide as the field still counts as whole.
bool ShowsItsLineWhole(const QComboBox& box) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.currentText = box.currentText();
    const QRect field =
        box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
    return box.fontMetrics().horizontalAdvance(box.currentText()) <= field.width();
}

// The closed comparison list shows the chosen line whole, as far as the bar has room for it.
TEST(KeywordView, TheStyleBarShowsTheChosenComparisonWhole) {
    KeyboardDesk desk;
    CKwEdStyleBar bar(desk.doc, desk.view);
    bar.show();
    const QComboBox* comparisons = ListNamed(bar, "Comparison data");
    ASSERT_TRUE(comparisons);
    const auto shownWhole = [&] { return ShowsItsLineWhole(*comparisons); };
    for (const char* text : {"Données fiscales de Revenu Québec", "Données de préremplissage de l'ARC",
                             "Revenu Québec tax data"}) {
        // Each round starts wide again, since the one before ended at 700.
        bar.resize(1000, bar.height());
        bar.SetComparisonList({.lines = {{"Aucune comparaison", 0}, {Utf8ToAnsi(text), 18}}, .selected = 1});
        EXPECT_TRUE(shownWhole()) << text;
        EXPECT_LE(comparisons->geometry().right(), bar.width()) << text;

        bar.resize(700, bar.height());
        EXPECT_LE(comparisons->geometry().right(), bar.width()) << text;
        // At this width the line may be cut, but the list must neither leave the bar nor shrink
        // below 199 pixels.
        EXPECT_GE(comparisons->width(), 199) << text;
    }
}

// Every comparison the list offers, in either language, is shown whole once chosen, beside the whole plan
// list, on the bars of windows as wide as those of 1400- and 1600-pixel screens and narrower, even where the
// divider leaves too little room on its right: the lists then move to the left.
TEST(KeywordView, TheStyleBarShowsEveryComparisonWholeInBothLanguages) {
    for (const Language language : {Language::English, Language::French})
        for (const ReturnType type : {ReturnType::T1, ReturnType::T2, ReturnType::T3, ReturnType::T5013}) {
            KeyboardDesk desk({.type = type, .language = language});
            FakeSources sources(desk.doc.kernel().globals());
            desk.view.features.comparison = &sources;
            CKwEdStyleBar bar(desk.doc, desk.view);
            bar.show();
            const QComboBox* plans =
                ListNamed(bar, ToQString(Phrase{"Return or plan", "Déclaration ou plan"}, language));
            const QComboBox* comparisons =
                ListNamed(bar, ToQString(Phrase{"Comparison data", "Données de comparaison"}, language));
            ASSERT_TRUE(plans && comparisons);
            const StyleBarList offered = desk.view.FillComparisonList();
            // Thirteen is the length of the shortest list checked above, that of a T5013 return.
            // The check keeps the loop below from passing on a list that is nearly empty.
            ASSERT_GE(offered.lines.size(), 13U);
            bar.SetPlanList(desk.view.FillPlanList());

            for (const int width : {1160, 920, 780}) {
                bar.resize(width, bar.height());
                // On the bar of 780 a divider at 700 leaves only 80 pixels to its right, which
                // forces the lists to the left.
                bar.LayoutControls(700);
                for (const StyleBarList::Line& line : offered.lines) {
                    // The list holds one line at a time, so its width has to suit that line and
                    // cannot profit from a longer neighbour.
                    bar.SetComparisonList({.lines = {line}, .selected = 0});
                    const std::string where = line.text + " at " + std::to_string(width);
                    EXPECT_TRUE(ShowsItsLineWhole(*comparisons)) << where;
                    EXPECT_LE(comparisons->geometry().right(), bar.width()) << where;
                    EXPECT_LT(plans->geometry().right(), comparisons->geometry().left()) << where;
                    EXPECT_TRUE(ShowsItsLineWhole(*plans)) << where;
                }
            }
        }
}

// A client's name too wide for its line is cut as a field's text is, and one that fits is shown whole.
TEST(KeywordView, TheStyleBarCutsALongNameAsAFieldIs) {
    KeyboardDesk desk;
    CKwEdStyleBar bar(desk.doc, desk.view);
    bar.resize(1000, bar.height());
    bar.show();
    // Looks the label up by the start of its text, because a name that was cut keeps its
    // beginning.
    const auto nameLine = [&](const QString& start) {
        for (const QLabel* line : bar.findChildren<QLabel*>())
            if (line->text().startsWith(start))
                return line;
        // The cast gives both returns the same type, which the lambda needs to deduce its result.
        return static_cast<const QLabel*>(nullptr);
    };
    bar.SetClientText("Whitfield, Priya", "193-456-787");
    ASSERT_TRUE(nameLine("Whitfield"));
    EXPECT_EQ(nameLine("Whitfield")->text(), "Whitfield, Priya");

    const std::string name = "Entreprises de construction et de rénovation domiciliaire Whitfield-Bélanger";
    bar.SetClientText(Utf8ToAnsi(name), "864209135RC0001");
    const QLabel* line = nameLine("Entreprises");
    ASSERT_TRUE(line);
    // The label's text itself is shortened and ends in three dots, and what remains must fit the
    // label's width.
    EXPECT_TRUE(line->text().endsWith("...")) << line->text().toStdString();
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width());
}

// The view tells the bar where its divider stands before the window has its width: the lists go there once
// the bar is wide enough for them.
TEST(KeywordView, TheStyleBarListsMeetAtTheDividerOnceTheBarIsWideEnough) {
    KeyboardDesk desk;
    CKwEdStyleBar bar(desk.doc, desk.view);
    bar.resize(600, bar.height());
    bar.show();
    const QComboBox* plans = ListNamed(bar, "Return or plan");
    ASSERT_TRUE(plans);

    // The divider lies beyond the bar's 600 pixels, so the position has to be remembered and
    // applied at the resize, without a second call.
    bar.LayoutControls(700);
    bar.resize(1200, bar.height());
    EXPECT_EQ(plans->geometry().right(), 700 - 3);

    // Too narrow for the comparison list beside the divider: the lists move left only as far as it needs to
    // stay on the bar, and go to the divider once there is room.
    bar.resize(800, bar.height());
    bar.LayoutControls(650);
    EXPECT_EQ(ListNamed(bar, "Comparison data")->geometry().right(), 800 - 6);
    EXPECT_LT(plans->geometry().right(), 650 - 3);
    // The lists were moved aside, but the position 650 was kept: with room again the plan list
    // ends at 647.
    bar.resize(1200, bar.height());
    EXPECT_EQ(plans->geometry().right(), 650 - 3);
}

// The statements' items show their published names, the longest of which are far wider than a usual code: the
// divider leaves room for the widest whole, and returns without such a list keep theirs.
TEST(KeywordView, AStatementItemShowsTheWidestNameOfItsListWhole) {
    for (const Language language : {Language::English, Language::French}) {
        KeyboardDesk desk({.type = ReturnType::T2, .language = language});
        desk.pat.Fill("26901=1 26903=1{26904=100:1741}");
        desk.Settle();
        const _KwRowData_t row = desk.pat.Row(kw::GifiItem);
        EXPECT_THAT(row.column1, HasSubstr("1741 "));

        const QFontMetrics font(desk.view.rowFont());
        const EnumerationTable& lists = desk.doc.taxReturn().enumerations();
        QString widest;
        // Picks the widest name by its pixels in the row font, since the one with the most letters
        // need not be the widest.
        for (const EnumEntry& entry : lists.entries(236))
            if (const QString text = ToQString(lists.GetEnumEntryText(entry));
                font.horizontalAdvance(text) > font.horizontalAdvance(widest))
                widest = text;
        // Makes sure that the list does contain a very long name, or the width check below would
        // prove little.
        ASSERT_GT(widest.size(), 60);

        for (const bool underTopics : {false, true}) {
            // A copy, so that both layouts can be tried without changing the view's own metrics.
            RowMetrics metrics = desk.view.metrics();
            metrics.underTopics = underTopics;
            const KwFieldCell code = LayoutRow(metrics, row, 0).value;
            EXPECT_TRUE(code.hasButton);
            // The text stands between the margins and the drop-down button.
            EXPECT_GE(code.width() - 4 - (code.height() - 2), font.horizontalAdvance(widest))
                << widest.toStdString() << (underTopics ? " under topics" : "");
        }
    }

    // A painter that is given only fonts, zoom and the upper-case setting knows no statement list.
    // The view of an ordinary return must have its divider at the same place.
    KeyboardDesk individual;
    CTaxFont fonts(*individual.doc.kernel().host().utility, individual.doc.kernel().globals());
    fonts.InitForScreen();
    RowPainter plain;
    plain.SetZoom(fonts, individual.view.zoom(), individual.doc.kernel().globals().keywordsUpper);
    EXPECT_EQ(individual.view.metrics().dividerX, plain.metrics().dividerX);
}

}  // namespace
}  // namespace korvan::test
