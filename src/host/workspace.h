// The MDI area, which says what to do while the editor does not cover it.
#pragma once

#include <QMdiArea>

namespace korvan {

class Workspace final : public QMdiArea {
public:
    void SetHint(const QString& hint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString hint_;
};

}  // namespace korvan
