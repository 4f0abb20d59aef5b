// A field that has just refused a character shows it for a moment, over what it holds: a beep is not heard
// on every desk, and a character dropped unseen leaves another number standing.
#pragma once

#include <QTimer>

class QPainter;
class QWidget;

namespace korvan {

class RefusalSign {
public:
    explicit RefusalSign(QWidget& field);

    void Show();
    bool isShown() const { return timer_.isActive(); }
    // After the field's own painting.
    void Paint(QPainter& painter) const;

private:
    QWidget& field_;
    QTimer timer_;
};

}  // namespace korvan
