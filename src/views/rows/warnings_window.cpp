#include "views/rows/warnings_window.h"

#include <QScreen>
#include <algorithm>

#include "editor/document/ckw_doc.h"
#include "views/rows/warn_dlg.h"

namespace korvan {

WarningsWindow::WarningsWindow(CCkwDoc& doc, Owner owner) : doc_(doc), owner_(std::move(owner)) {}

WarningsWindow::~WarningsWindow() {
    Close();
}

bool WarningsWindow::isOpen() const {
    return !dialog_.isNull();
}

void WarningsWindow::Show(std::vector<FindingLine> lines, WarningsMode mode) {
    const bool opening = !dialog_;
    if (opening)
        Create();
    dialog_->Fill(std::move(lines), mode);
    WidenForLines();
    if (opening)
        PlaceBesideDivider();
    dialog_->show();
    // Once shown, with the frame that the desktop gave it, and again once its layout has made it as large
    // as its buttons need.
    KeepOnScreen();
    Later([this] {
        if (dialog_)
            KeepOnScreen();
    });
    dialog_->raise();
    dialog_->activateWindow();
}

void WarningsWindow::Close() {
    if (CWarnDlg* dialog = std::exchange(dialog_, nullptr)) {
        dialog->disconnect(&owner_.view);
        dialog->hide();
        dialog->deleteLater();
    }
}

void WarningsWindow::Create() {
    QWidget* view = &owner_.view;
    dialog_ = new CWarnDlg(doc_.kernel(), doc_.diagWarnMode, view);

    QObject::connect(dialog_, &CWarnDlg::conditionsChosen, view,
                     [this](DiagWarnMode mode) { doc_.diagWarnMode = mode; });
    QObject::connect(dialog_, &CWarnDlg::findingChosen, view, [this](const ChkDiagnostic& finding) {
        Later([this, finding] { owner_.onFindingChosen(finding); });
    });
    QObject::connect(dialog_, &QDialog::finished, view, [this](int result) {
        const WarningsMode mode = dialog_->mode();
        Close();
        Later([this, result, mode] {
            result == QDialog::Accepted ? owner_.onAccepted(mode) : owner_.onDismissed();
        });
    });
}

QRect WarningsWindow::screenArea() const {
    const QScreen* screen = owner_.view.screen();
    return screen ? screen->availableGeometry() : QRect();
}

// Wide enough for the longest line, as far as the screen has room; it never narrows while it is open.
void WarningsWindow::WidenForLines() {
    if (const int wanted = dialog_->widthForLines(); wanted > dialog_->width())
        dialog_->resize(wanted, dialog_->height());
}

// Over the comparison column, so that the return's own values stay in sight: narrower where that column
// is narrow, as long as the window's lines, texts and buttons still fit.
void WarningsWindow::PlaceBesideDivider() {
    constexpr int kGap = 16;
    const QWidget& view = owner_.view;
    const int left = owner_.dividerX() + kGap;
    const int room = view.width() - left - kGap;
    if (room < dialog_->width() && room >= dialog_->widthForLines())
        dialog_->resize(room, dialog_->height());
    const int x = std::min(left, view.width() - dialog_->width() - kGap);
    dialog_->move(view.mapToGlobal(QPoint(std::max(x, 0), kGap)));
}

// The view may run past the screen's edge; the window, frame and all, does not, and is no larger than it.
void WarningsWindow::KeepOnScreen() {
    const QRect screen = screenArea();
    if (screen.isEmpty())
        return;
    const QSize border = dialog_->frameGeometry().size() - dialog_->size();
    dialog_->resize(dialog_->size().boundedTo(screen.size() - border));
    const QRect frame = dialog_->frameGeometry();
    const int x = std::max(screen.left(), std::min(frame.left(), screen.right() + 1 - frame.width()));
    const int y = std::max(screen.top(), std::min(frame.top(), screen.bottom() + 1 - frame.height()));
    dialog_->move(x, y);
}

void WarningsWindow::Later(std::function<void()> action) const {
    QMetaObject::invokeMethod(&owner_.view, std::move(action), Qt::QueuedConnection);
}

}  // namespace korvan
