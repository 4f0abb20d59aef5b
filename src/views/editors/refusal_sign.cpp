#include "views/editors/refusal_sign.h"

#include <QPainter>
#include <QWidget>

namespace korvan {
namespace {

constexpr int kShownMs = 700;
constexpr QColor kSignColour{0xD0, 0x20, 0x20};
constexpr int kTintAlpha = 60;

}  // namespace

RefusalSign::RefusalSign(QWidget& field) : field_(field) {
    timer_.setSingleShot(true);
    timer_.setInterval(kShownMs);
    QObject::connect(&timer_, &QTimer::timeout, &field_, qOverload<>(&QWidget::update));
}

void RefusalSign::Show() {
    timer_.start();
    field_.update();
}

void RefusalSign::Paint(QPainter& painter) const {
    if (!isShown())
        return;
    QColor tint = kSignColour;
    tint.setAlpha(kTintAlpha);
    painter.fillRect(field_.rect(), tint);
    painter.setPen(QPen(kSignColour, 2));
    painter.drawRect(QRectF(field_.rect()).adjusted(1, 1, -1, -1));
}

}  // namespace korvan
