// The keyword view under the mouse. Its keys go to the KeyHandler.
#include <QContextMenuEvent>
#include <QMenu>
#include <QToolTip>

#include "editor/document/ckw_doc.h"
#include "views/qt_text.h"
#include "views/rows/ckw_view.h"
#include "views/rows/context_menu.h"

namespace korvan {
namespace {

// Counted in average characters, not pixels: with a charWidth of 8 the pointer must stay to the
// right of 320.
constexpr int kLeastDividerColumn = 40;

}  // namespace

// A key that the handler does not use is left unaccepted, so Qt passes it on to the parent widget.
void CCkwView::keyPressEvent(QKeyEvent* event) {
    event->setAccepted(keys_.OnKeyPress(*event));
}

// Takes a point in the viewport and adds the scroll position to look it up among the rows. Partly
// visible rows count, so a click on a row cut off at the edge finds it. The result can lie past
// the last row, so callers check it against GetRowCount() or look for missing row data.
int CCkwView::RowAt(QPoint point) const {
    return RowRangeFromRect(QRect(point + scrollPosition(), QSize(1, 1)), PartialRows::Counted).first;
}

void CCkwView::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // Read before the list is closed, as the answer is needed further down: a click on the active
    // row that closes its list does nothing more, while a click on another row also selects that
    // row.
    const bool closesList = editors_.isCodeListOpen();
    editors_.CloseCodeList();
    if (!doc_.isLoaded())
        return;
    // The right button only selects, so that the context menu acts on the row under the pointer.
    if (event->button() == Qt::RightButton)
        return ClickCell(point, Click::Select);
    if (event->button() != Qt::LeftButton)
        return;

    // The divider is tested before the modifiers, so a press on it starts a drag even with Shift
    // or Ctrl held.
    if (metrics().isOnDivider(LogicalX(point))) {
        draggingDivider_ = true;
    } else if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        ClickCell(point, Click::Select);
        // Below the last row ClickCell selects nothing, and marking would hit the row that was
        // active before. With both modifiers held, Shift decides and a range is marked.
        if (RowAt(point) < GetRowCount())
            actions_.Mark(event->modifiers() & Qt::ShiftModifier ? MarkCommand::Range : MarkCommand::Toggle);
    } else if (!closesList || RowAt(point) != GetActiveRowNo()) {
        ClickCell(point, Click::Single);
    }
}

// Qt sends this in place of the second press, so ClickCell has already run with Click::Single for
// the first one.
void CCkwView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (doc_.isLoaded() && event->button() == Qt::LeftButton && !metrics().isOnDivider(LogicalX(point))) {
        editors_.CloseCodeList();
        ClickCell(point, Click::Double);
    }
}

void CCkwView::ClickCell(QPoint point, Click click) {
    const int row = RowAt(point);
    const std::optional<_KwRowData_t> data = doc_.GetKwRowData(row);
    if (!data)
        return;
    const RowHit hit = CellFromPoint(metrics(), *data, LogicalX(point));
    // Must be read before SelectRowAtColumn, which makes the clicked row the active one.
    const bool wasActive = row == GetActiveRowNo();
    // If the row cannot be selected, the click ends here, so that no action falls on the row that
    // stayed active.
    if (!entry_.SelectRowAtColumn(row, hit == RowHit::SecondValue ? 2 : 1) || click == Click::Select)
        return;

    // A symbol has done its work on the first click of two.
    const bool first = click == Click::Single;
    if (hit == RowHit::Outline || hit == RowHit::Header) {
        if (first)
            actions_.ToggleExpansionHere(ExpansionMode::Toggle);
    } else if (hit == RowHit::Note) {
        if (first && doc_.SaveRowChanges(true))
            entry_.OpenParagraphEditor();
    } else if (hit == RowHit::Attachment) {
        if (first)
            entry_.OpenAttachment();
    } else if (wasActive || !first) {
        // Plain cells open for editing on a double click, or on a single click when the row was
        // already active. A first click on another row only selects it.
        entry_.OnEditField();
    }
}

void CCkwView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (draggingDivider_)
        DragDivider(point);
    // Looked up again after DragDivider, which may just have ended the drag.
    const bool sizing = draggingDivider_ || (doc_.isLoaded() && metrics().isOnDivider(LogicalX(point)));
    viewport()->setCursor(sizing ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void CCkwView::DragDivider(QPoint point) {
    // Leaving the viewport or coming too close to the left edge ends the drag, and the divider
    // stays where it last was. Coming back does not resume it; that takes a new press.
    draggingDivider_ =
        viewport()->rect().contains(point) && LogicalX(point) > kLeastDividerColumn * metrics().charWidth;
    if (!draggingDivider_)
        return;
    painter_.MoveDivider(LogicalX(point) - 2);
    AlignStyleBar();
    Relayout();
}

void CCkwView::mouseReleaseEvent(QMouseEvent* /*event*/) {
    draggingDivider_ = false;
}

void CCkwView::contextMenuEvent(QContextMenuEvent* event) {
    if (!doc_.isLoaded())
        return;
    // The menu key gives no useful pointer position, so the menu then opens at the lower left
    // corner of the field.
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    MakeContextMenu(doc_.commands(), doc_.kernel().globals().language, *this)
        ->popup(byMouse ? event->globalPos() : viewport()->mapToGlobal(fieldRect_.bottomLeft()));
}

bool CCkwView::viewportEvent(QEvent* event) {
    // Posted when the entry line is shown or hidden. The viewport has no layout, and the scroll area would
    // lay out and repaint its scroll bars for it.
    if (event->type() == QEvent::LayoutRequest)
        return true;
    if (event->type() != QEvent::ToolTip)
        return CRowView::viewportEvent(event);
    ShowKeywordTooltip(*static_cast<QHelpEvent*>(event));
    return true;
}

void CCkwView::ShowKeywordTooltip(const QHelpEvent& event) {
    const int row = RowAt(event.pos());
    // Tips appear only over the name zone; elsewhere data stays empty and a tip still showing is
    // hidden.
    const bool onName = doc_.isLoaded() && ZoneFromPoint(metrics(), LogicalX(event.pos())) == RowHit::Name;
    const std::optional<_KwRowData_t> data = onName ? doc_.GetKwRowData(row) : std::nullopt;
    const std::string text = data ? DescribeKeyword(doc_, *data) : "";
    // A description equal to the name would only repeat what the row shows. The row's rectangle
    // makes Qt hide the tip once the pointer leaves the row.
    if (!data || text == data->name)
        QToolTip::hideText();
    else
        QToolTip::showText(event.globalPos(), PlainTip(ToQString(text)), viewport(), GetRowRect(row));
}

}  // namespace korvan
