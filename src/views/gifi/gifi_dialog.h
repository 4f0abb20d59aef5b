// The dialog in which one financial statement is read, searched and edited. It remembers its place and
// its column widths. The edits are in the tree's table whatever the result: store it only when accepted.
#pragma once

#include "views/gifi/gifi_grid.h"

namespace korvan {

class CGifiDlg final : public Dialog {
public:
    CGifiDlg(const DialogContext& context, const EditorKernel& kernel, StatementTree& tree);

    void accept() override;
    // Asks first when there are changes.
    void reject() override;
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void AddLegend();
    void AddSearch();
    void Find(bool next);
    void RestorePlacement();
    void SavePlacement() const;

    const EditorKernel& kernel_;
    StatementTree& tree_;
    CEnmSuperGrid* grid_;
    QLineEdit* search_ = nullptr;
    QPushButton* find_ = nullptr;
    QPushButton* findNext_ = nullptr;
};

}  // namespace korvan
