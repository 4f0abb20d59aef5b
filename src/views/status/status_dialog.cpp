/*
 * Shows how far a return has come and hands what the preparer changes to the StatusModel at once.
 * The constructor builds the groups of widgets and records them in items_, efileRows_ and
 * destinations_, beside the number by which the model knows them. Refresh walks these records and
 * copies the model's state into the widgets. It follows a tick or a list choice, so that whatever
 * else the model altered shows too, while typed text goes to the model without it. A change that
 * the model turns down ends in a beep. Resetting and listing the tags run in dialogs of their own.
 */
#include "views/status/status_dialog.h"

#include <QtWidgets>

#include "editor/status/status_model.h"
#include "kernel/setup/editor_kernel.h"
#include "views/bars/icons.h"

namespace korvan {
namespace {

constexpr int kReadOnlyString = 97;
// A tag row reads this table, kTagKinds and kTagColours at the same position, so the three must
// keep the same length and order.
constexpr int kTagPatterns[] = {2747, 2748, 2749, 2750, 2751};
constexpr ReviewTagKind kTagKinds[] = {ReviewTagKind::ToDo, ReviewTagKind::Answered, ReviewTagKind::Done,
                                       ReviewTagKind::ForClient, ReviewTagKind::DocumentRequest};
// What the review library's list answers when the preparer asks for the tags to go.
constexpr int kDeleteTagsAnswer = 2716;
constexpr int kResetHelpTopic = 266;
// The colour of each kind's tag, in the order of the rows.
constexpr QRgb kTagColours[] = {0xC62828, 0x1565C0, 0x2E7D32, 0xEF6C00, 0x6A1B9A};
// QColor ignores the alpha byte of a QRgb, so these values without one still give opaque colours.
constexpr QRgb kTitleColour = 0x000080;

// The numbers are the model's, and their order here is the order on screen, which is why 18 stands
// between 2 and 3. A number added here also needs a row in kItemLabels, or its check box has no
// text.
constexpr int kStepsBeforeFiling[] = {1, 2, 18, 3, 19, 31, 4, 5, 10};
constexpr int kStepsAfterFiling[] = {9, 11, 13, 12, 25, 27, 29, 36, 37};
constexpr int kLocks[] = {100, 101};

// Each step is named as the progress list names its code, where the list names it.
constexpr std::pair<int, Phrase> kItemLabels[] = {
    {1, {"Return &completed", "Déclaration ter&minée"}},
    {2, {"Return &verified", "Déclaration &vérifiée"}},
    {3, {"&Federal return printed", "Déclaration &fédérale imprimée"}},
    {4, {"Return printed for signing", "Déclaration imprimée pour signature"}},
    {5, {"Return signed by the client", "Déclaration signée par le client"}},
    {9, {"Federal return filed on paper", "Déclaration fédérale produite sur papier"}},
    {10, {"Return given to the client", "Déclaration remise au client"}},
    {11, {"Quebec return filed on paper", "Déclaration du Québec produite sur papier"}},
    {12, {"Payment received", "Paiement reçu"}},
    {13, {"Filed in a&nother way", "Produite d'une au&tre façon"}},
    {18, {"Changes &reviewed", "Modifications &révisées"}},
    {19, {"&Quebec return printed", "Déclaration du &Québec imprimée"}},
    {25, {"Authorization form signed", "Formulaire d'autorisation signé"}},
    {27, {"Documents returned to the client", "Documents rendus au client"}},
    {29, {"Invoice sent", "Facture envoyée"}},
    {31, {"Return mailed", "Déclaration postée"}},
    {36, {"Engagement letter signed", "Lettre de mission signée"}},
    {37, {"Client to call back next year", "Client à rappeler l'an prochain"}},
    {100, {"Federal print queue locked", "File d'impression fédérale verrouillée"}},
    {101, {"Quebec print queue locked", "File d'impression du Québec verrouillée"}},
};

// A corporation's and a partnership's list names the first step by what it does to the return.
constexpr std::pair<int, Phrase> kBusinessItemLabels[] = {
    {1, {"Loc&ked", "Verr&ouillée"}},
};

// Read by position with the model's row number, not looked up by a key, so the order matters.
constexpr Phrase kEfileLabels[kEfileRows] = {
    {"Federal", "Fédéral"}, {"Quebec", "Québec"}, {"Ontario", "Ontario"}, {"Alberta", "Alberta"}};

// The indexes have gaps. A destination that the layout names and this table lacks gets an empty
// label.
constexpr std::pair<int, Phrase> kDestinationLabels[] = {
    {0, {"Federal copy (CRA)", "Copie fédérale (ARC)"}},
    {1, {"Quebec copy (RQ)", "Copie du Québec (RQ)"}},
    {4, {"Beneficiary slips", "Feuillets des bénéficiaires"}},
    {5, {"Client copy", "Copie du client"}},
    {6, {"Office copy", "Copie du bureau"}},
    {7, {"Working copy", "Copie de travail"}},
    {9, {"Letter to the client", "Lettre au client"}},
    {10, {"Custom destination 1", "Destination personnalisée 1"}},
    {11, {"Custom destination 2", "Destination personnalisée 2"}},
    {14, {"Other jurisdictions", "Autres juridictions"}},
    {15, {"Alberta Revenue", "Revenu Alberta"}},
};

constexpr std::pair<ReturnType, Phrase> kTitles[] = {
    {ReturnType::T1, {"Status of the individual's return", "État de la déclaration du particulier"}},
    {ReturnType::T2, {"Status of the corporation's return", "État de la déclaration de la société"}},
    {ReturnType::T3, {"Status of the trust's return", "État de la déclaration de la fiducie"}},
    {ReturnType::T5013,
     {"Status of the partnership's return", "État de la déclaration de la société de personnes"}},
};

// Searches the table from the front and returns a reference into it, so the table must outlive the
// use of the label; those in this namespace do. A key that is not found gives the empty phrase,
// which ProgressItemLabel relies on to tell that a table has no label of its own. That phrase is
// static for the same reason: a reference to it leaves the function.
template <typename Key, std::size_t N>
const Phrase& LabelOf(const std::pair<Key, Phrase> (&table)[N], Key key) {
    static constexpr Phrase kNone{"", ""};
    const auto* found = std::ranges::find(table, key, [](const auto& row) { return row.first; });
    return found != std::end(table) ? found->second : kNone;
}

// The first number limits what can be typed, the second sets the least width, in zeros of the
// field's font. With zeros 7 pixels wide, MakeLine(60, 18) takes 60 characters and is at least 18
// * 7 + 12 = 138 pixels wide.
QLineEdit* MakeLine(int longest, int shownCharacters) {
    auto* line = new QLineEdit;
    line->setMaxLength(longest);
    line->setMinimumWidth(line->fontMetrics().horizontalAdvance(QString(shownCharacters, '0')) + 12);
    return line;
}

// A field that the preparer may not change stays legible.
void Allow(QLineEdit& line, bool enabled, bool editable) {
    // The two flags are independent: a line that is enabled but not editable can still be selected
    // and copied from, while a disabled one is greyed.
    line.setEnabled(enabled);
    line.setReadOnly(!editable);
    // A box that takes no typing keeps its text to be read and copied, drawn in the window's colour.
    QPalette palette = QApplication::palette(&line);
    // The palette starts from the application's and not from the line's own, so a later call with
    // `editable` true brings the normal background back.
    if (!editable)
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    line.setPalette(palette);
}

// A luggage tag in the kind's colour. A label greys it while it is disabled.
QPixmap TagPicture(QColor colour) {
    constexpr int kSize = 16;
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The tag's point is at the left, halfway up the 16 pixels. The hole is centred at the same
    // height and reaches from x 4 to x 7; it is drawn after the body, which would cover it
    // otherwise.
    const QPolygonF outline({{1.5, 8}, {6, 3}, {14.5, 3}, {14.5, 13}, {6, 13}});
    painter.setPen(QPen(colour.darker(140), 1));
    painter.setBrush(colour);
    painter.drawPolygon(outline);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(5.5, 8), 1.5, 1.5);
    return picture;
}

// Leaves an equal text alone, because setText moves the cursor to the end and drops the undo
// history, and Refresh passes through here after every tick. As setText does not emit textEdited,
// nothing written here goes back to the model.
void SetText(QLineEdit& line, std::string_view text) {
    const QString shown = ToQString(text);
    if (line.text() != shown)
        line.setText(shown);
}

// Gathers the answer in choice_ while it is open and touches no return itself. Its caller gets the
// choice from Ask and applies it.
class CResetStatusDlg final : public Dialog {
public:
    CResetStatusDlg(const DialogContext& context, bool mayRemovePrint, bool mayRemoveEfile)
        : Dialog(context, {"Reset the status", "Réinitialiser l'état"}) {
        AddText(Text(
            {"Start the status of this return again from:", "Recommencer l'état de cette déclaration :"}));
        constexpr std::pair<int, Phrase> kKinds[] = {
            {StatusResetChoice::NotStarted, {"&In progress", "&En cours"}},
            {StatusResetChoice::CarriedForward,
             {"&Carried forward, not started", "&Reportée, non commencée"}},
            {StatusResetChoice::Inactive, {"Client set &aside (inactive)", "Client mis de &côté (inactif)"}},
            {StatusResetChoice::None, {"&Keep the status as it is", "&Garder l'état tel quel"}},
            {StatusResetChoice::Reopened,
             {"Clear every mark and &reactivate", "Effacer toutes les marques et &réactiver"}},
        };
        for (const auto& [kind, label] : kKinds) {
            // The button for the kind that choice_ starts with is marked, so pressing OK at once
            // returns what the dialog shows.
            QRadioButton* button = AddRadioButton(label, kind == choice_.kind);
            // A change of choice toggles two buttons, the old one off and the new one on. Without
            // the test, the one going off could store its kind over the new one.
            connect(button, &QRadioButton::toggled, this, [this, kind](bool on) {
                if (on)
                    choice_.kind = kind;
            });
        }
        body().addSpacing(8);
        QCheckBox* print = AddCheckBox(
            {"Remove the calculated &print results", "Supprimer les résultats d'im&pression calculés"});
        // A box that is disabled cannot be ticked, so its flag in choice_ keeps its starting
        // value.
        print->setEnabled(mayRemovePrint);
        connect(print, &QCheckBox::toggled, this, [this](bool on) { choice_.removePrintResults = on; });
        QCheckBox* efile = AddCheckBox(
            {"Remove the calculated &e-file results", "Supprimer les résultats de &transmission calculés"});
        efile->setEnabled(mayRemoveEfile);
        connect(efile, &QCheckBox::toggled, this, [this](bool on) { choice_.removeEfileResults = on; });
        AddOkCancel();
        AddHelp(kResetHelpTopic);
    }

    // Empty when cancelled. That differs from an accepted choice of the kind None, which keeps the
    // status but may still ask for calculated results to be removed.
    std::optional<StatusResetChoice> Ask() {
        return Run() == Accepted ? std::optional(choice_) : std::nullopt;
    }

private:
    StatusResetChoice choice_;
};

// Shows the tags as they were handed in and deletes nothing itself. The delete button carries
// kDeleteTagsAnswer, by which OnListTags learns that the tags are to go.
class CReviewTagsDlg final : public Dialog {
public:
    CReviewTagsDlg(const DialogContext& context, const std::vector<ReviewTag>& tags, bool mayDelete)
        : Dialog(context, {"Review tags", "Rappels de révision"}) {
        auto* list = AddPane({"&Tags of this return:", "&Rappels de cette déclaration :"}, new QTreeWidget);
        list->setRootIsDecorated(false);
        list->setHeaderLabels(
            {Text({"Kind", "Type"}), Text({"Date", "Date"}), Text({"By", "Par"}), Text({"Text", "Texte"})});
        constexpr Phrase kKindNames[] = {{"To do", "À traiter"},
                                         {"Answered", "Répondu"},
                                         {"Done", "Traité"},
                                         {"For the client", "Pour le client"},
                                         {"Document", "Document"}};
        for (const ReviewTag& tag : tags) {
            // Kinds count from 1, so kind 1 reads the first name, "To do". Kind 0 or one above
            // kReviewTagKinds leaves the cell blank instead of reading outside the names; a
            // negative one would turn huge in the cast and fail the same test.
            const auto kind = static_cast<std::size_t>(tag.kind);
            const QString kindName =
                kind >= 1 && kind <= kReviewTagKinds ? Text(kKindNames[kind - 1]) : QString();
            list->addTopLevelItem(new QTreeWidgetItem(
                {kindName, ToQString(tag.date), ToQString(tag.author), ToQString(tag.text)}));
        }
        // Done after the rows are in, since the width is taken from the contents. The kind and the
        // date are fitted.
        list->resizeColumnToContents(0);
        list->resizeColumnToContents(1);
        list->setMinimumWidth(520);
        QPushButton* remove =
            AddButton({"&Delete all tags", "&Supprimer tous les rappels"}, kDeleteTagsAnswer);
        remove->setEnabled(mayDelete);
        AddOk({"Close", "Fermer"});
    }
};

}  // namespace

// Looks in the business table first for a corporation or a partnership, then in the common one.
// Step 1 is thus "Locked" for a T2 and "Return completed" for a T1, while step 2 reads the same
// for both. A step in neither table gives an empty phrase.
const Phrase& ProgressItemLabel(ReturnType type, int item) {
    const bool business = type == ReturnType::T2 || type == ReturnType::T5013;
    if (const Phrase& own = LabelOf(kBusinessItemLabels, item); business && !own.english.empty())
        return own;
    return LabelOf(kItemLabels, item);
}

CStatusDlg::CStatusDlg(const DialogContext& context, StatusModel& model)
    : Dialog(context, {"Status", "État"}), model_(model) {
    SetDraggable();
    body().addLayout(MakeTitle());

    auto* columns = new QHBoxLayout;
    columns->addWidget(MakeProgress(kStepsBeforeFiling, {"Preparation", "Préparation"}));
    columns->addWidget(MakeProgress(kStepsAfterFiling, {"Filing and follow-up", "Production et suivi"}));
    auto* right = new QVBoxLayout;
    right->addWidget(MakeEfileRows());
    right->addWidget(MakeProgress(kLocks, {"Print queue", "File d'impression"}));
    right->addStretch();
    columns->addLayout(right);
    body().addLayout(columns);

    auto* lower = new QHBoxLayout;
    lower->addWidget(MakeDestinations(), 1);
    lower->addWidget(MakeTags(), 1);
    body().addLayout(lower);

    reset_ = AddAction({"R&eset...", "Réi&nitialiser..."});
    connect(reset_, &QPushButton::clicked, this, &CStatusDlg::OnStatusReset);
    AddOkCancel();
    AddHelp(model_.layout().helpTopic);
    // Must come last: it uses reset_, the tag labels and the tag buttons, which the lines above
    // create.
    Refresh();
}

// The title is put together once, and Refresh does not touch it, so the read-only remark tells how
// the return stood when the dialog was made.
QLayout* CStatusDlg::MakeTitle() {
    const Language language = model_.language();
    QString title = Text(LabelOf(kTitles, model_.returnType()));
    // French sets a space before the colon as well as after it.
    title += language == Language::French ? " : " : ": ";
    title += ToQString(model_.clientName());
    if (!model_.editable()) {
        const std::optional<std::string> readOnly = model_.FindString(kReadOnlyString);
        title += "  " + (readOnly ? ToQString(*readOnly) : Text({"(Read only)", "(Lecture seule)"}));
    }
    title_ = new QLabel(title);
    // A client's name may hold characters such as "<" or "&"; as plain text they show as they are
    // and are not taken for markup.
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    QFont font = title_->font();
    font.setFamily("Arial");
    font.setBold(true);
    font.setPixelSize(16);
    title_->setFont(font);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, QColor(kTitleColour));
    title_->setPalette(palette);
    // The picture of the status command, at the end of the title line.
    auto* picture = new QLabel;
    picture->setPixmap(CommandIcon(Command::StatusReport).pixmap(32, 32));
    picture->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* line = new QHBoxLayout;
    line->addWidget(title_, 1);
    line->addWidget(picture);
    return line;
}

// Adds a step's check box, its date and, where it has one, its note. A step that the model does
// not show gets no widgets and no place in items_, so Refresh need not ask about it.
void CStatusDlg::AddItem(QGridLayout& grid, int number) {
    const ProgressItem& item = model_.item(number);
    if (!item.shown)
        return;
    // Taken before anything is added, since adding makes the count grow. An item in row 3 has its
    // note in row 4, across both columns, and the next item then starts in row 5.
    const int row = grid.rowCount();
    ItemControls controls{number, new QCheckBox(Text(ProgressItemLabel(model_.returnType(), number))),
                          MakeLine(10, 10), item.hasNote ? MakeLine(60, 18) : nullptr};
    controls.date->setAccessibleName(AccessibleName(controls.check->text()));
    grid.addWidget(controls.check, row, 0);
    grid.addWidget(controls.date, row, 1);
    // Refresh runs after a refusal too: the click has already changed the box, and this puts it
    // back to what the model holds.
    connect(controls.check, &QCheckBox::clicked, this, [this, number](bool on) {
        if (!model_.Tick(number, on))
            Refused();
        Refresh();
    });
    // The textEdited signal comes from typing and not from SetText, so a refresh does not report
    // dates as edits. No Refresh follows here, which leaves a half-typed date in place.
    connect(controls.date, &QLineEdit::textEdited, this, [this, number](const QString& text) {
        if (!model_.SetDate(number, ToEditorText(text)))
            Refused();
    });
    if (controls.note) {
        controls.note->setPlaceholderText(Text({"Note", "Note"}));
        grid.addWidget(controls.note, row + 1, 0, 1, 2);
        connect(controls.note, &QLineEdit::textEdited, this, [this, number](const QString& text) {
            if (!model_.SetNote(number, ToEditorText(text)))
                Refused();
        });
    }
    items_.push_back(controls);
}

QWidget* CStatusDlg::MakeProgress(std::span<const int> items, const Phrase& heading) {
    auto* box = new QGroupBox(Text(heading));
    auto* grid = new QGridLayout(box);
    for (const int number : items)
        AddItem(*grid, number);
    // The empty row after the last one takes the spare height, so the items stay together at the
    // top when a neighbouring group is taller.
    grid->setRowStretch(grid->rowCount(), 1);
    return box;
}

QWidget* CStatusDlg::MakeEfileRows() {
    auto* box = new QGroupBox(Text({"Electronic filing", "Transmission électronique"}));
    auto* grid = new QGridLayout(box);
    for (int row = 0; row < kEfileRows; ++row) {
        if (!model_.efileRow(row).listed)
            continue;
        // The model's row is kept because it can differ from the place on screen. If only rows 0
        // and 2 are listed, Ontario comes second but still goes to the model as 2.
        EfileControls controls{row, new QComboBox, MakeLine(10, 10), MakeLine(60, 18)};
        const int line = grid->rowCount();
        auto* label = new QLabel(Text(kEfileLabels[row]));
        label->setBuddy(controls.list);
        controls.list->setAccessibleName(label->text());
        controls.list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        controls.note->setPlaceholderText(Text({"Note", "Note"}));
        grid->addWidget(label, line, 0);
        grid->addWidget(controls.list, line, 1);
        grid->addWidget(controls.date, line, 2);
        grid->addWidget(controls.note, line + 1, 1, 1, 2);
        // The activated signal comes from the user's choice and not from filling the list. The
        // item's data, not its position, is what the model is given. The list pointer is captured
        // by copy because `controls` ends with this pass of the loop.
        connect(controls.list, &QComboBox::activated, this, [this, row, list = controls.list](int index) {
            if (!model_.SelectEfile(row, list->itemData(index).toInt()))
                Refused();
            Refresh();
        });
        connect(controls.date, &QLineEdit::textEdited, this, [this, row](const QString& text) {
            if (!model_.SetEfileDate(row, ToEditorText(text)))
                Refused();
        });
        connect(controls.note, &QLineEdit::textEdited, this, [this, row](const QString& text) {
            if (!model_.SetEfileNote(row, ToEditorText(text)))
                Refused();
        });
        efileRows_.push_back(controls);
    }
    return box;
}

QWidget* CStatusDlg::MakeDestinations() {
    auto* box = new QGroupBox(Text({"Print destinations", "Destinations d'impression"}));
    auto* grid = new QGridLayout(box);
    // Two columns, so that the dialog fits a small screen.
    const std::vector<int>& shown = model_.layout().destinations;
    // Rounds up, so the left column takes the odd one. Seven destinations make 4 rows, and the one
    // at 5 lands in row 1 with its label in column 2 and its list in column 3. With none, `rows`
    // is 0, but the loop that divides by it does not run.
    const int rows = (static_cast<int>(shown.size()) + 1) / 2;
    for (int at = 0; at < static_cast<int>(shown.size()); ++at) {
        const int index = shown[static_cast<std::size_t>(at)];
        DestinationControls controls{index, new QComboBox};
        auto* label = new QLabel(Text(LabelOf(kDestinationLabels, index)));
        label->setBuddy(controls.list);
        controls.list->setAccessibleName(label->text());
        grid->addWidget(label, at % rows, at / rows * 2);
        grid->addWidget(controls.list, at % rows, at / rows * 2 + 1);
        connect(controls.list, &QComboBox::activated, this, [this, index, list = controls.list](int at) {
            if (!model_.SelectPrtDest(index, list->itemData(at).toInt()))
                Refused();
            Refresh();
        });
        destinations_.push_back(controls);
    }
    return box;
}

// Builds the rows without their texts, which RefreshTags sets. It also makes the notice that
// stands in for the rows when the counts cannot be read, hidden until then.
QWidget* CStatusDlg::MakeTags() {
    auto* box = new QGroupBox(Text({"Review tags", "Rappels de révision"}));
    auto* column = new QVBoxLayout(box);
    for (std::size_t row = 0; row < std::size(kTagPatterns); ++row) {
        auto* line = new QHBoxLayout;
        tagIcons_.push_back(new QLabel);
        tagIcons_.back()->setPixmap(TagPicture(QColor(kTagColours[row])));
        tagRows_.push_back(new QLabel);
        tagRows_.back()->setTextFormat(Qt::PlainText);
        line->addWidget(tagIcons_.back());
        line->addWidget(tagRows_.back(), 1);
        column->addLayout(line);
    }
    // Otherwise a damaged file would pass for a return without tags.
    tagsUnreadable_ = new QLabel(
        Text({"The office's file of review tags, review/tags.db in the data folder, is damaged or cannot be "
              "read, so this return's tags cannot be shown. Have the file restored from a backup.",
              "Le fichier des rappels de révision du bureau, review/tags.db dans le dossier des données, est "
              "endommagé ou illisible\u00A0; les rappels de cette déclaration ne peuvent donc être affichés. "
              "Faites restaurer le fichier depuis une sauvegarde."}));
    tagsUnreadable_->setObjectName("tagsUnreadable");
    tagsUnreadable_->setWordWrap(true);
    tagsUnreadable_->hide();
    column->addWidget(tagsUnreadable_);
    auto* buttons = new QHBoxLayout;
    listTags_ = new QPushButton(Text({"&List the tags...", "Affic&her les rappels..."}));
    deleteTags_ = new QPushButton(Text({"&Delete the tags", "&Supprimer les rappels"}));
    // A dialog's push buttons are auto-default unless told otherwise, and could then take an Enter
    // meant for OK; for the delete button that would cost the tags.
    listTags_->setAutoDefault(false);
    deleteTags_->setAutoDefault(false);
    connect(listTags_, &QPushButton::clicked, this, &CStatusDlg::OnListTags);
    connect(deleteTags_, &QPushButton::clicked, this, &CStatusDlg::OnDeleteTags);
    buttons->addWidget(listTags_);
    buttons->addWidget(deleteTags_);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
    return box;
}

// Falls back to the choice's position as a number when the message strings lack it, so the entry
// can still be told from its neighbours.
QString CStatusDlg::ChoiceText(int choice) const {
    if (const std::optional<std::string> text = model_.FindString(choice))
        return ToQString(*text);
    return QString::number(ChoicePosition(choice));
}

// Rebuilds the list from scratch, with the choice's number as the data of each entry; the handlers
// of the lists read it back. The blocker keeps the signals of clearing and filling from going out.
void CStatusDlg::RefreshChoices(QComboBox& list, const OfferedChoices& offered) const {
    const QSignalBlocker blocker(list);
    list.clear();
    for (const int choice : offered.choices)
        list.addItem(ChoiceText(choice), choice);
    // A selected state that is not among the offered ones is not found, which gives -1 and leaves
    // no entry current; the placeholder then shows its text. With 5 and 6 offered and 9 selected,
    // the list reads as 9 but opens on 5 and 6. A selected value of 0 or less shows nothing.
    list.setCurrentIndex(list.findData(offered.selected));
    // A state that no one chooses still shows.
    list.setPlaceholderText(offered.selected > 0 ? ChoiceText(offered.selected) : QString());
}

// Goes one way, from the model to the widgets, and may be called at any time after the constructor
// has built them.
void CStatusDlg::Refresh() {
    const bool editable = model_.editable();
    for (const ItemControls& controls : items_) {
        const ProgressItem& item = model_.item(controls.number);
        const QSignalBlocker blocker(controls.check);
        controls.check->setChecked(item.ticked);
        controls.check->setEnabled(model_.IsCheckEnabled(controls.number));
        SetText(*controls.date, item.date);
        Allow(*controls.date, model_.IsDateEnabled(controls.number), editable);
        if (controls.note) {
            SetText(*controls.note, item.note);
            Allow(*controls.note, model_.IsNoteEnabled(controls.number), editable);
        }
    }
    for (const EfileControls& controls : efileRows_) {
        const EfileRow& row = model_.efileRow(controls.row);
        RefreshChoices(*controls.list, model_.EfileChoices(controls.row));
        // A list has no state for reading only, so it is disabled both for a read-only row and for
        // a return that may not be edited. The date and the note are disabled for the read-only
        // row alone; otherwise they stay legible through Allow.
        controls.list->setEnabled(editable && !row.readOnly);
        SetText(*controls.date, row.date);
        SetText(*controls.note, row.note);
        Allow(*controls.date, !row.readOnly, editable);
        Allow(*controls.note, !row.readOnly, editable);
    }
    for (const DestinationControls& controls : destinations_) {
        RefreshChoices(*controls.list, model_.DestinationChoices(controls.index));
        controls.list->setEnabled(editable && model_.destinationsPresent());
    }
    reset_->setEnabled(model_.MayReset());
    RefreshTags();
}

// Separate from Refresh because deleting the tags changes nothing else that the dialog shows.
void CStatusDlg::RefreshTags() {
    const bool supported = model_.tagsSupported();
    const ReviewTagCounts& counts = model_.tagCounts();
    for (std::size_t row = 0; row < tagRows_.size(); ++row) {
        const std::optional<std::string> pattern = model_.FindString(kTagPatterns[row]);
        const int count = counts.of(kTagKinds[row]);
        // If the message strings lack the pattern, the bare "%d" stands in for it.
        tagRows_[row]->setText(ToQString(TagCountText(pattern.value_or("%d"), count, model_.language())));
        // With a count of 0 the picture is greyed and the text beside it is not; without support
        // for tags both are.
        tagIcons_[row]->setEnabled(supported && count > 0);
        tagRows_[row]->setEnabled(supported);
        // Counts that could not be read are not shown as none.
        tagIcons_[row]->setHidden(counts.unreadable);
        tagRows_[row]->setHidden(counts.unreadable);
    }
    // The rows and the notice take turns: unreadable counts hide the rows, and the notice appears
    // if tags are supported at all.
    tagsUnreadable_->setVisible(supported && counts.unreadable);
    listTags_->setEnabled(model_.MayListTags());
    deleteTags_->setEnabled(model_.MayDeleteTags());
}

// Only sounds the refusal. Putting a widget back to the model's state is left to the caller, which
// calls Refresh where that is needed.
void CStatusDlg::Refused() {
    model_.Beep();
}

void CStatusDlg::OnStatusReset() {
    // Asked again although Refresh sets the button, because typing a date or a note changes the
    // model without a refresh, so the button may lag behind it.
    if (!model_.MayReset()) {
        Refused();
        return;
    }
    CResetStatusDlg reset(childContext(), model_.MayRemovePrintResults(), model_.MayRemoveEfileResults());
    if (const std::optional<StatusResetChoice> choice = reset.Ask()) {
        // An applied reset also closes this dialog as accepted, so no refresh is needed.
        // Cancelling the reset leaves the dialog open and the model as it was.
        model_.ApplyReset(*choice);
        accept();
    }
}

void CStatusDlg::OnListTags() {
    if (!model_.MayListTags())
        return;
    CReviewTagsDlg list(childContext(), model_.ListTags(), model_.MayDeleteTags());
    // The list has already ended when the deletion starts, so it does not show tags that are gone.
    if (list.Run() == kDeleteTagsAnswer)
        OnDeleteTags();
}

// The tags are read anew whether or not the model deleted them, so the counts and both buttons
// show what is really left.
void CStatusDlg::OnDeleteTags() {
    if (!model_.DeleteTags())
        Refused();
    RefreshTags();
}

}  // namespace korvan
