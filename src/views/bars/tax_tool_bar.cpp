/*
 * Ties toolbar buttons to a command table and paints labels in the space they leave. Each button
 * added here carries its command's number as action data, so one pass over the actions can refresh
 * them all; that pass runs after a click and on a timer. Painting measures the texts first, then
 * lays out those that fit from the right edge leftwards. The sign of planning_, worked out once in
 * the constructor, steers both the measuring and the drawing of the year.
 */
#include "views/bars/tax_tool_bar.h"

#include <QtWidgets>

#include "kernel/setup/editor_kernel.h"
#include "platform/utility.h"
#include "views/qt_text.h"
#include "views/rows/editor_colours.h"

namespace korvan {
namespace {

constexpr int kBarHeight = 36;
constexpr int kGap = 10;
constexpr int kCaptionTop = 25;
constexpr int kPriorYearString = 682;
constexpr int kPlanningYearString = 683;
constexpr std::chrono::milliseconds kUpdateInterval{200};

// High contrast is tested first, so that the user's own text colour wins over the colours of the
// return types.
QColor ColourOf(ReturnType type) {
    if (IsHighContrastMode())
        return QApplication::palette().windowText().color();
    if (IsBusiness(type))
        return {0x00, 0x99, 0x66};
    return type == ReturnType::T1 ? QColor(0x99, 0x00, 0x00) : QColor(0x00, 0x66, 0x99);
}

QFont BoldFont(int pixels) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

int WidthOf(const QString& text, const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(text);
}

}  // namespace

CTaxToolBar::CTaxToolBar(const EditorKernel& kernel, CommandTable& commands, QWidget* parent)
    : QToolBar(parent),
      kernel_(kernel),
      commands_(commands),
      planning_(kernel.host().utility->GetPriorCurrentPlanning(kernel.globals().returnType,
                                                               kernel.globals().taxYear)) {
    setIconSize({24, 24});
    setFixedHeight(kBarHeight);
    layout()->setContentsMargins(3, 1, 3, 1);
    startTimer(kUpdateInterval);
}

QAction* CTaxToolBar::AddBitmapButton(Command command, const QIcon& icon, const QString& name) {
    QAction* action = addAction(icon, name, this, [this, command] {
        commands_.Run(command);
        UpdateButtons();
    });
    // UpdateButtons() reads this number back from every action that is not a separator, so a
    // button added without it would show the state of command 0.
    action->setData(static_cast<int>(command));
    widgetForAction(action)->setFocusPolicy(Qt::NoFocus);
    widgetForAction(action)->setAccessibleName(name);
    return action;
}

void CTaxToolBar::UpdateButtons() {
    for (QAction* action : actions()) {
        if (action->isSeparator())
            continue;
        const CommandState state = commands_.stateOf(Command{action->data().toInt()});
        action->setEnabled(state.enabled);
        // The action is checkable only while it is checked, so clicking an unchecked button does
        // not flip it. Checkable has to be set before checked, as the check mark counts only on a
        // checkable action.
        action->setCheckable(state.checked);
        action->setChecked(state.checked);
    }
}

// Asking a command for its state may run the checks, which must not happen in the middle of the operation
// that opened a dialog.
void CTaxToolBar::timerEvent(QTimerEvent*) {
    if (isVisible() && !QApplication::activeModalWidget())
        UpdateButtons();
}

int CTaxToolBar::buttonsRightEdge() const {
    // With no buttons, or with the last one hidden for lack of space, the full width is returned.
    // The room in paintEvent() then comes to -20 and nothing is drawn.
    const QWidget* last = actions().isEmpty() ? nullptr : widgetForAction(actions().last());
    return last && last->isVisible() ? last->geometry().right() : width();
}

// As the bar narrows the name goes first, then the return type, and the year last.
void CTaxToolBar::paintEvent(QPaintEvent*) {
    const KernelGlobals& globals = kernel_.globals();
    const QString name =
        globals.customEdition8
            ? ToQString({"Korvan · custom edition", "Korvan · édition spéciale"}, globals.language)
            : "Korvan";
    const QString type = QString("T%1").arg(FormNumber(globals.returnType));
    const QFont nameFont = BoldFont(15);
    const QFont yearFont = BoldFont(planning_ == 0 ? 28 : 23);
    const int nameWidth = WidthOf(name, nameFont);
    const int typeWidth = WidthOf(type, nameFont) + kGap;
    // A year with a caption gets 10 pixels more on either side, which also widens the band under
    // it.
    const int yearWidth =
        WidthOf(QString::number(globals.taxYear), yearFont) + (planning_ == 0 ? 0 : 2 * kGap);
    const int room = width() - buttonsRightEdge() - 2 * kGap;

    int right = width();
    // Takes the next area from the right and leaves a gap beyond it, so the order of the calls is
    // the order from right to left. With widths of 55, 35 and 60 in a bar of 800, the name starts
    // at 735, the type at 690 and the year at 620.
    const auto take = [&](int needed) {
        right -= needed + kGap;
        return QRect(right, 0, needed, kBarHeight);
    };
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(nameFont);
    // Each test includes the items still to come, so a wide item never takes the place of the
    // year. With those same widths the name needs a room above 170, the type above 105 and the
    // year above 60.
    if (yearWidth + typeWidth + nameWidth + 2 * kGap < room)
        painter.drawText(take(nameWidth), Qt::AlignCenter, name);
    if (yearWidth + typeWidth + kGap < room) {
        const QRect badge = take(typeWidth).adjusted(0, 7, 0, -7);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ColourOf(globals.returnType));
        painter.drawRoundedRect(badge, 4, 4);
        painter.setPen(palette().window().color());
        painter.drawText(badge, Qt::AlignCenter, type);
    }
    if (yearWidth < room)
        DrawYear(painter, take(yearWidth), yearFont);
}

void CTaxToolBar::DrawYear(QPainter& painter, const QRect& area, const QFont& font) const {
    const QColor colour = ColourOf(kernel_.globals().returnType);
    // The band is the lowest 11 of the bar's 36 pixels. When there is a caption, the year is
    // centred in the 25 above it.
    const QRect band = area.adjusted(0, kCaptionTop, 0, 0);
    painter.setPen(colour);
    painter.setFont(font);
    painter.drawText(area.adjusted(0, 0, 0, planning_ == 0 ? 0 : -band.height()), Qt::AlignCenter,
                     QString::number(kernel_.globals().taxYear));
    if (planning_ == 0)
        return;

    painter.fillRect(band, colour);
    painter.setPen(palette().window().color());
    painter.setFont(BoldFont(8));
    painter.drawText(
        band, Qt::AlignCenter,
        ToQString(kernel_.messenger().LoadString(planning_ < 0 ? kPriorYearString : kPlanningYearString)));
}

}  // namespace korvan
