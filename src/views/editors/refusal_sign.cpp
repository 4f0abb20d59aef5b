/*
 * Keeps one flag and repaints the field when it changes; Paint then lays a translucent red tint
 * and a solid border over the field.
 */
#include "views/editors/refusal_sign.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWidget>
#include <utility>

namespace korvan {
namespace {

constexpr QColor kSignColour{0xD0, 0x20, 0x20};
constexpr int kTintAlpha = 60;

}  // namespace

void RefusalSign::Show() {
    shown_ = true;
    field_.update();
}

void RefusalSign::End() {
    // Keys reach this through EndOnKey with or without a sign, so only a real change repaints.
    if (std::exchange(shown_, false))
        field_.update();
}

void RefusalSign::EndOnKey(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta: return;
    default: End();
    }
}

void RefusalSign::Paint(QPainter& painter) const {
    if (!isShown())
        return;
    QColor tint = kSignColour;
    tint.setAlpha(kTintAlpha);
    painter.fillRect(field_.rect(), tint);
    painter.setPen(QPen(kSignColour, 2));
    // The pen is 2 wide and centred on its path, so the inset of 1 keeps the border inside the
    // field.
    painter.drawRect(QRectF(field_.rect()).adjusted(1, 1, -1, -1));
}

}  // namespace korvan
