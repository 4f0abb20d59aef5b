// The warnings window: a modeless list of what the data checks found, from which the preparer goes to a
// finding's keyword, or lets the save or the leave that opened it go on.
#pragma once

#include <QDialog>
#include <vector>

#include "views/rows/return_review.h"

class QListWidget;
class QPushButton;

namespace korvan {

enum class DiagWarnMode : int;
struct Phrase;

class CWarnDlg final : public QDialog {
    Q_OBJECT

public:
    CWarnDlg(const EditorKernel& kernel, DiagWarnMode conditions, QWidget* parent);

    void Fill(std::vector<FindingLine> lines, WarningsMode mode);
    WarningsMode mode() const { return mode_; }

signals:
    void findingChosen(const korvan::ChkDiagnostic& finding);
    void conditionsChosen(korvan::DiagWarnMode conditions);

private:
    QString Label(const Phrase& phrase) const;
    QWidget* MakeConditions(DiagWarnMode conditions);
    QWidget* MakeButtons();
    void GoToSelected();

    const EditorKernel& kernel_;
    std::vector<FindingLine> lines_;
    WarningsMode mode_ = WarningsMode::NoOk;
    QListWidget* list_;
    QPushButton* goTo_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace korvan
