// The lists of the keyword dialogs.
#pragma once

#include <QElapsedTimer>
#include <QTreeWidget>

#include "views/dialogs/keyword_index.h"

namespace korvan {

struct DialogContext;

// A flat list in which typing a letter that no line starts with goes to the next letter that one does.
class LetterList : public QTreeWidget {
public:
    LetterList();

    std::optional<std::size_t> selectedRow() const;
    // Nothing happens for a row that is not there.
    void Select(int row);
    // The first line that starts with the letter, or else with the nearest one after it.
    QTreeWidgetItem* LineAtLetter(char letter) const;
    void keyboardSearch(const QString& search) override;

protected:
    void AddLine(const QStringList& columns, bool bold);
    int TextWidth(const QString& text, bool bold) const;
    int MarginsFor(int columns) const;

private:
    QElapsedTimer sinceKey_;
};

// Names, the main ones in bold, and descriptions.
class CKwIndexListBox final : public LetterList {
public:
    static constexpr int kNameGap = 12;  // between a name and its description

    // A single line is selected; of several, none.
    void SetLines(std::vector<KeywordLine> lines);
    const KeywordLine* selectedLine() const;
    void EnableWithSelection(QWidget* button);
    // The width at which these lines show whole, names in bold.
    int WidthToShow(const std::vector<KeywordLine>& lines) const;

private:
    std::vector<KeywordLine> lines_;
};

// The entries of an index, under their headings.
class CSubjectListBox final : public LetterList {
public:
    void SetEntries(std::vector<IndexEntry> entries);
    const IndexEntry* selectedEntry() const;
    // The width at which every one of these entries shows whole, headings in bold.
    int WidthToShow(const std::vector<IndexEntry>& entries) const;

private:
    std::vector<IndexEntry> entries_;
};

// At least this wide, as far as half the screen allows: a list that shows its lines whole.
void SetShownWidth(QWidget& list, int width);

// Opens the keyword's help page; where there is none, shows its description.
void OpenKeywordHelp(const DialogContext& context, const KeywordIndex& index, int kwIndex,
                     int ownerIndex = 0);

}  // namespace korvan
