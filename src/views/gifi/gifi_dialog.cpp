/*
 * Surrounds the statement grid with a legend, a search row and buttons, and remembers the window's
 * place. The tree and the grid count nodes alike, so a search asks the tree for a position and
 * hands it to the grid to select. accept() and reject() first let the grid finish the amount being
 * typed, which may still change the tree; done() then stores the placement before the window
 * closes. Restoring it needs a filled grid, as the names are measured there.
 */
#include "views/gifi/gifi_dialog.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "kernel/setup/editor_kernel.h"

namespace korvan {
namespace {

constexpr int kHelpTopic = 500;
constexpr int kKeepChangesString = 508;
constexpr int kNoFurtherMatchString = 509;
constexpr int kNoMatchString = 510;

constexpr QSize kSmallestSize{571, 427};
constexpr int kLongestSearch = 50;

constexpr std::string_view kMaximisedKey = "gifi_dlg_Max";
constexpr std::string_view kLeftKey = "gifi_dlg_x1";
constexpr std::string_view kTopKey = "gifi_dlg_y1";
constexpr std::string_view kRightKey = "gifi_dlg_x2";
constexpr std::string_view kBottomKey = "gifi_dlg_y2";

// Ties a grid column to its profile entry and default width; restoring and saving both walk the
// table below.
struct Column {
    int index;
    std::string_view key;
    int width;
};
constexpr Column kColumns[] = {
    {0, "gifi_dlg_col1", 400}, {1, "gifi_dlg_col2", 120}, {2, "gifi_dlg_col3", 20}};

// "Maximised" is as tall as the screen, and no wider than the columns need.
QRect TallPlacement(const QRect& screen, int width) {
    // setGeometry() leaves the window frame out, so the title bar needs room of its own: a screen
    // area 1040 high gives a window 976 high, with 32 left above and below.
    constexpr int kRoomForFrame = 32;
    QRect tall(0, 0, width, screen.height() - 2 * kRoomForFrame);
    tall.moveCenter(screen.center());
    return tall;
}

}  // namespace

CGifiDlg::CGifiDlg(const DialogContext& context, const EditorKernel& kernel, StatementTree& tree)
    : Dialog(context, {"GIFI Items", "Éléments IGRF"}),
      kernel_(kernel),
      tree_(tree),
      grid_(new CEnmSuperGrid(childContext(), kernel, tree)) {
    AddLegend();
    body().addWidget(grid_, 1);
    AddSearch();
    AddOkCancel();
    AddHelp(kHelpTopic);
    // Set before the placement is restored, so that setGeometry() raises a smaller stored size to
    // this one.
    setMinimumSize(kSmallestSize);
    setSizeGripEnabled(true);
    RestorePlacement();
    grid_->setFocus();
}

void CGifiDlg::AddLegend() {
    const QString item = Text({"item", "poste"});
    auto* icon = new QLabel;
    icon->setPixmap(EnteredTotalIcon().pixmap(fontMetrics().height()));

    auto* legend = new QHBoxLayout;
    const auto explain = [&](QLabel* sample, const Phrase& meaning) {
        legend->addWidget(sample);
        legend->addWidget(new QLabel(Text(meaning)), 1);
    };
    explain(new QLabel("<b>" + item + "</b>"), {"= total", "= total"});
    explain(new QLabel(QString("<font color='%1'>%2</font>").arg(kGroupCodeColour.name(), item)),
            {"= general item", "= poste général"});
    explain(icon, {"= total entered by you", "= total entré par vous"});
    body().addLayout(legend);
}

void CGifiDlg::AddSearch() {
    auto* label = new QLabel(Text({"&Search:", "&Texte :"}));
    search_ = new QLineEdit;
    search_->setMaxLength(kLongestSearch);
    label->setBuddy(search_);
    find_ = MakeButton({"&Find", "&Rechercher"});
    findNext_ = MakeButton({"Find &Next", "&Suivant"});

    auto* row = new QHBoxLayout;
    for (QWidget* part : std::initializer_list<QWidget*>{label, search_, find_, findNext_})
        row->addWidget(part);
    body().addLayout(row);

    // A changed text has not been looked for yet, so the search begins with Find again. Called
    // once below for the empty field, which turns both buttons off.
    const auto startOver = [this] {
        find_->setEnabled(!search_->text().isEmpty());
        findNext_->setEnabled(false);
    };
    startOver();
    connect(search_, &QLineEdit::textChanged, this, startOver);
    connect(find_, &QPushButton::clicked, this, [this] { Find(false); });
    connect(findNext_, &QPushButton::clicked, this, [this] { Find(true); });
}

// Enter searches from the search field, and presses the search button that has the focus: only elsewhere
// is it OK, which would close the dialog on an amount typed after Tab.
void CGifiDlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* const focused = focusWidget();
    // After a match Find Next is the enabled button, so pressing Enter again walks from match to
    // match.
    if (enter && focused == search_)
        Find(findNext_->isEnabled());
    else if (enter && (focused == find_ || focused == findNext_))
        Find(focused == findNext_);
    else
        Dialog::keyPressEvent(event);
}

// Tab goes from the search to the button that would search, and from there to the grid: the amount the
// preparer types next belongs to the item found, not to OK.
bool CGifiDlg::focusNextPrevChild(bool next) {
    QWidget* const focused = focusWidget();
    const bool leavesSearch = focused == search_ || focused == find_ || focused == findNext_;
    if (!next || !leavesSearch)
        return Dialog::focusNextPrevChild(next);
    if (focused == search_ && find_->isEnabled())
        find_->setFocus(Qt::TabFocusReason);
    else if (focused == search_ && findNext_->isEnabled())
        findNext_->setFocus(Qt::TabFocusReason);
    else if (focused == find_ && findNext_->isEnabled())
        return Dialog::focusNextPrevChild(next);
    else
        grid_->setFocus(Qt::TabFocusReason);
    return true;
}

void CGifiDlg::Find(bool next) {
    const std::string words = ToEditorText(search_->text());
    if (words.empty())
        return;
    // The focus leaves the buttons first: a match disables Find, and Qt would move the focus on
    // from a disabled button.
    search_->setFocus();
    // Find Next starts one past the selected node: with node 7 selected it looks from 8, so that
    // the same match does not come first again.
    if (const std::optional<std::size_t> node = tree_.Find(words, next ? grid_->selectedNode() + 1 : 0)) {
        grid_->SelectNode(*node);
        find_->setEnabled(false);
        findNext_->setEnabled(true);
        return;
    }
    const Messenger& texts = kernel_.messenger();
    ShowMessageBox(childContext(), ToQString(next ? texts.LoadString(kNoFurtherMatchString)
                                                  : texts.LoadString(kNoMatchString, {words})));
    // Clearing the field runs startOver through textChanged, which turns both search buttons off.
    search_->clear();
}

void CGifiDlg::accept() {
    if (grid_->FinishEditing())
        Dialog::accept();
}

void CGifiDlg::reject() {
    // Comes before the test for changes, so that an amount still being typed counts as one. A
    // refused text is dropped and the closing goes on.
    grid_->FinishEditing();
    if (!tree_.isModified())
        return Dialog::reject();

    // Differs from Rejected (0) and Accepted (1), so that No can be told from Cancel.
    constexpr int kDiscard = 2;
    Dialog question(childContext(), {});
    question.AddMessage(Sign::Question, ToQString(kernel_.messenger().LoadString(kKeepChangesString)));
    question.AnswerByLetter();
    question.AddOk({"&Yes", "&Oui"});
    question.AddButton({"&No", "&Non"}, kDiscard);
    question.AddCancel();
    // Cancel leaves the dialog open. The other answers go straight to done(), since reject() would
    // ask again; No gives Rejected but takes nothing back in the tree.
    if (const int answer = question.Run(); answer != Rejected)
        done(answer == kDiscard ? Rejected : Accepted);
}

void CGifiDlg::done(int result) {
    SavePlacement();
    Dialog::done(result);
}

void CGifiDlg::RestorePlacement() {
    const auto stored = [&](std::string_view key, int fallback) {
        return kernel_.host().application->GetProfileInt(kEditorSection, key, fallback);
    };
    // One stored width other than 0 is enough to use the stored ones, each with its default where
    // missing.
    const bool hasWidths =
        std::ranges::any_of(kColumns, [&](const Column& column) { return stored(column.key, 0) != 0; });
    for (const Column& column : kColumns)
        grid_->setColumnWidth(column.index, hasWidths ? stored(column.key, column.width) : column.width);

    // The names are shown whole, as far as the screen has room for them beside the amounts.
    const QRect available = screen()->availableGeometry();
    const QMargins margins = layout()->contentsMargins();
    const int around = margins.left() + margins.right() + 2 * grid_->frameWidth() +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The third column counts with its default width, not its present one: a tree's header
    // stretches the last column over whatever space is left.
    const int beside = grid_->columnWidth(1) + kColumns[2].width + around;
    // Never narrower than the restored width. With 1920 available and 180 beside, names that need
    // 620 widen a column of 400 to 620, and names that need 2000 get 1740.
    const int names =
        std::max(grid_->columnWidth(0), std::min(grid_->NamesWidth(), available.width() - beside));
    grid_->setColumnWidth(0, names);
    const int wanted = std::min(names + beside, available.width());

    // Missing entries give the corners (0, 0) and (-1, -1), an empty rectangle that intersects
    // nothing, so the tall placement is used.
    const QRect last(QPoint(stored(kLeftKey, 0), stored(kTopKey, 0)),
                     QPoint(stored(kRightKey, -1), stored(kBottomKey, -1)));
    if (stored(kMaximisedKey, 1) == 0 && available.intersects(last)) {
        QRect wider = last;
        wider.setWidth(std::max(last.width(), wanted));
        // Brings a widened window back onto the screen. right() is the last pixel inside, hence
        // the + 1: on a screen from 0 to 1919 a window 800 wide starts at 1120 at most.
        wider.moveLeft(
            std::max(available.left(), std::min(wider.left(), available.right() + 1 - wider.width())));
        setGeometry(wider);
        return;
    }
    setGeometry(TallPlacement(available, wanted));
}

void CGifiDlg::SavePlacement() const {
    const auto store = [&](std::string_view key, int value) {
        kernel_.host().application->WriteProfileInt(kEditorSection, key, value);
    };
    // The place outside the maximised state, so that a maximised window does not store the whole
    // screen as its rectangle.
    const QRect place = normalGeometry();
    store(kMaximisedKey, isMaximized());
    store(kLeftKey, place.left());
    store(kTopKey, place.top());
    store(kRightKey, place.right());
    store(kBottomKey, place.bottom());
    for (const Column& column : kColumns)
        store(column.key, grid_->columnWidth(column.index));
}

}  // namespace korvan
