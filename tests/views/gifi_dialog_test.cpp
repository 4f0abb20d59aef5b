#include <gmock/gmock.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "gifi/statement_keywords.h"
#include "gifi/statement_tree.h"
#include "support/editor/preparer.h"
#include "views/gifi/gifi_dialog.h"
#include "views/gifi/gifi_grid.h"

namespace korvan::test {
namespace {

// The items carry their published names, some seventy characters long under four levels of headings: the
// dialog opens wide enough to show each of them whole, in both languages.
TEST(GifiDialog, OpensWideEnoughForTheLongestName) {
    for (const Language language : {Language::English, Language::French}) {
        Preparer pat({.type = ReturnType::T2, .language = language});
        pat.NewClient("Rivard");
        for (const auto& [schedule, kind] : {std::pair(100, 1), std::pair(125, 3)}) {
            GifiTable table;
            StatementTree tree(pat.doc.taxReturn(), table, schedule, kind);
            CGifiDlg dialog({.language = language}, pat.doc.kernel(), tree);
            auto* grid = dialog.findChild<QTreeWidget*>();
            ASSERT_TRUE(grid);
            dialog.show();
            grid->expandAll();

            // The view's own measure of the column, indentation and fonts included.
            const QAbstractItemView& view = *grid;
            EXPECT_GE(grid->columnWidth(0), view.sizeHintForColumn(0)) << schedule;
            EXPECT_GE(grid->viewport()->width(), grid->columnWidth(0) + grid->columnWidth(1)) << schedule;
            EXPECT_LE(dialog.frameGeometry().width(), dialog.screen()->availableGeometry().width());
        }
    }
}

// A refused amount is told, and the cell keeps the amount it held; a good one still replaces it.
TEST(GifiDialog, ARefusedAmountIsToldAndKeepsTheCell) {
    Preparer pat({.type = ReturnType::T2});
    pat.NewClient("Rivard");
    struct Case {
        std::string typed;
        std::string message;  // empty when the amount is taken
        std::string stored;
        std::string shown;
    };
    const Case cases[] = {
        {"12,5", "The amount holds a character that is not allowed.", "500", "500"},
        {"1,23", "The amount holds a character that is not allowed.", "500", "500"},
        {"1/0", "Division by zero is not possible.", "500", "500"},
        {"1.2.3", "A number has two decimal points.", "500", "500"},
        {"1,250", "", "1250", "1,250"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        GifiTable table;
        table.SetItem({.key = {100, 1000}, .cents = 500'00});
        StatementTree tree(pat.doc.taxReturn(), table, 100, statement::BalanceSheet);
        CGifiDlg dialog({}, pat.doc.kernel(), tree);
        auto* grid = dialog.findChild<CEnmSuperGrid*>();
        ASSERT_TRUE(grid);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        const std::size_t cash = tree.Find("Cash and deposits").value();
        grid->SelectNode(cash);
        grid->setFocus();

        // The message box that the Enter opens is read and closed.
        std::string told;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&told, &dialog] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box && box != &dialog) {
                told = box->accessibleDescription().toStdString();
                box->reject();
            }
        });
        watch.start(10);
        for (const char key : test.typed)
            QTest::keyClick(QApplication::focusWidget(), key);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(told, test.message);
        EXPECT_EQ(tree.amountText(1000), test.stored);
        grid->SelectNode(cash);
        EXPECT_EQ(grid->currentItem()->text(1).toStdString(), test.shown);
    }
}

// Tab leaves the search for the grid as soon as no search button waits, so that an amount typed next goes
// into the found item and not into a button that Enter would then press.
TEST(GifiDialog, TabFromTheSearchGoesOnToTheGrid) {
    Preparer pat({.type = ReturnType::T2});
    pat.NewClient("Rivard");
    GifiTable table;
    StatementTree tree(pat.doc.taxReturn(), table, 100, statement::BalanceSheet);
    CGifiDlg dialog({}, pat.doc.kernel(), tree);
    auto* grid = dialog.findChild<CEnmSuperGrid*>();
    auto* search = dialog.findChild<QLineEdit*>();
    ASSERT_TRUE(grid && search);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto tab = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    const auto button = [&](const char* text) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text().remove('&') == text)
                return static_cast<QWidget*>(button);
        return static_cast<QWidget*>(nullptr);
    };

    search->setFocus();
    QTest::keyClicks(search, "cash");
    EXPECT_EQ(tab(), button("Find"));
    EXPECT_EQ(tab(), grid);  // on Find while Find next is disabled

    search->setFocus();
    QTest::keyClick(search, Qt::Key_Return);  // Find
    QTest::keyClick(search, Qt::Key_Return);  // Find next
    ASSERT_EQ(QApplication::focusWidget(), search);
    EXPECT_EQ(tab(), button("Find Next"));
    // Enter presses the search button that has the focus, not OK.
    const std::size_t found = grid->selectedNode();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_GT(grid->selectedNode(), found);
    EXPECT_EQ(tab(), button("Find Next"));
    EXPECT_EQ(tab(), grid);

    search->clear();  // from the search field, with neither button enabled
    search->setFocus();
    EXPECT_EQ(tab(), grid);

    // An amount typed there goes into the grid's item, and Enter does not close the dialog.
    grid->SelectNode(tree.Find("Cash and deposits").value());
    for (const char key : std::string("250\n"))
        QTest::keyClick(QApplication::focusWidget(), key == '\n' ? Qt::Key_Return : Qt::Key(key));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(tree.amountText(1000), "250");
}

// The place the dialog was left in may lie partly off a smaller screen: it opens wholly on this one.
TEST(GifiDialog, OpensWhollyOnTheScreenWhereverItWasLeft) {
    Preparer pat({.type = ReturnType::T2});
    pat.NewClient("Rivard");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QRect& left :
         {QRect(screen.right() - 300, screen.bottom() - 200, 640, 480),
          QRect(100, screen.top() - 150, 640, 480), QRect(40, 40, 900, screen.height() + 300)}) {
        SCOPED_TRACE(left.y());
        const auto store = [&](std::string_view key, int value) {
            pat.doc.kernel().host().application->WriteProfileInt(kEditorSection, key, value);
        };
        store("gifi_dlg_Max", 0);
        store("gifi_dlg_x1", left.left());
        store("gifi_dlg_y1", left.top());
        store("gifi_dlg_x2", left.right());
        store("gifi_dlg_y2", left.bottom());
        GifiTable table;
        StatementTree tree(pat.doc.taxReturn(), table, 100, statement::BalanceSheet);
        CGifiDlg dialog({}, pat.doc.kernel(), tree);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(screen.contains(dialog.frameGeometry()))
            << dialog.frameGeometry().x() << ',' << dialog.frameGeometry().y() << ' '
            << dialog.frameGeometry().width() << 'x' << dialog.frameGeometry().height();
        dialog.reject();
    }
}

}  // namespace
}  // namespace korvan::test
