// A field that has just refused a character shows it, over what it holds, until the next key is pressed
// there: a beep is not heard on every desk, and a character dropped unseen leaves another number standing.
// An editor that moves between fields ends the sign when it leaves one, so that no other field wears it.
#pragma once

class QKeyEvent;
class QPainter;
class QWidget;

namespace korvan {

class RefusalSign {
public:
    explicit RefusalSign(QWidget& field) : field_(field) {}

    void Show();
    void End();
    // A modifier alone is part of the key that follows it.
    void EndOnKey(const QKeyEvent& event);
    bool isShown() const { return shown_; }
    // After the field's own painting.
    void Paint(QPainter& painter) const;

private:
    QWidget& field_;
    bool shown_ = false;
};

}  // namespace korvan
