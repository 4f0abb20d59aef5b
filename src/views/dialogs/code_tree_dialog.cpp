/*
 * A dialog that shows a tree of codes and returns the text and number of the one chosen, or
 * nothing if it is cancelled. A node whose code is 0 is a heading, which can be opened but not
 * chosen. Filling the tree also lists the nodes that have a code in display order, and the search
 * walks that list rather than the tree.
 */
#include <QtWidgets>

#include "kernel/text/folding.h"
#include "kernel/text/strings.h"
#include "views/dialogs/dialog.h"
#include "views/dialogs/view_windows.h"

namespace korvan {
namespace {

int CodeOf(const QTreeWidgetItem& item) {
    return item.data(0, Qt::UserRole).toInt();
}

// Both the search text and the node texts go through this, so they are compared in the same form.
std::string Folded(const QString& text) {
    return FoldUpper(ToEditorText(text));
}

class CDlgHugeEnum final : public Dialog {
public:
    CDlgHugeEnum(const DialogContext& context, const CodeTree& codes)
        : Dialog(context, {"Choose a code", "Choisir un code"}),
          tree_(AddPane({"&Codes:", "&Codes :"}, new QTreeWidget)) {
        tree_->setHeaderHidden(true);
        tree_->setUniformRowHeights(true);
        // A double click already reaches accept(), which opens or closes a heading. If the tree
        // did so too, the heading would toggle twice and end as it began.
        tree_->setExpandsOnDoubleClick(false);
        AddNodes(*tree_->invisibleRootItem(), codes);
        connect(tree_, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
        AddSearchRow();
        AddOkCancel();
        AddHelp(380);
        resize(680, 520);
    }

    std::optional<EditorText> Ask() {
        if (Run() != Accepted)
            return std::nullopt;
        // The current item is not null here, because accept() closes the dialog only on an item
        // with a code.
        return EditorText{ToEditorText(tree_->currentItem()->text(0)), CodeOf(*tree_->currentItem())};
    }

    // A heading opens or closes instead.
    void accept() override {
        QTreeWidgetItem* item = tree_->currentItem();
        if (item && CodeOf(*item) != 0)
            Dialog::accept();
        else if (item)
            item->setExpanded(!item->isExpanded());
    }

protected:
    // Enter in the search field searches; it does not choose whatever happens to be selected.
    void keyPressEvent(QKeyEvent* event) override {
        if (focusWidget() == search_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
            FindFrom(0);
        else
            Dialog::keyPressEvent(event);
    }

    void showEvent(QShowEvent* event) override {
        Dialog::showEvent(event);
        // The selection was made while the tree was being filled, before it had its final size, so
        // centring waits until the dialog is shown.
        tree_->scrollTo(tree_->currentIndex(), QAbstractItemView::PositionAtCenter);
    }

private:
    void AddNodes(QTreeWidgetItem& parent, const CodeTree& nodes) {
        for (const CodeNode& node : nodes) {
            auto* item = new QTreeWidgetItem(&parent, {ToQString(node.text)});
            item->setData(0, Qt::UserRole, node.code);
            // Added before its children are visited, which keeps the list in top to bottom order.
            // A node with both a code and children can be found and chosen as well.
            if (node.code != 0)
                leaves_.push_back(item);
            AddNodes(*item, node.children);
            item->setExpanded(node.expanded);
            if (node.selected)
                tree_->setCurrentItem(item);
        }
    }

    void AddSearchRow() {
        auto* label = new QLabel(Text({"&Search for:", "&Texte :"}));
        search_ = new QLineEdit;
        search_->setAccessibleName(AccessibleName(label->text()));
        QPushButton* find = MakeButton({"&Find", "&Rechercher"});
        findNext_ = MakeButton({"Find &next", "&Suivant"});
        // lastFound_ means nothing until a search succeeds, so the button stays off until then.
        findNext_->setEnabled(false);
        auto* row = new QHBoxLayout;
        body().addLayout(row);
        for (QWidget* widget : std::initializer_list<QWidget*>{label, search_, find, findNext_})
            row->addWidget(widget);
        label->setBuddy(search_);
        connect(find, &QPushButton::clicked, this, [this] { FindFrom(0); });
        connect(findNext_, &QPushButton::clicked, this, [this] { FindFrom(lastFound_ + 1); });
    }

    // Searches from the given position to the end without wrapping round. With matches at 2 and 5,
    // Find stops at 2, Find next starts at 3 and stops at 5, and the next try starts at 6, finds
    // nothing and turns the button off. An empty search text counts as not found, and a failed
    // search leaves the selection alone.
    void FindFrom(std::size_t leaf) {
        const std::string wanted = Folded(search_->text());
        while (leaf < leaves_.size() && !Contains(Folded(leaves_[leaf]->text(0)), wanted))
            ++leaf;
        const bool found = !wanted.empty() && leaf < leaves_.size();
        if (found) {
            lastFound_ = leaf;
            tree_->setCurrentItem(leaves_[leaf]);
            // Scrolling to the item also opens any closed headings above it.
            tree_->scrollToItem(leaves_[leaf]);
        }
        // The focus has to leave Find next before the button is disabled, or Qt would pass it to
        // another widget. After a failed search from the text field it stays there, ready for
        // another try.
        if (found || findNext_->hasFocus())
            tree_->setFocus();
        findNext_->setEnabled(found);
    }

    QTreeWidget* tree_;
    QLineEdit* search_ = nullptr;
    QPushButton* findNext_ = nullptr;
    std::vector<QTreeWidgetItem*> leaves_;  // from top to bottom
    std::size_t lastFound_ = 0;
};

}  // namespace

std::optional<EditorText> ViewWindows::ChooseCode(const CodeTree& tree) {
    return CDlgHugeEnum(context_, tree).Ask();
}

}  // namespace korvan
