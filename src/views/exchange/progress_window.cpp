#include "views/exchange/progress_window.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHideEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "views/qt_text.h"

namespace korvan {
namespace {

constexpr int kLogColumns = 80;
constexpr int kLogLines = 16;

}  // namespace

ProgressWindow::ProgressWindow(QWidget* parent, Language language)
    : QDialog(parent),
      log_(new QPlainTextEdit),
      job_(new QProgressBar),
      step_(new QProgressBar),
      status_{new QLabel, new QLabel, new QLabel} {
    setWindowTitle(ToQString({"CRA web services", "Services Web de l'ARC"}, language));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    log_->setReadOnly(true);
    log_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    log_->setAccessibleName(ToQString({"Progress log", "Journal de progression"}, language));
    const QFontMetrics metrics = log_->fontMetrics();
    log_->setMinimumSize(kLogColumns * metrics.averageCharWidth(), kLogLines * metrics.lineSpacing());
    layout->addWidget(log_, 1);
    for (QLabel* line : status_) {
        line->setTextFormat(Qt::PlainText);  // the services' own words
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->hide();
        layout->addWidget(line);
    }
    for (QProgressBar* bar : {job_, step_}) {
        bar->setRange(0, 1);
        bar->setValue(0);
        bar->setTextVisible(false);
        layout->addWidget(bar);
    }
    auto* buttons = new QDialogButtonBox;
    stop_ = buttons->addButton(ToQString({"&Stop", "&Arrêter"}, language), QDialogButtonBox::ActionRole);
    QPushButton* stop = stop_;
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setText(ToQString({"Close", "Fermer"}, language));
    stop->setAutoDefault(false);
    close->setDefault(true);
    connect(stop, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    layout->addWidget(buttons);
}

void ProgressWindow::PostToLog(std::string_view line) {
    log_->appendPlainText(ToQString(line));
}

void ProgressWindow::CheckForMessages() {
    QApplication::processEvents();
}

void ProgressWindow::NextBatchTransaction() {
    if (job_->value() + 1 > job_->maximum())
        job_->setMaximum(job_->value() + 1);
    job_->setValue(job_->value() + 1);
}

void ProgressWindow::InitAtomicProgressBar(int steps) {
    step_->setRange(0, std::max(steps, 1));
    step_->setValue(0);
}

void ProgressWindow::AdvanceAtomicProgressBar() {
    step_->setValue(std::min(step_->value() + 1, step_->maximum()));
}

void ProgressWindow::SetJobRunning(bool running) {
    stop_->setEnabled(running);
}

void ProgressWindow::Reset(int) {
    SetJobRunning(true);
    log_->clear();
    for (QProgressBar* bar : {job_, step_}) {
        bar->setRange(0, 1);
        bar->setValue(0);
    }
    ClearStatusLines();
    cancelled_ = false;
}

void ProgressWindow::Init(std::string_view title, int count) {
    setWindowTitle(ToQString(title));
    job_->setRange(0, std::max(count, 1));
    job_->setValue(0);
}

void ProgressWindow::FillAtomicProgressBar() {
    step_->setValue(step_->maximum());
}

void ProgressWindow::ClearStatusLines() {
    for (QLabel* line : status_) {
        line->clear();
        line->hide();
    }
}

void ProgressWindow::TransactionStatusMessage(std::string_view text, int line) {
    if (line < 1 || line > static_cast<int>(status_.size()))
        return;
    QLabel* label = status_[static_cast<std::size_t>(line - 1)];
    label->setText(ToQString(text));
    label->setVisible(!text.empty());
}

QString ProgressWindow::statusText(int line) const {
    return line >= 1 && line <= static_cast<int>(status_.size())
               ? status_[static_cast<std::size_t>(line - 1)]->text()
               : QString();
}

void ProgressWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (whenClosed && !event->spontaneous())
        whenClosed();
}

QString ProgressWindow::logText() const {
    return log_->toPlainText();
}

}  // namespace korvan
