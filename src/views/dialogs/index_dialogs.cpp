/*
 * Offers keywords in two dialogs that share KeywordPicker, which holds the index and the list and
 * turns the way the dialog ended into an IndexChoice. In CKwIndexDlg the chosen kind and entry
 * decide what the keyword list shows, and ShowKeywords refills it. CKwIndexDlg_Drill finds its one
 * record before any window exists and opens only if that record has keywords. A constructor must
 * call MakeKeywordList before AddKeywordButtons, which ties the buttons to the list.
 */
#include "views/dialogs/index_dialogs.h"

#include <QtWidgets>

#include "kernel/setup/editor_kernel.h"
#include "views/dialogs/keyword_list_box.h"

namespace korvan {
namespace {

constexpr Phrase kIndexTitle{"Keyword index", "Index des mots-clés"};
constexpr Phrase kKeywordsLabel{"&Keywords:", "&Mots-clés :"};
constexpr int kHelpTopic = 256;
constexpr int kFullIndexString = 686;
constexpr int kNoKeywordString = 746;

}  // namespace

// The index is copied into the dialog, so a caller may pass a temporary, and changes made here
// stay out of the caller's index.
KeywordPicker::KeywordPicker(const DialogContext& context, const Phrase& title, const KeywordIndex& index)
    : Dialog(context, title), index_(index) {}

CKwIndexListBox* KeywordPicker::MakeKeywordList() {
    keywords_ = new CKwIndexListBox;
    // accept is virtual, so a double click runs KeywordPicker::accept with its check for a
    // selection.
    connect(keywords_, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    return keywords_;
}

void KeywordPicker::AddKeywordButtons() {
    AddOkCancel({"A&dd", "A&jouter"});
    QPushButton* find =
        AddButton({"F&ind in the return", "&Trouver dans la déclaration"}, IndexChoice::kFind);
    QPushButton* help = AddAction({"Keyword help (F8)", "Aide du mot-clé (F8)"});
    help->setShortcut(Qt::Key_F8);
    // The selected line is read without a test for null, so the button must be off while nothing
    // is selected. The EnableWithSelection call below ties it to the selection.
    connect(help, &QPushButton::clicked, this,
            [this] { OpenKeywordHelp(childContext(), index_, keywords_->selectedLine()->kwIndex); });

    keywords_->EnableWithSelection(find);
    keywords_->EnableWithSelection(help);
}

void KeywordPicker::accept() {
    if (keywords_->selectedLine())
        return Dialog::accept();
    keywords_->setFocus();
    keywords_->Select(std::max(keywords_->indexAt({0, 0}).row(), 0));
}

// Accepted becomes kAdd, while other results, such as kFind or kFullIndex, pass unchanged. A
// button that works without a selection gives an empty name; a rejected dialog gives a default
// IndexChoice.
IndexChoice KeywordPicker::Ask() {
    const int result = Run();
    if (result == Rejected)
        return {};
    const KeywordLine* line = keywords_->selectedLine();
    return {result == Accepted ? IndexChoice::kAdd : result, line ? line->name : ""};
}

// The dialog keeps a reference to kind, so the caller's variable must outlive it.
CKwIndexDlg::CKwIndexDlg(const DialogContext& context, const EditorKernel& kernel, IndexKind& kind)
    : KeywordPicker(context, kIndexTitle, KeywordIndex(kernel)), kind_(kind) {
    // Runs first because it may replace a kind that is not offered, and ShowEntries below reads
    // the result.
    AddKindButtons();
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    body().addLayout(columns, 1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 2);
    AddPaneTo(*left, {"&Entries:", "&Entrées :"}, entries_ = new CSubjectListBox);
    AddPaneTo(*right, kKeywordsLabel, MakeKeywordList());
    description_ = AddText({});
    QCheckBox* secondary = AddCheckBox({"Show secondar&y keywords", "Afficher les mots-clés se&condaires"},
                                       index_.showSecondary);
    AddKeywordButtons();
    AddHelp(kHelpTopic);

    connect(entries_, &QTreeWidget::itemSelectionChanged, this, &CKwIndexDlg::FollowEntry);
    connect(secondary, &QCheckBox::toggled, this, [this](bool on) {
        index_.RememberShowSecondary(on);
        ShowKeywords();
    });
    // Both lists and the description must exist by now, since this fills all three.
    ShowEntries();
    entries_->setFocus();
    FitEntries();
    resize(std::max(900, sizeHint().width()), 560);
}

// Every entry of every kind and every keyword show whole, so that the lists keep their widths when the
// kind or the entry changes.
void CKwIndexDlg::FitEntries() {
    int widest = 0;
    for (const IndexKind kind :
         {IndexKind::Subject, IndexKind::FormLine, IndexKind::Form, IndexKind::Alphabetical})
        widest = std::max(widest, entries_->WidthToShow(index_.Entries(kind)));
    SetShownWidth(*entries_, widest);
    SetShownWidth(*keywords_, keywords_->WidthToShow(index_.AllKeywords()));
}

void CKwIndexDlg::AddKindButtons() {
    constexpr std::pair<IndexKind, Phrase> kKinds[] = {
        {IndexKind::Subject, {"By &subject", "Par &sujet"}},
        {IndexKind::FormLine, {"By &line", "Par &ligne"}},
        {IndexKind::Form, {"By &form", "Par &formulaire"}},
        {IndexKind::Alphabetical, {"&Alphabetical", "&Alphabétique"}},
    };
    // A kind of index that has no entries for this return type is not offered.
    const auto offered = [this](IndexKind kind) {
        return kind == IndexKind::Alphabetical || !index_.Entries(kind).empty();
    };
    // The caller's kind may come from a return with other entries. If Form has none here, the
    // choice moves to Subject, or to Alphabetical when Subject is empty too; the caller's variable
    // changes with it.
    if (!offered(kind_))
        kind_ = offered(IndexKind::Subject) ? IndexKind::Subject : IndexKind::Alphabetical;
    auto* row = new QHBoxLayout;
    row->setSpacing(18);
    body().addLayout(row);
    for (const auto& [kind, label] : kKinds) {
        auto* button = new QRadioButton(Text(label));
        row->addWidget(button);
        button->setEnabled(offered(kind));
        button->setChecked(kind == kind_);
        // Uses clicked, not toggled: setChecked above then triggers nothing, and a change of kind
        // runs this once, not also for the button that goes off.
        connect(button, &QRadioButton::clicked, this, [this, chosen = kind] {
            kind_ = chosen;
            ShowEntries();
        });
    }
    row->addStretch();
}

void CKwIndexDlg::ShowEntries() {
    {
        // Refilling can change the selection, which would call FollowEntry halfway through. With
        // the signals held back, ShowKeywords runs once, when the entries are complete.
        const QSignalBlocker quiet(entries_);
        entries_->SetEntries(index_.Entries(kind_));
    }
    ShowKeywords();
}

void CKwIndexDlg::ShowKeywords() {
    const IndexEntry* entry = entries_->selectedEntry();
    // Without a selected entry an empty record stands in, so the description is cleared. The
    // alphabetical kind lists all keywords whatever the record.
    const KwIndexRecord record = entry ? index_.Record(kind_, *entry) : KwIndexRecord{};
    description_->setText(ToQString(record.description));
    keywords_->SetLines(kind_ == IndexKind::Alphabetical ? index_.AllKeywords() : index_.KeywordsOf(record));
}

// In the alphabetical kind the list is the same for every entry, so an entry only scrolls it to
// its letter. Clearing the selection lets a following OK pick the line now at the top instead of
// an earlier choice out of view. The entry's text must not be empty, as its first letter is read.
void CKwIndexDlg::FollowEntry() {
    if (kind_ != IndexKind::Alphabetical)
        return ShowKeywords();
    const IndexEntry* entry = entries_->selectedEntry();
    if (QTreeWidgetItem* line = entry ? keywords_->LineAtLetter(entry->text.front()) : nullptr) {
        keywords_->clearSelection();
        keywords_->scrollToItem(line, QAbstractItemView::PositionAtTop);
    }
}

IndexChoice CKwIndexDlg_Drill::Open(const DialogContext& context, const EditorKernel& kernel,
                                    const DrillRequest& request) {
    KeywordIndex index(kernel);
    // Changes this local index alone; unlike the check box, it does not call
    // RememberShowSecondary.
    index.showSecondary = request.showSecondary.value_or(index.showSecondary);
    const std::vector<IndexEntry> entries = index.Entries(request.kind, IndexUse::Drill);
    // An empty search takes the first entry of the kind.
    const auto match = std::ranges::find_if(entries, [&](const IndexEntry& entry) {
        return request.search.empty() || request.Matches(entry.text);
    });
    const KwIndexRecord record =
        match == entries.end() ? KwIndexRecord{} : index.Record(request.kind, *match);
    const int count = static_cast<int>(index.KeywordsOf(record).size());

    // An invisible request opens no window: 7 keywords give -7. This comes before the beep, so
    // such a request stays silent even when nothing is found.
    if (!request.visible)
        return {-count};
    if (count > 0)
        return CKwIndexDlg_Drill(context, kernel, index, record).Ask();
    kernel.host().application->Beep();
    kernel.host().application->SetStatusText(kernel.messenger().LoadString(kNoKeywordString));
    return {0};
}

CKwIndexDlg_Drill::CKwIndexDlg_Drill(const DialogContext& context, const EditorKernel& kernel,
                                     const KeywordIndex& index, const KwIndexRecord& record)
    : KeywordPicker(context, kIndexTitle, index) {
    QLabel* heading = AddText(ToQString(record.description));
    QFont headingFont = font();
    headingFont.setBold(true);
    headingFont.setItalic(true);
    heading->setFont(headingFont);
    AddPane(kKeywordsLabel, MakeKeywordList())->SetLines(index_.KeywordsOf(record));
    // Open builds this dialog only for at least one keyword, so there is a first line to select
    // and the buttons work at once.
    keywords_->Select(0);
    AddKeywordButtons();
    AddButton({"F&ull index", "&Index complet"}, IndexChoice::kFullIndex)
        ->setToolTip(ToQString(kernel.messenger().LoadString(kFullIndexString)));
    SetDraggable();

    // One line more than there are keywords, within 5 to 35: 3 keywords give 5 lines, 12 give 13
    // and 100 give 35.
    const int lines = std::clamp(keywords_->topLevelItemCount() + 1, 5, 35);
    // Swaps the list's own height in the hint for the height of those lines. The row height is
    // taken from row 0, so the list must be filled first.
    resize(720, sizeHint().height() - keywords_->sizeHint().height() + lines * keywords_->sizeHintForRow(0));
}

}  // namespace korvan
