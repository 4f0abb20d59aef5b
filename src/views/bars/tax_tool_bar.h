// A row of command buttons, with the tax year, the return type and the product's name at its right end for
// as long as there is room. The buttons follow the command table and never take the focus from the field.
#pragma once

#include <QToolBar>

#include "editor/document/commands.h"

namespace korvan {

class EditorKernel;

class CTaxToolBar final : public QToolBar {
public:
    // Both outlive the bar.
    CTaxToolBar(const EditorKernel& kernel, CommandTable& commands, QWidget* parent = nullptr);

    // The action's data is the command's number.
    QAction* AddBitmapButton(Command command, const QIcon& icon, const QString& name);
    // The bar does this by itself a few times a second.
    void UpdateButtons();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int buttonsRightEdge() const;
    void DrawYear(QPainter& painter, const QRect& area, const QFont& font) const;

    const EditorKernel& kernel_;
    CommandTable& commands_;
    int planning_;  // negative for a prior year, positive for a planning year
};

}  // namespace korvan
