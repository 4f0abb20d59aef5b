// A financial statement as a tree whose amounts are typed in place, from the keyboard alone if one likes.
#pragma once

#include <QTreeWidget>

#include "gifi/statement_tree.h"
#include "views/dialogs/dialog.h"

namespace korvan {

class CListEditCtrl;
class EditorKernel;

// The marks of the grid, which the dialog's legend repeats.
inline constexpr QColor kGroupCodeColour{0x00, 0x80, 0x00};
QIcon EnteredTotalIcon();

class CEnmSuperGrid final : public QTreeWidget {
public:
    // The kernel and the tree outlive the grid.
    CEnmSuperGrid(const DialogContext& context, const EditorKernel& kernel, StatementTree& tree);

    // Positions are those of the tree's nodes.
    std::size_t selectedNode() const;
    // Opens the node's whole branch.
    void SelectNode(std::size_t node);
    // Takes what is being typed. False when that was no amount, which the preparer has been told.
    bool FinishEditing();
    // What the names column needs to show every item's name whole, opened or not.
    int NamesWidth() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    void FillGifiTree();
    void ShowAmounts();
    int codeOf(const QTreeWidgetItem* item) const;

    bool OnHeadingKey(const QKeyEvent& event, QTreeWidgetItem& heading);
    bool OnAmountKey(const QKeyEvent& event, int code);
    void MoveSelection(CursorAction action);

    // Without a text the editor offers the cell's amount, selected.
    void EditCell(const std::optional<QString>& text = std::nullopt);
    std::string OfferedText(std::string_view amount) const;
    void PlaceEditor();
    void CloseEditor();
    bool Commit(int code, const std::string& text);
    bool ConfirmZero();

    DialogContext context_;
    const EditorKernel& kernel_;
    StatementTree& tree_;
    std::vector<QTreeWidgetItem*> items_;  // one for each node
    CListEditCtrl* editor_;
    QTreeWidgetItem* edited_ = nullptr;
};

}  // namespace korvan
