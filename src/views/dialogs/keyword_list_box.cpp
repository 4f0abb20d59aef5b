/*
 * Shows keywords and index entries as flat trees and hands back the data behind the selected row.
 * Each list box keeps its vector in the order of its rows, so a row number indexes straight into
 * it; sorting or moving rows would break that. The pointers from selectedLine and selectedEntry
 * last until the list is next filled. The width methods measure text in the weight that AddLine
 * gives it, so that SetShownWidth can make room for whole lines.
 */
#include "views/dialogs/keyword_list_box.h"

#include <QtWidgets>

#include "kernel/text/folding.h"
#include "kernel/text/strings.h"
#include "platform/utility.h"
#include "views/dialogs/dialog.h"

namespace korvan {
namespace {

char InitialOf(const QString& text) {
    return FoldUpper(CharAt(ToEditorText(text.trimmed().left(1)), 0));
}

}  // namespace

LetterList::LetterList() {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
}

std::optional<std::size_t> LetterList::selectedRow() const {
    const QModelIndexList selected = selectedIndexes();
    return selected.isEmpty() ? std::nullopt : std::optional<std::size_t>(selected.first().row());
}

void LetterList::Select(int row) {
    if (QTreeWidgetItem* line = topLevelItem(row))
        setCurrentItem(line, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QTreeWidgetItem* LetterList::LineAtLetter(char letter) const {
    // Starting one past 'Z' leaves out lines that begin with a later character. The strict
    // comparison keeps the first of equal initials: with A, D, D, M, the letter B gives the first
    // D.
    QTreeWidgetItem* nearest = nullptr;
    char nearestInitial = 'Z' + 1;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        const char initial = InitialOf(topLevelItem(row)->text(0));
        if (initial >= letter && initial < nearestInitial) {
            nearest = topLevelItem(row);
            nearestInitial = initial;
        }
    }
    return nearest;
}

// Qt joins keys typed in quick succession into one search text. Only the first key of such a run
// may jump to a near letter; a later one belongs to a word, and jumping on it would lose the
// place. The age of the last key must therefore be read before the timer restarts, and the current
// line noted before Qt's own search moves it.
void LetterList::keyboardSearch(const QString& search) {
    const QTreeWidgetItem* before = currentItem();
    const bool startsWord =
        !sinceKey_.isValid() || sinceKey_.hasExpired(QApplication::keyboardInputInterval());
    sinceKey_.start();
    QTreeWidget::keyboardSearch(search);

    const char letter = InitialOf(search);
    // If Qt's search moved the selection, it found a match, and that stands.
    if (!startsWord || !IsLetter(letter) || currentItem() != before)
        return;
    if (QTreeWidgetItem* line = LineAtLetter(letter))
        Select(indexOfTopLevelItem(line));
}

void LetterList::AddLine(const QStringList& columns, bool bold) {
    auto* line = new QTreeWidgetItem(columns);
    QFont lineFont = font();
    lineFont.setBold(bold);
    line->setFont(0, lineFont);
    // value(1) gives an empty string for a line of one column, so index entries get no tooltip.
    line->setToolTip(1, columns.value(1));
    addTopLevelItem(line);
}

void CKwIndexListBox::SetLines(std::vector<KeywordLine> lines) {
    // The rows go before the vector does, so no selected row is left pointing into data that has
    // been replaced.
    clear();
    lines_ = std::move(lines);
    setColumnCount(2);
    for (const KeywordLine& line : lines_)
        AddLine({ToQString(line.name), ToQString(line.description)}, line.isMain);
    resizeColumnToContents(0);
    setColumnWidth(0, columnWidth(0) + kNameGap);
    if (lines_.size() == 1)
        Select(0);
}

const KeywordLine* CKwIndexListBox::selectedLine() const {
    const std::optional<std::size_t> row = selectedRow();
    return row ? &lines_[*row] : nullptr;
}

void CKwIndexListBox::EnableWithSelection(QWidget* button) {
    const auto follow = [this, button] { button->setEnabled(selectedRow().has_value()); };
    // With the button as the context object, the connection ends when the button is destroyed.
    connect(this, &QTreeWidget::itemSelectionChanged, button, follow);
    // The signal comes only on a change, so the button's first state has to be set here.
    follow();
}

void CSubjectListBox::SetEntries(std::vector<IndexEntry> entries) {
    clear();
    entries_ = std::move(entries);
    for (const IndexEntry& entry : entries_)
        AddLine({ToQString(entry.text)}, entry.isHeading);
    // Does nothing when there are no entries.
    Select(0);
}

// The frame, a scroll bar, which a long list always has, and each column's margins.
int LetterList::MarginsFor(int columns) const {
    const int column = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) * 2 +
                       fontMetrics().averageCharWidth() * 2;
    return column * columns + frameWidth() * 2 +
           style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int LetterList::TextWidth(const QString& text, bool bold) const {
    QFont shown = font();
    shown.setBold(bold);
    return QFontMetrics(shown).horizontalAdvance(text);
}

int CKwIndexListBox::WidthToShow(const std::vector<KeywordLine>& lines) const {
    int names = 0;
    int descriptions = 0;
    for (const KeywordLine& line : lines) {
        names = std::max(names, TextWidth(ToQString(line.name), line.isMain));
        // Descriptions are measured in plain weight, as AddLine sets bold on the first column
        // alone.
        descriptions = std::max(descriptions, TextWidth(ToQString(line.description), false));
    }
    return names + kNameGap + descriptions + MarginsFor(2);
}

int CSubjectListBox::WidthToShow(const std::vector<IndexEntry>& entries) const {
    int widest = 0;
    for (const IndexEntry& entry : entries)
        widest = std::max(widest, TextWidth(ToQString(entry.text), entry.isHeading));
    return widest + MarginsFor(1);
}

void SetShownWidth(QWidget& list, int width) {
    const QScreen* screen = list.window() ? list.window()->screen() : QGuiApplication::primaryScreen();
    // On a screen with 1280 usable pixels, a wish for 900 gives 640. Without a screen the full
    // width is taken.
    list.setMinimumWidth(screen ? std::min(width, screen->availableGeometry().width() / 2) : width);
}

const IndexEntry* CSubjectListBox::selectedEntry() const {
    const std::optional<std::size_t> row = selectedRow();
    return row ? &entries_[*row] : nullptr;
}

void OpenKeywordHelp(const DialogContext& context, const KeywordIndex& index, int kwIndex, int ownerIndex) {
    const std::optional<std::string> page = index.HelpPage(kwIndex, ownerIndex);
    // The message box stands in when there is no page, no utility, or the utility reports that it
    // did not open the page.
    if (page && context.utility && context.utility->KorvanHelp(*page))
        return;
    const KeywordLine line = index.LineOf(kwIndex);
    ShowMessageBox(context, ToQString(line.name + "\n\n" + line.description));
}

}  // namespace korvan
