// The small window that a start of the window shows while it waits for another workstation's change.
#pragma once

#include <QWidget>

#include "host/office.h"

class QLabel;

namespace korvan {

class StartWaitWindow final : public QWidget, public StartWaitNotice {
public:
    StartWaitWindow();

    // Each keeps the window painted without handing the preparer's keys to anything meanwhile.
    void Show(const std::string& text) override;
    void Hide() override;

    QString text() const;

private:
    QLabel* label_;
};

}  // namespace korvan
