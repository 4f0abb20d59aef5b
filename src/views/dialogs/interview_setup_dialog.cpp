/*
 * Joins two lists to two models: InterviewTopics holds the ticks, and KeywordIndex gives the
 * keywords of the current topic. Row n of the topic list is line n of topics_.lines(), and
 * ticking, redrawing and looking up keywords all depend on that order. A click on a topic goes
 * from the list to the model, while All and None change the model and then redraw the list. The
 * kernel's topic table changes only when accept calls Apply.
 */
#include "views/dialogs/interview_setup_dialog.h"

#include <QtWidgets>

#include "kernel/catalogue/topic_table.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/tax_return.h"
#include "views/bars/icons.h"
#include "views/dialogs/keyword_list_box.h"

namespace korvan {
namespace {

constexpr int kHelpTopic = 699;
constexpr int kHeadingString = 524;
constexpr int kSaveDefaultString = 523;

// The strings that name this client, and all clients of its kind.
struct ClientKindStrings {
    int one;
    int all;
};

// T2, T3 and T5013 are settled by the return type alone; T1 goes on to the client's role. A T3
// gives {522, 529} for any role, a spouse's T1 gives {518, 525}, and a role not listed gives {519,
// 526}.
ClientKindStrings StringsFor(const TaxReturn& taxReturn) {
    switch (taxReturn.returnType()) {
    case ReturnType::T2: return {521, 528};
    case ReturnType::T3: return {522, 529};
    case ReturnType::T5013: return {942, 943};
    case ReturnType::T1: break;
    }
    switch (taxReturn.client.role) {
    case MemberRole::Spouse: return {518, 525};
    case MemberRole::HeadsDependant:
    case MemberRole::SpousesDependant: return {520, 527};
    default: return {519, 526};
    }
}

// The partial state means that the topic has data, not that it is half chosen. It gives the shaded
// box that the dialog's heading explains.
Qt::CheckState CheckStateOf(InterviewTopics::State state) {
    if (state == InterviewTopics::State::HasData)
        return Qt::PartiallyChecked;
    return state == InterviewTopics::State::Ticked ? Qt::Checked : Qt::Unchecked;
}

}  // namespace

CInterviewSetupDlg::CInterviewSetupDlg(const DialogContext& context, const EditorKernel& kernel)
    : Dialog(context, {"Interview setup", "Configuration de l'entrevue"}),
      kernel_(kernel),
      topics_(kernel),
      index_(kernel) {
    const Messenger& messenger = kernel.messenger();
    const ClientKindStrings kind = StringsFor(kernel.taxReturn());
    setWindowIcon(CommandIcon(Command::InterviewSetup));
    AddText(ToQString(messenger.LoadString(kHeadingString, {messenger.LoadString(kind.one)})) + " " +
            Text({"A shaded topic has data, and is always shown.",
                  "Un sujet ombré contient des données et s'affiche toujours."}));

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    body().addLayout(columns, 1);
    columns->addLayout(left, 2);
    columns->addLayout(right, 3);
    // This connects the current row to ShowKeywords, which uses keywords_. No row may become
    // current until AddKeywordColumn has made that list.
    AddTopicColumn(*left);
    AddKeywordColumn(*right);

    QPushButton* saveDefault = AddAction({"", ""});
    saveDefault->setText(
        ToQString(messenger.LoadString(kSaveDefaultString, {messenger.LoadString(kind.all)})));
    // Saves the ticks as they stand and leaves the dialog open; cancelling afterwards does not
    // undo it.
    connect(saveDefault, &QPushButton::clicked, this, [this] { topics_.SaveAsDefault(); });
    AddOkCancel();
    AddHelp(kHelpTopic);
    // Changing the current row from none to 0 calls ShowKeywords, which is what first fills the
    // keyword list.
    topicList_->setCurrentRow(0);
    // Gathers the keywords of all topics just to measure them, so that the list keeps its width
    // when the topic changes. A keyword listed under two topics does no harm here.
    std::vector<KeywordLine> every;
    for (const InterviewTopics::Line& line : topics_.lines())
        std::ranges::move(index_.KeywordsOf(*kernel_.topics().GetItem(line.position)),
                          std::back_inserter(every));
    SetShownWidth(*keywords_, keywords_->WidthToShow(every));
    // Includes the scroll bar, so that its appearance does not cover the end of the longest topic.
    SetShownWidth(*topicList_, topicList_->sizeHintForColumn(0) + topicList_->frameWidth() * 2 +
                                   style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, topicList_));
    resize(std::max(900, sizeHint().width()), 560);
}

void CInterviewSetupDlg::AddTopicColumn(QVBoxLayout& column) {
    AddPaneTo(column, {"&Topics:", "&Sujets :"}, topicList_ = new QListWidget);
    for (const InterviewTopics::Line& line : topics_.lines()) {
        auto* item = new QListWidgetItem(ToQString(kernel_.topics().GetTopicName(line.position)), topicList_);
        // A fixed line still shows its mark, but the user cannot change it.
        item->setFlags(item->flags().setFlag(Qt::ItemIsUserCheckable, !line.isFixed));
    }
    // Comes before itemChanged is connected, so the first marks are not written back to the model.
    ShowTicks();
    connect(topicList_, &QListWidget::currentRowChanged, this, &CInterviewSetupDlg::ShowKeywords);
    // Later calls of ShowTicks do come through here, and change nothing: a ticked line is ticked
    // again, and a shaded one, which reads as not checked, is fixed, so Tick ignores it.
    connect(topicList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        topics_.Tick(static_cast<std::size_t>(topicList_->row(item)), item->checkState() == Qt::Checked);
    });

    auto* row = new QHBoxLayout;
    column.addLayout(row);
    const auto addTickAll = [&](const Phrase& label, bool ticked) {
        QPushButton* button = MakeButton(label);
        row->addWidget(button);
        // Copies ticked, since the button outlives this function and its parameters.
        connect(button, &QPushButton::clicked, this, [this, ticked] {
            topics_.TickAll(ticked);
            ShowTicks();
        });
    };
    addTickAll({"&All", "&Tous"}, true);
    addTickAll({"&None", "&Aucun"}, false);
    row->addStretch();
}

void CInterviewSetupDlg::AddKeywordColumn(QVBoxLayout& column) {
    AddPaneTo(column, {"&Keywords of the topic:", "&Mots-clés du sujet :"}, keywords_ = new CKwIndexListBox);
    auto* secondary =
        new QCheckBox(Text({"Show secondar&y keywords", "Afficher les mots-clés se&condaires"}));
    secondary->setChecked(index_.showSecondary);
    QPushButton* help = MakeButton({"Keyword help (F8)", "Aide du mot-clé (F8)"});
    help->setShortcut(Qt::Key_F8);
    auto* row = new QHBoxLayout;
    column.addLayout(row);
    row->addWidget(secondary, 1);
    row->addWidget(help);

    keywords_->EnableWithSelection(help);
    // Goes through the button, so a double click does nothing while the button is disabled.
    connect(keywords_, &QAbstractItemView::doubleClicked, help, &QPushButton::click);
    // Reads the selected line without a test for null, and so relies on EnableWithSelection above.
    connect(help, &QPushButton::clicked, this,
            [this] { OpenKeywordHelp(childContext(), index_, keywords_->selectedLine()->kwIndex); });
    connect(secondary, &QCheckBox::toggled, this, [this](bool on) {
        // The setting changes before the keywords are read again, so the new list follows it.
        index_.RememberShowSecondary(on);
        ShowKeywords();
    });
}

void CInterviewSetupDlg::ShowTicks() {
    int row = 0;
    for (const InterviewTopics::Line& line : topics_.lines())
        topicList_->item(row++)->setCheckState(CheckStateOf(line.state));
}

// A row is not a position in the topic table: the lines start at position 1, so row 0 stands for
// position 1. With no current row the list stays as it is.
void CInterviewSetupDlg::ShowKeywords() {
    const int row = topicList_->currentRow();
    if (row < 0)
        return;
    const int position = topics_.lines()[static_cast<std::size_t>(row)].position;
    keywords_->SetLines(index_.KeywordsOf(*kernel_.topics().GetItem(position)));
}

void CInterviewSetupDlg::accept() {
    // Comes before the dialog ends, so the caller finds the new selection in the table as soon as
    // the dialog returns.
    topics_.Apply();
    Dialog::accept();
}

}  // namespace korvan
