#include "views/editors/roam_enum_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "editor/entry/choice_list.h"
#include "views/editors/editor_listener.h"
#include "views/qt_text.h"
#include "views/rows/editor_colours.h"

namespace korvan {
namespace {

constexpr int kAvailableRole = Qt::UserRole;
constexpr std::size_t kLinesThatCanBeDisabled = 127;
constexpr int kLeastLinesShown = 12;
constexpr int kIndent = 5;
// In characters.
constexpr std::size_t kShortestText = 11;
constexpr std::size_t kNarrowestList = 15;
constexpr std::size_t kRoomBesideText = 5;

// A disabled line can be stepped on, so that the arrow keys move evenly, but it is never highlighted.
class ChoiceDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {option.fontMetrics.horizontalAdvance(index.data().toString()) + 2 * kIndent,
                std::max(option.fontMetrics.height() + 4, 16)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool available = index.data(kAvailableRole).toBool();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        if (selected && available)
            painter->fillRect(option.rect, palette.highlight());
        painter->setPen(!available ? palette.color(QPalette::Disabled, QPalette::Text)
                                   : palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        if (selected && !available)
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->drawText(option.rect.adjusted(kIndent, 0, 0, 0), Qt::AlignVCenter, index.data().toString());
    }
};

// Typing "e" finds "Élevé", as names are found whatever their accents and letter case.
QString Folded(const QString& text) {
    QString folded;
    for (const QChar character : text.normalized(QString::NormalizationForm_D))
        if (character.category() != QChar::Mark_NonSpacing)
            folded += character.toCaseFolded();
    return folded;
}

bool IsTyping(const QKeyEvent& event) {
    const QString text = event.text();
    return text.size() == 1 && text.front().isPrint() && !text.front().isSpace() &&
           !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

QPalette ListPalette() {
    QPalette palette;
    if (IsHighContrastMode())
        return palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::WindowText, QRgb{0x666666});
    palette.setColor(QPalette::Highlight, QRgb{0x316AC5});
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Text, QRgb{0x999999});
    return palette;
}

}  // namespace

CRoamEnumBox::CRoamEnumBox(EditorListener& listener, QWidget* parent)
    : QListWidget(parent), listener_(listener) {
    setItemDelegate(new ChoiceDelegate(this));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    hide();
}

void CRoamEnumBox::Load(const ChoiceList& choices) {
    clear();
    setPalette(ListPalette());
    for (std::size_t line = 0; line < choices.lines.size(); ++line) {
        auto* item = new QListWidgetItem(ToQString(choices.lines[line].text), this);
        item->setData(kAvailableRole, choices.lines[line].available || line >= kLinesThatCanBeDisabled);
    }
    if (choices.selected)
        setCurrentRow(static_cast<int>(*choices.selected));
    chosenRow_.reset();
    typed_.clear();
    typing_.invalidate();
    mouseAtLoad_ = QCursor::pos();
    widest_ = choices.widestText();
}

// The field itself stays in sight on its row, as the closed box of a drop-down list would.
void CRoamEnumBox::PlaceAt(const QRect& cell, int charWidth) {
    const QRect area = parentWidget()->rect();
    const int line = std::max(sizeHintForRow(0), 1);
    const int border = 2 * frameWidth();
    const int textHeight = std::max(fontMetrics().height(), 1);
    const int wanted =
        std::min(count(), std::max((area.height() / textHeight + 4) / 2 - 1, kLeastLinesShown));
    const int below = area.bottom() - cell.bottom();
    const bool dropsDown = wanted * line + border <= below || below >= cell.top();
    const int lines = std::clamp(((dropsDown ? below : cell.top()) - border) / line, 1, std::max(wanted, 1));

    const std::size_t characters = widest_ < kShortestText ? kNarrowestList : widest_ + kRoomBesideText;
    const int width = std::min(static_cast<int>(characters) * charWidth, area.width());
    const int height = lines * line + border;
    setGeometry(std::clamp(cell.left(), 0, area.width() - width),
                dropsDown ? cell.bottom() : cell.top() - height + 1, width, height);
    scrollToItem(currentItem());
}

std::optional<std::string> CRoamEnumBox::choice() const {
    const QListWidgetItem* item = currentItem();
    if (!item || !item->isSelected() || chosenRow_ != currentRow() || !isAvailable(currentRow()))
        return std::nullopt;
    std::string text = ToEditorText(item->text());
    if (const std::size_t marker = text.find('@'); marker != std::string::npos)
        text.erase(marker, 1);
    return text;
}

bool CRoamEnumBox::isAvailable(int row) const {
    const QListWidgetItem* line = item(row);
    return line && line->data(kAvailableRole).toBool();
}

bool CRoamEnumBox::ChooseTyped(const QString& text) {
    const bool goesOn = typing_.isValid() && typing_.elapsed() <= QApplication::keyboardInputInterval();
    typing_.start();
    const QString typed = Folded(goesOn ? typed_ + text : text);
    if (typed.isEmpty())
        return false;
    const bool sameLetter = typed.count(typed.front()) == typed.size();
    const QString wanted = sameLetter ? typed.first(1) : typed;
    // Letters typed together find the first line they begin. A letter alone steps on from a line already
    // chosen, but finds the line the list opened on as well, which is only a proposal.
    const int from = !sameLetter ? 0 : currentRow() + (chosenRow_ ? 1 : 0);
    for (int step = 0; step < count(); ++step) {
        const int row = (std::max(from, 0) + step) % count();
        if (isAvailable(row) && Folded(item(row)->text()).startsWith(wanted)) {
            typed_ = typed;
            setCurrentRow(row);
            chosenRow_ = row;
            return true;
        }
    }
    if (!goesOn)
        typed_.clear();
    return false;
}

void CRoamEnumBox::ChooseCurrentLine() {
    if (!isAvailable(currentRow()))
        return;
    chosenRow_ = currentRow();
    listener_.OnCodeListSelEndOk();
}

void CRoamEnumBox::keyPressEvent(QKeyEvent* event) {
    listener_.OnKeyActivity();
    if (IsTyping(*event)) {
        // As the rest of the entry does with a key that it refuses.
        if (!ChooseTyped(event->text()))
            listener_.OnRefusedKey();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: ChooseCurrentLine(); break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Backspace:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F11: listener_.HandleEditorKey(*event); break;
    default: {
        const int from = currentRow();
        QListWidget::keyPressEvent(event);
        if (currentRow() != from)  // the arrow keys choose the line they move to
            chosenRow_ = currentRow();
        event->accept();  // or an arrow key at the end of the list would move to another row
    }
    }
}

// A list that opens under a resting mouse keeps its line, and so does a list in which a line has been
// chosen: the mouse only passes over it, and a click chooses.
void CRoamEnumBox::mouseMoveEvent(QMouseEvent* event) {
    if (chosenRow_ || event->globalPosition().toPoint() == mouseAtLoad_)
        return;
    if (QListWidgetItem* item = itemAt(event->position().toPoint()))
        setCurrentItem(item);
}

void CRoamEnumBox::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) == currentItem())
        ChooseCurrentLine();
}

void CRoamEnumBox::wheelEvent(QWheelEvent* event) {
    QListWidget::wheelEvent(event);
    event->accept();
}

void CRoamEnumBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    listener_.OnCodeListSelEndCancel();
}

}  // namespace korvan
