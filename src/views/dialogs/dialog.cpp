/*
 * Builds modal dialogs from a body that grows downwards and a row of buttons beneath it, and runs
 * them. The Add methods fill both parts before Run; showing the dialog then sets the Tab order,
 * gives the first usable field the focus and brings the window onto the screen. Each closing
 * button ends the dialog with a result that Run returns, after the focus has gone back to the
 * window that had it. The two message boxes at the end are built from the same parts.
 */
#include "views/dialogs/dialog.h"

#include <QtWidgets>

#include "platform/utility.h"

namespace korvan {
namespace {

constexpr int kSignSize = 32;
constexpr int kMessageColumns = 56;

QStyle::StandardPixmap PixmapOf(Dialog::Sign sign) {
    switch (sign) {
    case Dialog::Sign::Question: return QStyle::SP_MessageBoxQuestion;
    case Dialog::Sign::Warning: return QStyle::SP_MessageBoxWarning;
    case Dialog::Sign::Information: break;
    }
    return QStyle::SP_MessageBoxInformation;
}

QLabel* WrappingLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Goes depth first, so the widgets come out in layout order even where layouts are nested. Spacers
// are neither widget nor layout and are passed over.
void CollectWidgets(const QLayout& layout, QWidgetList& widgets) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget())
            widgets << item->widget();
        else if (item->layout())
            CollectWidgets(*item->layout(), widgets);
    }
}

// The letter after the '&' that is not doubled, in capitals; none when there is no such letter.
QChar MnemonicOf(const QString& label) {
    // A doubled '&' is skipped as a pair. In "Save && &Close" the one at 5 is followed by another,
    // the search resumes at 7, finds the one at 8, and the answer is C.
    for (qsizetype at = label.indexOf('&'); at >= 0 && at + 1 < label.size();
         at = label.indexOf('&', at + 2)) {
        if (label[at + 1] != '&')
            return label[at + 1].toUpper();
    }
    return {};
}

}  // namespace

// context_ has to be initialised before the body runs, because Text() takes the language from it.
Dialog::Dialog(const DialogContext& context, const Phrase& title)
    : QDialog(context.parent), context_(context), body_(new QVBoxLayout), buttons_(new QDialogButtonBox) {
    setWindowTitle(Text(title).isEmpty() ? QApplication::applicationDisplayName() : Text(title));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(14);
    body_->setSpacing(8);
    layout->addLayout(body_, 1);
    layout->addWidget(buttons_);
    // OK, Cancel, Help in that order on every desktop, and without the theme's pictures.
    buttons_->setStyleSheet("QDialogButtonBox { button-layout: 0; }");
}

// A list signals while it is being destroyed, and by then the members of the derived dialog are gone.
Dialog::~Dialog() {
    // This runs after the derived destructor but before QObject deletes the children, the last
    // moment at which their connections to this dialog can be cut. findChildren also reaches
    // nested children.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

// A dialog that opens while the one before it is still giving the focus back finds no focus: its parent's
// window then takes the focus again, or it would stay inactive and deaf to its shortcuts.
FocusReturn::FocusReturn(QWidget* owner)
    : focused_(QApplication::focusWidget()), owner_(owner ? owner->window() : nullptr) {}

// Both pointers are QPointers, so a field deleted while the dialog was open reads as null here and
// its window is activated instead.
FocusReturn::~FocusReturn() {
    if (focused_) {
        focused_->activateWindow();
        focused_->setFocus();
    } else if (owner_) {
        owner_->activateWindow();
    }
}

void KeepWhollyOnScreen(QWidget& window) {
    if (window.isMaximized() || window.isFullScreen())
        return;
    const QRect inner = window.geometry();
    // The screen under the window's centre decides; a window whose centre lies on no screen falls
    // back to the one Qt assigns it.
    const QScreen* screen = QGuiApplication::screenAt(inner.center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // A title bar above, and a thin border elsewhere, as most desktops draw them.
    constexpr QMargins kUsualFrame{8, 32, 8, 8};
    const QRect outer = window.frameGeometry();
    const QMargins frame = outer == inner
                               ? kUsualFrame
                               : QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                          outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QRect within = room.marginsRemoved(frame);
    // The size is cut to the room first and then raised to the window's minimum, so a window with
    // a large minimum can still exceed the room.
    QRect placed(inner.topLeft(), inner.size().boundedTo(within.size()).expandedTo(window.minimumSize()));
    // With a room from 0 to 1919 and the usual frame, within runs from 8 to 1911. A window 800
    // wide at 1500 moves to min(1500, 1912 - 800) = 1112. The outer max lets the left and top
    // edges win when the window is too large, which keeps the title bar in reach.
    placed.moveLeft(std::max(within.left(), std::min(placed.left(), within.right() + 1 - placed.width())));
    placed.moveTop(std::max(within.top(), std::min(placed.top(), within.bottom() + 1 - placed.height())));
    if (placed != inner)
        window.setGeometry(placed);
}

int RunReturningFocus(QDialog& dialog) {
    // Must be made before exec() moves the focus; its destructor gives the focus back once exec()
    // has returned.
    const FocusReturn focus(dialog.parentWidget());
    return dialog.exec();
}

int Dialog::Run() {
    return RunReturningFocus(*this);
}

// The buttons exist before the body does, so they would otherwise come first.
void Dialog::showEvent(QShowEvent* event) {
    QWidgetList buttons;
    CollectWidgets(*buttons_->layout(), buttons);
    QWidget* last = nullptr;
    QWidget* first = nullptr;
    // The focus chain is a ring that comes back to the dialog itself. The loop leaves last at the
    // final body widget that Tab can reach, and first at the earliest one that is also enabled and
    // not hidden.
    for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        if (buttons_ == widget || buttons.contains(widget) || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        last = widget;
        if (!first && widget->isEnabled() && widget->isVisibleTo(this))
            first = widget;
    }
    // Each button is chained after the one before it, starting from the last body widget. With no
    // such widget the first button starts the chain.
    for (QWidget* button : buttons) {
        if (last)
            setTabOrder(last, button);
        last = button;
    }
    // A focus set before the dialog was shown, as AskYesNoBox does, is left alone.
    if (first && !focusWidget())
        first->setFocus();
    // Qt centres the dialog over its parent here, unless it has been placed already.
    QDialog::showEvent(event);
    // Whether it was placed where it was last left or over its parent, it may not fit this screen.
    KeepWhollyOnScreen(*this);
}

// The desktop draws the title, in a bold face of about the program's size, between an icon and up to three
// buttons, each about a title bar square.
void Dialog::KeepTitleWhole() {
    QFont font = this->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int square = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight), metrics.height() + 6);
    // Six squares hold the icon and three buttons with two to spare: a title 200 wide with squares
    // of 30 needs 380. A larger minimum that is already set stays.
    setMinimumWidth(std::max(minimumWidth(), metrics.horizontalAdvance(windowTitle()) + 6 * square));
}

void Dialog::mousePressEvent(QMouseEvent* event) {
    if (draggable_ && event->button() == Qt::LeftButton)
        windowHandle()->startSystemMove();
}

void Dialog::keyPressEvent(QKeyEvent* event) {
    // Shift is not excluded, so a capital letter answers too.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (answersByLetter_ && plain && event->text().size() == 1 && event->text().front().isLetter()) {
        for (QAbstractButton* button : buttons_->buttons()) {
            if (button->isEnabled() && button->isVisible() &&
                MnemonicOf(button->text()) == event->text().front().toUpper()) {
                button->click();
                // The click may already have ended the dialog, so the key must not go on to
                // QDialog as well.
                return;
            }
        }
    }
    QDialog::keyPressEvent(event);
}

QLabel* Dialog::AddText(const QString& text) {
    QLabel* label = WrappingLabel(text);
    body_->addWidget(label);
    return label;
}

QLabel* Dialog::AddMessage(Sign sign, const QString& text) {
    auto* picture = new QLabel;
    picture->setPixmap(
        style()->standardIcon(PixmapOf(sign)).pixmap({kSignSize, kSignSize}, devicePixelRatio()));
    QLabel* label = WrappingLabel(text);
    // A short message gets its own width plus a little, so that it does not wrap; a long one is
    // guaranteed 56 average characters and wraps beyond the width it is given.
    label->setMinimumWidth(std::min(fontMetrics().size(0, text).width() + 4,
                                    kMessageColumns * fontMetrics().averageCharWidth()));
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    body_->addLayout(row);
    setAccessibleDescription(text);
    return label;
}

QCheckBox* Dialog::AddCheckBox(const Phrase& label, bool checked) {
    auto* box = new QCheckBox(Text(label));
    box->setChecked(checked);
    body_->addWidget(box);
    return box;
}

QRadioButton* Dialog::AddRadioButton(const Phrase& label, bool checked) {
    auto* button = new QRadioButton(Text(label));
    body_->addWidget(button);
    // Checked only after the layout has made it a child of the dialog: radio buttons exclude their
    // siblings, and one checked earlier would not clear the others.
    button->setChecked(checked);
    return button;
}

void Dialog::AddFormRow(const Phrase& label, QWidget* field) {
    // Successive rows share one form. In an empty body the index is -1 and itemAt gives null, and
    // a last item that is a plain widget has no layout; both cases start a new form, as does any
    // other kind of layout.
    QLayoutItem* last = body_->itemAt(body_->count() - 1);
    auto* form = last ? qobject_cast<QFormLayout*>(last->layout()) : nullptr;
    if (!form) {
        form = new QFormLayout;
        body_->addLayout(form);
    }
    // A label already speaks its own text, and a name set here would hide the value behind the
    // caption.
    if (!qobject_cast<QLabel*>(field))
        field->setAccessibleName(AccessibleName(Text(label)));
    form->addRow(Text(label), field);
}

void Dialog::AddPaneTo(QVBoxLayout& column, const Phrase& label, QWidget* field) {
    auto* caption = new QLabel(Text(label));
    column.addWidget(caption);
    column.addWidget(field, 1);
    caption->setBuddy(field);
    field->setAccessibleName(AccessibleName(Text(label)));
}

QPushButton* Dialog::MakeButton(const Phrase& label) {
    auto* button = new QPushButton(Text(label));
    // Push buttons in a dialog are auto-default, and would otherwise take over Enter while they
    // have the focus.
    button->setAutoDefault(false);
    return button;
}

QPushButton* Dialog::AddOkCancel(const Phrase& ok) {
    QPushButton* button = AddOk(ok);
    AddCancel();
    return button;
}

QPushButton* Dialog::AddOk(const Phrase& label) {
    QPushButton* button = buttons_->addButton(Text(label), QDialogButtonBox::AcceptRole);
    button->setDefault(true);
    // accept() is virtual, so a derived dialog that overrides it can check its fields and refuse
    // to close.
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    return button;
}

QPushButton* Dialog::AddCancel(const Phrase& label) {
    QPushButton* button = buttons_->addButton(Text(label), QDialogButtonBox::RejectRole);
    connect(button, &QPushButton::clicked, this, &QDialog::reject);
    return button;
}

// The role only places the button; the result comes from done(). It must differ from Accepted and
// Rejected, or the caller cannot tell this button from OK or Cancel.
QPushButton* Dialog::AddButton(const Phrase& label, int result) {
    QPushButton* button = buttons_->addButton(Text(label), QDialogButtonBox::DestructiveRole);
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

QPushButton* Dialog::AddAction(const Phrase& label) {
    return buttons_->addButton(Text(label), QDialogButtonBox::ResetRole);
}

void Dialog::AddHelp(int topic) {
    if (!context_.utility)
        return;
    QPushButton* button = buttons_->addButton(Text({"Help", "Aide"}), QDialogButtonBox::HelpRole);
    button->setShortcut(Qt::Key_F1);
    // The utility pointer is read from the dialog's own copy of the context at each click.
    connect(button, &QPushButton::clicked, this, [this, topic] { context_.utility->KorvanHelp(topic); });
}

QString AccessibleName(QString label) {
    // "N&AS :" becomes "NAS". Every '&' and ':' goes, wherever it stands in the label.
    return label.remove('&').remove(':').trimmed();
}

void ShowMessageBox(const DialogContext& context, const QString& text, Dialog::Sign sign) {
    Dialog box(context, {"", ""});
    box.AddMessage(sign, text);
    box.AddOk();
    box.Run();
}

bool AskYesNoBox(const DialogContext& context, const YesNoQuestion& question) {
    Dialog box(context, {"", ""});
    if (!question.caption.isEmpty())
        box.setWindowTitle(question.caption);
    box.AddMessage(question.sign, question.text);
    box.AnswerByLetter();
    QPushButton* yes = box.AddOk({"&Yes", "&Oui"});
    QPushButton* no = box.AddCancel({"&No", "&Non"});
    QPushButton* proposed = question.defaultYes ? yes : no;
    // AddOk has already made Yes the default, so this moves the default to No when that is the
    // proposed answer. The focus has to move as well, since Enter presses a focused button.
    proposed->setDefault(true);
    proposed->setFocus();
    return box.Run() == QDialog::Accepted;
}

}  // namespace korvan
