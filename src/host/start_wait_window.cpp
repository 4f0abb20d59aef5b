/*
 * Shows a small notice and paints it at once by running the event loop itself, since the caller
 * may be busy waiting.
 */
#include "host/start_wait_window.h"

#include <QtWidgets>

#include "views/qt_text.h"

namespace korvan {
namespace {

void Paint() {
    // Key presses and clicks stay queued for a later round of the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

StartWaitWindow::StartWaitWindow() : label_(new QLabel(this)) {
    setWindowTitle("Korvan");
    label_->setTextFormat(Qt::PlainText);  // it names another workstation, as its lock file says
    label_->setMargin(16);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label_);
}

void StartWaitWindow::Show(const std::string& text) {
    if (const QString shown = ToQString(text); shown != label_->text())
        label_->setText(shown);
    // Only a hidden window is sized and centred, so one that the user moved stays there. The size
    // comes first because the centring uses it.
    if (!isVisible()) {
        adjustSize();
        move(screen()->availableGeometry().center() - rect().center());
        show();
        raise();
    }
    Paint();
}

void StartWaitWindow::Hide() {
    hide();
    Paint();
}

QString StartWaitWindow::text() const {
    return label_->text();
}

}  // namespace korvan
