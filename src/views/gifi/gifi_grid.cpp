/*
 * Shows the statement's nodes as a tree and lets their amounts be typed in place. A single editor,
 * hidden between uses, is laid over the amount cell being edited: EditCell() opens it, its exit
 * callback reports how it was left, and FinishEditing() closes it and passes the text to Commit(),
 * which checks it, stores it in the statement tree and writes the amounts anew. While edited_ is
 * null no cell is open, which keeps a text from being committed twice. Items are kept in node
 * order, so that positions mean the same as in the tree.
 */
#include "views/gifi/gifi_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

#include "kernel/setup/editor_kernel.h"
#include "kernel/text/numbers.h"
#include "views/editors/refusal_sign.h"
#include "views/qt_text.h"
#include "views/rows/editor_colours.h"

namespace korvan {
namespace {

constexpr int kTextColumn = 0;
constexpr int kAmountColumn = 1;
constexpr int kKeepZeroString = 339;
constexpr QColor kCurrentCellColour{0x00, 0x40, 0x80};

// Draws the amount cell of the selected row darker than the rest of it.
class AmountDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!IsHighContrastMode()) {
            option->palette.setColor(QPalette::Highlight, kCurrentCellColour);
            option->palette.setColor(QPalette::HighlightedText, Qt::white);
        }
    }
};

// Closes the headings below as well, so that opening the item again shows just its children.
void CollapseBranch(QTreeWidgetItem& item) {
    item.setExpanded(false);
    for (int child = 0; child < item.childCount(); ++child)
        CollapseBranch(*item.child(child));
}

}  // namespace

// The editor of an amount. It takes only what a calculation is made of, written as the amounts are shown,
// shows what it refuses, and says how it was left.
class CListEditCtrl final : public QLineEdit {
public:
    // Cancel drops the text. The others have the grid commit it, and Down and Up then move the
    // selection if it was accepted.
    enum class Exit { Down, Up, Cancel, FocusLost };

    CListEditCtrl(QWidget* parent, NumberFormat format, std::function<void()> onRefused,
                  std::function<void(Exit)> onExit)
        : QLineEdit(parent),
          allowed_(AmountCharacters(format)),
          onRefused_(std::move(onRefused)),
          onExit_(std::move(onExit)) {
        // Holds for pasted text too, which the key check does not see. Without the escaping, the
        // minus sign could mean a range inside the brackets.
        setValidator(new QRegularExpressionValidator(
            QRegularExpression("[" + QRegularExpression::escape(allowed_) + "]*"), this));
        setAlignment(Qt::AlignRight);
        hide();
    }

    // What starts an amount when it is typed on a cell.
    static QString AmountCharacters(NumberFormat format) {
        QString characters = "-+*/().0123456789";
        for (const char separator : {format.decimal, format.thousands})
            if (separator != '\0' && !characters.contains(QChar(separator)))
                characters += QChar(separator);
        return characters;
    }

protected:
    // Refusing the move makes Qt deliver Tab and Backtab to keyPressEvent(), where they leave the
    // cell.
    bool focusNextPrevChild(bool) override { return false; }

    void keyPressEvent(QKeyEvent* event) override {
        refusal_.EndOnKey(*event);
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Down:
        case Qt::Key_PageDown: onExit_(Exit::Down); break;
        case Qt::Key_Backtab:
        case Qt::Key_Up:
        case Qt::Key_PageUp: onExit_(Exit::Up); break;
        case Qt::Key_Escape: onExit_(Exit::Cancel); break;
        default:
            // The validator alone would drop the key silently; checking first lets the refusal be
            // seen and heard.
            if (IsRefused(*event)) {
                refusal_.Show();
                onRefused_();
            } else {
                QLineEdit::keyPressEvent(event);
            }
        }
        // Keeps the key from going on to the grid and the dialog, where Enter or Escape would act
        // a second time.
        event->accept();
    }

    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        // Going to another window or opening a menu leaves the cell open with its text.
        if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
            onExit_(Exit::FocusLost);
    }

    // The one editor moves from cell to cell: the cell that refused a key keeps the sign to itself.
    void hideEvent(QHideEvent* event) override {
        QLineEdit::hideEvent(event);
        refusal_.End();
    }

    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        refusal_.Paint(painter);
    }

private:
    // Looks only at single printable characters typed without Ctrl or Alt: a letter is refused,
    // while Ctrl+C and Backspace go through to the line edit.
    bool IsRefused(const QKeyEvent& event) const {
        const bool command = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        return !command && event.text().size() == 1 && event.text().front().isPrint() &&
               !allowed_.contains(event.text());
    }

    QString allowed_;
    std::function<void()> onRefused_;
    std::function<void(Exit)> onExit_;
    RefusalSign refusal_{*this};
};

QIcon EnteredTotalIcon() {
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xD0, 0x60, 0x00));
    painter.drawEllipse(4, 4, 56, 56);
    painter.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(32, 17, 32, 34);
    painter.drawPoint(32, 48);
    return picture;
}

CEnmSuperGrid::CEnmSuperGrid(const DialogContext& context, const EditorKernel& kernel, StatementTree& tree)
    : context_(context), kernel_(kernel), tree_(tree) {
    const auto beep = [&kernel] { kernel.host().application->Beep(); };
    // A child of the viewport, so that cell rectangles, which are in viewport coordinates, fit it
    // as they are.
    editor_ = new CListEditCtrl(viewport(), kernel.settings().numberFormat(), beep,
                                [this](CListEditCtrl::Exit exit) {
                                    using enum CListEditCtrl::Exit;
                                    // Losing the focus commits but does not move the selection,
                                    // and a refused amount leaves it on its row.
                                    if (exit == Cancel)
                                        CloseEditor();
                                    else if (FinishEditing() && exit != FocusLost)
                                        MoveSelection(exit == Up ? MoveUp : MoveDown);
                                });

    setHeaderLabels({ToQString(Phrase{"GIFI Items", "Éléments IGRF"}, context.language),
                     ToQString(Phrase{"Amount (Cdn)", "Montant (Cdn)"}, context.language), QString()});
    headerItem()->setTextAlignment(kAmountColumn, Qt::AlignRight | Qt::AlignVCenter);
    header()->setSectionsMovable(false);
    header()->setMinimumSectionSize(header()->fontMetrics().averageCharWidth());
    setAccessibleName(headerItem()->text(kTextColumn));
    setItemDelegateForColumn(kAmountColumn, new AmountDelegate(this));
    setEditTriggers(NoEditTriggers);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    FillGifiTree();

    connect(this, &QTreeWidget::itemClicked, this, [this] { EditCell(); });
    connect(this, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) { CollapseBranch(*item); });
}

void CEnmSuperGrid::FillGifiTree() {
    QFont bold = font();
    bold.setBold(true);
    std::vector<QTreeWidgetItem*> ancestors;
    for (const StatementNode& node : tree_.nodes()) {
        // Cuts the path back to the node's depth. With depths 0, 1, 2, 1 the fourth node finds
        // three ancestors, keeps one and goes under the first. Without the minimum, a depth that
        // skips a level would make resize() add null parents.
        ancestors.resize(std::min(ancestors.size(), static_cast<std::size_t>(node.depth)));
        auto* item = new QTreeWidgetItem(ancestors.empty() ? invisibleRootItem() : ancestors.back(),
                                         {ToQString(node.text)});
        item->setData(kTextColumn, Qt::UserRole, node.code);
        item->setToolTip(kTextColumn, PlainTip(item->text(kTextColumn)));
        item->setTextAlignment(kAmountColumn, Qt::AlignRight | Qt::AlignVCenter);
        // Colour is tried before bold, so a code that is both group and total is only green; in
        // high contrast, where the green is left out, it is bold.
        if (tree_.isGroup(node.code) && !IsHighContrastMode()) {
            item->setForeground(kTextColumn, kGroupCodeColour);
        } else if (tree_.isTotal(node.code)) {
            item->setFont(kTextColumn, bold);
            item->setFont(kAmountColumn, bold);
        }
        ancestors.push_back(item);
        items_.push_back(item);
    }
    ShowAmounts();
    expandToDepth(0);
    setCurrentItem(topLevelItem(0), kAmountColumn);
}

// Works from the item's depth and the delegate's size hint, since closed items have no place on
// the screen to measure. At depth 3, with an indentation of 20 and a name 200 wide, the item needs
// 260.
int CEnmSuperGrid::NamesWidth() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int widest = 0;
    for (const QTreeWidgetItem* item : items_) {
        int depth = rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* above = item->parent(); above; above = above->parent())
            ++depth;
        const int name = itemDelegate()->sizeHint(option, indexFromItem(item, kTextColumn)).width();
        widest = std::max(widest, depth * indentation() + name);
    }
    return widest;
}

// Writes every row, not just the edited one, so that whatever else the tree changes with an amount
// is shown too. The empty QVariant removes the icon from a total that is no longer an entered one.
void CEnmSuperGrid::ShowAmounts() {
    const NumberFormat format = kernel_.settings().numberFormat();
    const QIcon entered = EnteredTotalIcon();
    for (QTreeWidgetItem* item : items_) {
        const int code = codeOf(item);
        const std::string amount = code == 0 ? "" : tree_.amountText(code);
        item->setText(kAmountColumn, amount.empty() ? QString() : ToQString(GroupDigits(amount, format)));
        item->setData(kAmountColumn, Qt::DecorationRole, tree_.isEnteredTotal(code) ? entered : QVariant());
    }
}

// No item gives 0, the same as a heading, so callers need one test for both.
int CEnmSuperGrid::codeOf(const QTreeWidgetItem* item) const {
    return item ? item->data(kTextColumn, Qt::UserRole).toInt() : 0;
}

// With no current item this is the number of items, one past the last node.
std::size_t CEnmSuperGrid::selectedNode() const {
    return static_cast<std::size_t>(std::ranges::find(items_, currentItem()) - items_.begin());
}

void CEnmSuperGrid::SelectNode(std::size_t node) {
    QTreeWidgetItem* root = items_.at(node);
    while (root->parent())
        root = root->parent();
    expandRecursively(indexFromItem(root));
    setCurrentItem(items_[node], kAmountColumn);
    scrollToItem(items_[node], PositionAtCenter);
}

// Tab walks down the amounts; from the last row, and with Shift, it leaves the grid.
bool CEnmSuperGrid::focusNextPrevChild(bool next) {
    if (!next || !hasFocus() || !currentItem() || !itemBelow(currentItem()))
        return QTreeWidget::focusNextPrevChild(next);
    MoveSelection(MoveDown);
    // On a heading this does nothing: Tab only selects it, and the next Tab goes on.
    EditCell();
    return true;
}

void CEnmSuperGrid::MoveSelection(CursorAction action) {
    if (const QModelIndex index = moveCursor(action, Qt::NoModifier); index.isValid())
        setCurrentIndex(index);
}

void CEnmSuperGrid::keyPressEvent(QKeyEvent* event) {
    QTreeWidgetItem* item = currentItem();
    // Left and Right end here; the tree would otherwise open and close branches or change the
    // column.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        return;
    if (!item || !(codeOf(item) == 0 ? OnHeadingKey(*event, *item) : OnAmountKey(*event, codeOf(item))))
        QTreeWidget::keyPressEvent(event);
}

bool CEnmSuperGrid::OnHeadingKey(const QKeyEvent& event, QTreeWidgetItem& heading) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: heading.setExpanded(!heading.isExpanded()); return true;
    case Qt::Key_Asterisk: expandRecursively(indexFromItem(&heading)); return true;
    case Qt::Key_Plus: heading.setExpanded(true); return true;
    case Qt::Key_Minus: heading.setExpanded(false); return true;
    // Digits are swallowed on a heading, or the tree would take them as the start of a search by
    // text.
    default: return event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9;
    }
}

bool CEnmSuperGrid::OnAmountKey(const QKeyEvent& event, int code) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: EditCell(); return true;
    case Qt::Key_Backspace: EditCell(QString()); return true;
    // Commits at once, without opening the editor, but through the same checks as a typed text.
    case Qt::Key_Delete: Commit(code, ""); return true;
    default:
        const bool startsAmount =
            event.text().size() == 1 && (QStringView(u"0123456789(+-.").contains(event.text()) ||
                                         event.text() == QChar(kernel_.settings().decimalSeparator));
        if (!startsAmount)
            return false;
        EditCell(event.text());
        return true;
    }
}

void CEnmSuperGrid::EditCell(const std::optional<QString>& text) {
    if (edited_ || codeOf(currentItem()) == 0)
        return;
    edited_ = currentItem();
    scrollToItem(edited_);
    const std::string amount = tree_.amountText(codeOf(edited_));
    editor_->setText(text.value_or(ToQString(OfferedText(amount))));
    // A typed first character is left unselected, or the next one would replace it.
    if (!text)
        editor_->selectAll();
    editor_->setAccessibleName(edited_->text(kTextColumn));
    PlaceEditor();
    editor_->show();
    editor_->setFocus();
}

// In the number format, as the cells show it, but without grouping.
std::string CEnmSuperGrid::OfferedText(std::string_view amount) const {
    // Commit() compares with this same text to recognise a cell that was left untouched.
    return ShowDecimalPoint(amount.empty() ? kEmptyAmountText : amount, kernel_.settings().numberFormat());
}

void CEnmSuperGrid::PlaceEditor() {
    // Two pixels more above and below: a row at 100 that is 20 high gets an editor at 98 that is
    // 24 high. Scrolling and layout call this with no cell open too.
    if (edited_)
        editor_->setGeometry(visualRect(indexFromItem(edited_, kAmountColumn)).adjusted(0, -2, 0, 2));
}

void CEnmSuperGrid::updateGeometries() {
    QTreeWidget::updateGeometries();
    PlaceEditor();
}

void CEnmSuperGrid::scrollContentsBy(int dx, int dy) {
    QTreeWidget::scrollContentsBy(dx, dy);
    PlaceEditor();
}

void CEnmSuperGrid::CloseEditor() {
    edited_ = nullptr;  // first, so that losing the focus commits nothing
    // The grid takes the focus before the editor is hidden, but only from the editor: after a
    // click elsewhere the focus already has its new place.
    if (editor_->hasFocus())
        setFocus();
    editor_->hide();
}

bool CEnmSuperGrid::FinishEditing() {
    if (!edited_)
        return true;
    // Read before CloseEditor() clears edited_. The cell is closed before the commit, so that a
    // message box shown by Commit() finds no open cell to commit again.
    const int code = codeOf(edited_);
    CloseEditor();
    return Commit(code, ToEditorText(editor_->text()));
}

bool CEnmSuperGrid::Commit(int code, const std::string& text) {
    const std::string shown = tree_.amountText(code);
    // Passing through a cell must not count as an entry: a text left as it was offered, or nothing
    // typed in an empty cell, never reaches SetAmount().
    if (text == OfferedText(shown) || (shown.empty() && text.empty()))
        return true;

    // A refused amount leaves the cell as it was: a slip of the finger must not cost the amount there.
    const TypedAmount typed = tree_.ValidateAmountText(text);
    if (!typed.valid) {
        ShowMessageBox(context_, ToQString(kernel_.messenger().LoadString(typed.errorString)),
                       Dialog::Sign::Warning);
        return false;
    }
    // Declining the zero keeps the old amount and still returns true, as the text was valid, so
    // moving on or closing proceeds. Totals take a zero without the question.
    if (typed.cents == 0 && !tree_.isTotal(code) && !ConfirmZero())
        return true;
    tree_.SetAmount(code, typed.cents);
    ShowAmounts();
    return true;
}

bool CEnmSuperGrid::ConfirmZero() {
    Dialog question(context_, {});
    question.AddMessage(Dialog::Sign::Question, ToQString(kernel_.messenger().LoadString(kKeepZeroString)));
    question.AddOkCancel();
    return question.Run() == QDialog::Accepted;
}

}  // namespace korvan
