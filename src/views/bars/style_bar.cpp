#include "views/bars/style_bar.h"

#include <QtWidgets>

#include "editor/document/ckw_doc.h"
#include "platform/online_services.h"
#include "platform/utility.h"
#include "views/bars/icons.h"
#include "views/bars/tax_tool_bar.h"
#include "views/qt_text.h"
#include "views/rows/ckw_view.h"
#include "views/rows/field_cell.h"

namespace korvan {
namespace {

constexpr int kSecondRowTop = 36;
constexpr int kSecondRowHeight = 30;
constexpr int kListWidth = 200;
constexpr int kFirstSplit = 474;
constexpr int kLeastSplit = 335;
constexpr int kFirstInterviewYear = 2003;
// The letters stand for the lists' names in both languages: Plan, and Comparison or Comparaison.
constexpr QKeyCombination kPlanListKey = Qt::CTRL | Qt::SHIFT | Qt::Key_P;
constexpr QKeyCombination kComparisonListKey = Qt::CTRL | Qt::SHIFT | Qt::Key_C;

QLabel* MakeLine(QWidget* bar, int pixels, bool bold) {
    auto* line = new QLabel(bar);
    QFont font("Verdana");
    font.setPixelSize(pixels);
    font.setBold(bold);
    line->setFont(font);
    line->setTextFormat(Qt::PlainText);
    return line;
}

}  // namespace

Phrase IdentifierName(ReturnType type) {
    switch (type) {
    case ReturnType::T1: return {"SIN", "NAS"};
    case ReturnType::T2: return {"BN", "NE"};
    case ReturnType::T3: return {"TN", "NF"};
    case ReturnType::T5013: break;
    }
    return {"AN", "NC"};
}

// Asks for its lines each time it drops down, and hands the focus back to the view afterwards. Its key,
// from anywhere in the window, opens it; so does any key but Tab on the closed list while it has the focus,
// since a line is chosen only when the preparer confirms it: each choice loads a plan or a comparison.
class CKwEdStyleBar::DropList final : public QComboBox {
public:
    using Source = StyleBarList (CCkwView::*)() const;
    using Choice = bool (CCkwView::*)(int);

    DropList(QWidget* bar, const QString& name, const QKeySequence& key, CCkwView& view, Source source,
             Choice choice)
        : QComboBox(bar), view_(view), source_(source), choice_(choice) {
        setAccessibleName(name);
        setToolTip(name + " (" + key.toString(QKeySequence::NativeText) + ')');
        setFocusPolicy(Qt::TabFocus);
        setMaxVisibleItems(24);
        connect(this, &QComboBox::activated, this, &DropList::Choose);
        // The editor's frame would hear its own shortcuts only while the focus is in the return: the key
        // opens the list from anywhere in the window, the client list included, as the menus' keys do, but
        // not over a menu or another drop-down list that holds the keys while it is open.
        connect(new QShortcut(key, this, nullptr, nullptr, Qt::ApplicationShortcut), &QShortcut::activated,
                this, [this] {
                    if (isActiveWindow() && !QApplication::activePopupWidget())
                        showPopup();
                });
    }

    void Fill(const StyleBarList& list) {
        clear();
        for (const StyleBarList::Line& line : list.lines)
            addItem(ToQString(line.text), line.data);
        setCurrentIndex(list.selected ? static_cast<int>(*list.selected) : -1);
    }

    // What the closed list needs to show whole whichever of its lines is chosen, the one it shows included.
    int widthForLongestLine() const {
        int widest = fontMetrics().horizontalAdvance(currentText());
        for (const StyleBarList::Line& line : (view_.*source_)().lines)
            widest = std::max(widest, fontMetrics().horizontalAdvance(ToQString(line.text)));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, {widest, fontMetrics().height()}, this)
            .width();
    }

    void showPopup() override {
        Fill((view_.*source_)());
        view()->setMinimumWidth(view()->sizeHintForColumn(0));
        QComboBox::showPopup();
    }

    void hidePopup() override {
        const bool wasOpen = view()->isVisible();
        QComboBox::hidePopup();
        // Qt gives the focus back to the list that Tab reached once the popup has gone.
        if (wasOpen) {
            view_.setFocus();
            QMetaObject::invokeMethod(
                &view_, [this] { view_.setFocus(); }, Qt::QueuedConnection);
        }
    }

protected:
    // A stray turn of the wheel must not open another plan.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: QComboBox::keyPressEvent(event); return;
        case Qt::Key_Escape: view_.setFocus(); return;
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta: event->ignore(); return;
        default:
            if (event->modifiers() & ~(Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier))
                event->ignore();
            else
                showPopup();
        }
    }

private:
    void Choose(int line) {
        if (!(view_.*choice_)(itemData(line).toInt()))
            Fill((view_.*source_)());
    }

    CCkwView& view_;
    Source source_;
    Choice choice_;
};

CKwEdStyleBar::CKwEdStyleBar(CCkwDoc& doc, CCkwView& view, QWidget* parent)
    : QWidget(parent),
      kernel_(doc.kernel()),
      toolBar_(new CTaxToolBar(kernel_, doc.commands())),
      nameLine_(MakeLine(this, 12, true)),
      identifierLine_(MakeLine(this, 10, false)),
      plans_(new DropList(this, Text({"Return or plan", "Déclaration ou plan"}), kPlanListKey, view,
                          &CCkwView::FillPlanList, &CCkwView::OnPlanChosen)),
      comparisons_(new DropList(this, Text({"Comparison data", "Données de comparaison"}), kComparisonListKey,
                                view, &CCkwView::FillComparisonList, &CCkwView::OnComparisonModeChosen)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, kSecondRowHeight);
    layout->addWidget(toolBar_);
    setFixedHeight(kSecondRowTop + kSecondRowHeight);
    AddButtons();
    PlaceSecondRow(kFirstSplit);
    connect(comparisons_, &QComboBox::currentIndexChanged, this, [this] { PlaceSecondRow(splitX_); });
}

void CKwEdStyleBar::AddButtons() {
    const auto add = [this](Command command, const Phrase& name) {
        return toolBar_->AddBitmapButton(command, CommandIcon(command), Text(name));
    };
    UtilityLibrary& utility = *kernel_.host().utility;

    add(kClientListCommand, {"Client list", "Liste des clients"});
    add(Command::BringEditorForward, {"Keyword editor", "Éditeur de mots-clés"});
    add(kTaxReturnCommand, {"Calculated return", "Déclaration calculée"});
    toolBar_->addSeparator();
    add(Command::AddKeyword, {"Add a keyword", "Ajouter un mot-clé"});
    add(Command::FindKeyword, {"Find a keyword", "Rechercher un mot-clé"});
    add(Command::KeywordIndex, {"Keyword index", "Index des mots-clés"});
    if (kernel_.globals().taxYear >= kFirstInterviewYear) {
        add(Command::DarurOravuMode, {"Interview mode", "Mode entrevue"});
        add(Command::InterviewSetup, {"Interview setup", "Configuration de l'entrevue"});
    }
    toolBar_->addSeparator();
    add(Command::ZoomOut, {"Zoom out", "Zoom arrière"});
    add(Command::ZoomIn, {"Zoom in", "Zoom avant"});
    toolBar_->addSeparator();
    add(Command::StatusReport, {"Client status", "État du dossier"});
    add(Command::KeywordsVerified, {"Mark the data as verified", "Marquer les données comme vérifiées"});
    add(Command::PrintKeywords, {"Print the keywords", "Imprimer les mots-clés"});
    add(Command::FileSave, {"Save", "Enregistrer"});
    add(Command::Warnings, {"Errors and warnings", "Erreurs et avertissements"});
    toolBar_->addSeparator();
    QAction* newClient = add(Command::NewClient, {"New client", "Nouveau client"});
    if (kernel_.globals().returnType == ReturnType::T1) {
        newClient->setIcon(NewFamilyIcon());
        add(Command::OtherFamilyMember, {"Other family member", "Autre membre de la famille"});
    }
    if (utility.vault().IsDocVaultEnabled())
        add(kDocVaultCommand, {"Document vault", "Coffre-fort de documents"});
    if (utility.ZQScanDoc_Support() == UtilityLibrary::kFullScanning)
        add(kScanCommand, {"Scanned documents", "Documents numérisés"});
    add(Command::Help, {"Help", "Aide"});
}

// The view may ask before the bar has its width; the lists go there as soon as they fit.
void CKwEdStyleBar::LayoutControls(int splitX) {
    askedSplit_ = splitX;
    PlaceSecondRow(FittingSplit());
}

int CKwEdStyleBar::FittingSplit() const {
    return askedSplit_ > kLeastSplit && askedSplit_ < width() - kListWidth ? askedSplit_ : splitX_;
}

void CKwEdStyleBar::PlaceSecondRow(int splitX) {
    splitX_ = splitX;
    // The comparison list grows to the right as far as the bar goes, and then both lists move to the left,
    // as far as the name leaves room, rather than cut a line the comparison list may show.
    const int wanted = std::max(kListWidth - 1, comparisons_->widthForLongestLine());
    const int placedX = std::max(kLeastSplit, std::min(splitX, width() - 7 - wanted));
    const int lineWidth = placedX - kListWidth - 11;
    nameLine_->setGeometry(5, kSecondRowTop, lineWidth, 16);
    identifierLine_->setGeometry(5, kSecondRowTop + 15, lineWidth, 13);
    plans_->setGeometry(placedX - kListWidth - 1, kSecondRowTop + 2, kListWidth - 1, kSecondRowHeight - 5);
    QRect comparison = plans_->geometry().translated(kListWidth + 3, 0);
    const int room = width() - comparison.left() - 5;
    comparison.setWidth(std::max(comparison.width(), std::min(wanted, room)));
    comparisons_->setGeometry(comparison);
    ShowName();
}

void CKwEdStyleBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceSecondRow(FittingSplit());
}

void CKwEdStyleBar::SetClientText(std::string_view name, std::string_view identifier) {
    name_ = ToQString(name);
    ShowName();
    identifierLine_->setText(Text(IdentifierName(kernel_.globals().returnType)) + Text({": ", " : "}) +
                             ToQString(identifier));
}

// Cut as the fields' texts are, with "..." after what fits.
void CKwEdStyleBar::ShowName() {
    nameLine_->setText(FitTextToWidth(nameLine_->fontMetrics(), name_, nameLine_->width()));
}

void CKwEdStyleBar::SetPlanList(const StyleBarList& list) {
    plans_->Fill(list);
}

void CKwEdStyleBar::SetComparisonList(const StyleBarList& list) {
    comparisons_->Fill(list);
}

QString CKwEdStyleBar::Text(const Phrase& phrase) const {
    return ToQString(phrase, kernel_.globals().language);
}

}  // namespace korvan
