// The yellow tip beside the active row that says why an entry was refused. It takes no input, and goes when
// the mouse moves.
#pragma once

#include <QLabel>

namespace korvan {

class CMsgTip final : public QLabel {
public:
    enum class Placement { AboveField, OnRow };

    explicit CMsgTip(QWidget* parent);

    void Show(const QString& text, Placement placement);
    void Hide();
    // In the parent's coordinates. The tip follows the field, and stays wholly in sight.
    void SetField(const QRect& cell, int dividerX);

private:
    void Place();
    bool eventFilter(QObject* watched, QEvent* event) override;

    Placement placement_ = Placement::AboveField;
    QRect cell_;
    int dividerX_ = 0;
    QPoint mouse_;
};

}  // namespace korvan
