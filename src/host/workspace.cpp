/*
 * Paints the MDI area's background a little darker than the window colour, with the hint centred
 * on it.
 */
#include "host/workspace.h"

#include <QPainter>

namespace korvan {

void Workspace::SetHint(const QString& hint) {
    hint_ = hint;
    // The hint is drawn on the viewport, so that is what needs repainting.
    viewport()->update();
}

void Workspace::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().window().color().darker(106));
    painter.setPen(palette().placeholderText().color());
    painter.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap, hint_);
}

}  // namespace korvan
