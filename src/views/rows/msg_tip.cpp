/*
 * Shows a short text over its parent near the current field and hides it on the next mouse
 * movement or click. SetField supplies the geometry and Show the text and placement; both lead to
 * Place, which computes the final rectangle. While shown, the tip filters the events of the whole
 * application, so Hide must be used rather than a bare hide(), or the filter would stay installed.
 */
#include "views/rows/msg_tip.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QMouseEvent>
#include <algorithm>

namespace korvan {

CMsgTip::CMsgTip(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Plain text keeps Qt from reading markup into characters such as "<" in a message.
    setTextFormat(Qt::PlainText);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(4);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::yellow);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    hide();
}

void CMsgTip::Show(const QString& text, Placement placement) {
    setText(text);
    placement_ = placement;
    mouse_ = QCursor::pos();
    Place();
    raise();
    show();
    // Qt moves a filter that is already installed instead of adding a second, so Show may be
    // called repeatedly.
    QCoreApplication::instance()->installEventFilter(this);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void CMsgTip::Hide() {
    QCoreApplication::instance()->removeEventFilter(this);
    hide();
}

void CMsgTip::SetField(const QRect& cell, int dividerX) {
    cell_ = cell;
    dividerX_ = dividerX;
    if (!isHidden())
        Place();
}

void CMsgTip::Place() {
    const QSize room = parentWidget()->size();
    // The natural width is measured without wrapping first; only a text wider than the parent is
    // wrapped to the parent's width.
    setWordWrap(false);
    QSize size = sizeHint();
    if (size.width() > room.width()) {
        setWordWrap(true);
        size = {room.width(), heightForWidth(room.width())};
    }

    QPoint corner(dividerX_ - size.width(), cell_.bottom() - size.height());
    if (placement_ == Placement::AboveField) {
        // With the cell's top at 20 and a tip 30 high this is -13, so the tip goes below the cell
        // instead. Either way three pixels stay free between them.
        const int above = cell_.top() - size.height() - 3;
        corner = {std::min(cell_.center().x() - size.width() / 2, corner.x()),
                  above >= 0 ? above : cell_.bottom() + 4};
    }
    // The lower bound of 0 is applied last, so a tip too large for the parent still shows its
    // beginning.
    setGeometry({QPoint(std::max(0, std::min(corner.x(), room.width() - size.width())),
                        std::max(0, std::min(corner.y(), room.height() - size.height()))),
                 size});
}

bool CMsgTip::eventFilter(QObject* /*watched*/, QEvent* event) {
    // A move event at the position noted by Show is no movement and leaves the tip up.
    const bool moved = event->type() == QEvent::MouseMove &&
                       static_cast<QMouseEvent*>(event)->globalPosition().toPoint() != mouse_;
    if (moved || event->type() == QEvent::MouseButtonPress)
        Hide();
    // The event is passed on, so the click that hides the tip still reaches its target.
    return false;
}

}  // namespace korvan
