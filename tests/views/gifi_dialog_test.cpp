#include <gmock/gmock.h>

#include <QScreen>
#include <QTreeWidget>

#include "gifi/statement_tree.h"
#include "support/editor/preparer.h"
#include "views/gifi/gifi_dialog.h"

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

}  // namespace
}  // namespace korvan::test
