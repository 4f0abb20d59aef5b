// The warnings window: a modeless list of what the data checks found, from which the preparer goes to a
// finding's keyword, or lets the save or the leave that opened it go on.
#pragma once

#include <vector>

#include "views/dialogs/dialog.h"
#include "views/rows/return_review.h"

class QLabel;
class QListWidget;

namespace korvan {

enum class DiagWarnMode : int;

class CWarnDlg final : public Dialog {
    Q_OBJECT

public:
    CWarnDlg(const EditorKernel& kernel, DiagWarnMode conditions, QWidget* parent);

    void Fill(std::vector<FindingLine> lines, WarningsMode mode);
    WarningsMode mode() const { return mode_; }
    // How wide the window must be to show its longest line whole.
    int widthForLines() const;

signals:
    void findingChosen(const korvan::ChkDiagnostic& finding);
    void conditionsChosen(korvan::DiagWarnMode conditions);

private:
    QWidget* MakeConditions(DiagWarnMode conditions);
    void GoToSelected();

    const EditorKernel& kernel_;
    std::vector<FindingLine> lines_;
    WarningsMode mode_ = WarningsMode::NoOk;
    QLabel* heading_ = nullptr;
    QString findingsHeading_;
    QListWidget* list_;
    QPushButton* goTo_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace korvan
