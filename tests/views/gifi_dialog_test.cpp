#include <gmock/gmock.h>

#include <QLabel>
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

}  // namespace
}  // namespace korvan::test
