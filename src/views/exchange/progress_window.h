// The window in which an exchange with a government service or a batch job writes what it does: a log, a
// bar for the whole job, one for its current step, three status lines, and Stop. It stays open after the
// job, until the preparer closes it.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "platform/batch_progress.h"
#include "platform/types.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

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
    void Reset(int mode) override;
    void Init(std::string_view title, int count) override;
    void FillAtomicProgressBar() override;
    void ClearStatusLines() override;
    void TransactionStatusMessage(std::string_view text, int line) override;

    // What the log says, one line each.
    QString logText() const;
    QString statusText(int line) const;
    // Stop can be pressed only while a job runs; Reset starts one.
    void SetJobRunning(bool running);

    // Called when the preparer has closed the window, so that the focus can go back to where work goes on.
    std::function<void()> whenClosed;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QPlainTextEdit* log_;
    QProgressBar* job_;
    QProgressBar* step_;
    std::array<QLabel*, 3> status_;
    QPushButton* stop_;
    bool cancelled_ = false;
};

}  // namespace korvan
