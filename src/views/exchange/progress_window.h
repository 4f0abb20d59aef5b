// The window in which an exchange with a government service writes what it does: a log, a bar for the
// whole job, one for its current step, and Stop. It stays open after the job, until the preparer closes it.
#pragma once

#include <QDialog>

#include "platform/batch_progress.h"
#include "platform/types.h"

class QPlainTextEdit;
class QProgressBar;

namespace korvan {

class ProgressWindow final : public QDialog, public CBatchProgressDlg {
public:
    ProgressWindow(QWidget* parent, Language language);

    void PostToLog(std::string_view line) override;
    void CheckForMessages() override;
    bool IsCancelled() const override { return cancelled_; }
    void SetCancelled(bool cancelled) override { cancelled_ = cancelled; }
    void NextBatchTransaction() override;
    void InitAtomicProgressBar(int steps) override;
    void AdvanceAtomicProgressBar() override;

    // What the log says, one line each.
    QString logText() const;

private:
    QPlainTextEdit* log_;
    QProgressBar* job_;
    QProgressBar* step_;
    bool cancelled_ = false;
};

}  // namespace korvan
