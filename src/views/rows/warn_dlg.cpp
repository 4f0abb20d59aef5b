#include "views/rows/warn_dlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/document/ckw_doc.h"
#include "platform/utility.h"
#include "views/qt_text.h"
#include "views/rows/row_symbols.h"

namespace korvan {
namespace {

constexpr int kHelpTopic = 246;
constexpr int kSaveString = 93;
constexpr int kLeaveString = 94;
constexpr int kPartnershipHeadingString = 1099;
constexpr int kSymbolSize = 16;

constexpr Phrase kTitle{"Errors and warnings", "Erreurs et avertissements"};
constexpr Phrase kHeading{"The checks found the following in this return:",
                          "La vérification a relevé ceci dans cette déclaration :"};
constexpr Phrase kOpensFor{"Open this window when there are", "Ouvrir cette fenêtre en présence"};
constexpr Phrase kGoTo{"&Go to keyword", "A&ller au mot-clé"};
constexpr Phrase kClose{"Close", "Fermer"};
constexpr Phrase kHelp{"&Help", "&Aide"};

constexpr std::pair<DiagWarnMode, Phrase> kConditions[] = {
    {DiagWarnMode::AnyFinding, {"errors or &warnings", "d'erreurs ou d'a&vertissements"}},
    {DiagWarnMode::ErrorsOrUnlisted, {"errors or &new warnings", "d'erreurs ou de &nouveaux avertissements"}},
    {DiagWarnMode::ErrorsOnly, {"errors &only", "d'erreurs &seulement"}},
};

RowSymbol SymbolOf(DiagnosticClass severity) {
    switch (severity) {
    case DiagnosticClass::Error: return RowSymbol::Error;
    case DiagnosticClass::Alert: return RowSymbol::Alert;
    case DiagnosticClass::Problem: return RowSymbol::Problem;
    case DiagnosticClass::Warning: return RowSymbol::Warning;
    case DiagnosticClass::Note: break;
    }
    return RowSymbol::Question;
}

QIcon SeverityIcon(DiagnosticClass severity, qreal pixelRatio) {
    QPixmap picture(QSize(kSymbolSize, kSymbolSize) * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    DrawSymbol(painter, SymbolOf(severity), QRectF(0, 0, kSymbolSize, kSymbolSize), Qt::black);
    painter.end();
    QIcon icon(picture);
    icon.addPixmap(picture, QIcon::Selected);  // untinted
    return icon;
}

}  // namespace

CWarnDlg::CWarnDlg(const EditorKernel& kernel, DiagWarnMode conditions, QWidget* parent)
    : QDialog(parent), kernel_(kernel), list_(new QListWidget) {
    setWindowTitle(Label(kTitle));
    auto* heading = new QLabel(kernel.globals().returnType == ReturnType::T5013
                                   ? ToQString(kernel.messenger().LoadString(kPartnershipHeadingString))
                                   : Label(kHeading));
    heading->setBuddy(list_);
    list_->setAccessibleName(Label(kTitle));
    list_->setIconSize({kSymbolSize, kSymbolSize});
    list_->setSpacing(2);
    list_->setWordWrap(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(list_, &QListWidget::itemDoubleClicked, this, &CWarnDlg::GoToSelected);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(list_, 1);
    layout->addWidget(MakeConditions(conditions));
    layout->addWidget(MakeButtons());
    goTo_->setDefault(true);
    list_->setFocus();
    resize(sizeHint().expandedTo({fontMetrics().height() * 34, fontMetrics().height() * 26}));
}

QString CWarnDlg::Label(const Phrase& phrase) const {
    return ToQString(phrase, kernel_.globals().language);
}

QWidget* CWarnDlg::MakeConditions(DiagWarnMode conditions) {
    const bool fixed = kernel_.globals().customEdition8;
    auto* box = new QGroupBox(Label(kOpensFor));
    auto* layout = new QVBoxLayout(box);
    for (const auto& [mode, phrase] : kConditions) {
        auto* radio = new QRadioButton(Label(phrase));
        layout->addWidget(radio);
        radio->setChecked(mode == (fixed ? DiagWarnMode::AnyFinding : conditions));
        radio->setEnabled(!fixed || mode == DiagWarnMode::AnyFinding);
        connect(radio, &QRadioButton::clicked, this,
                [this, chosen = mode] { emit conditionsChosen(chosen); });
    }
    return box;
}

QWidget* CWarnDlg::MakeButtons() {
    auto* buttons = new QDialogButtonBox;
    goTo_ = buttons->addButton(Label(kGoTo), QDialogButtonBox::ActionRole);
    ok_ = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    buttons->addButton(Label(kClose), QDialogButtonBox::RejectRole);
    buttons->addButton(Label(kHelp), QDialogButtonBox::HelpRole);
    connect(goTo_, &QPushButton::clicked, this, &CWarnDlg::GoToSelected);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { kernel_.host().utility->KorvanHelp(kHelpTopic); });
    return buttons;
}

void CWarnDlg::Fill(std::vector<FindingLine> lines, WarningsMode mode) {
    lines_ = std::move(lines);
    mode_ = mode;
    list_->clear();
    for (const FindingLine& line : lines_)
        new QListWidgetItem(SeverityIcon(line.finding.severity, devicePixelRatio()), ToQString(line.text),
                            list_);
    list_->setCurrentRow(lines_.empty() ? -1 : 0);
    goTo_->setEnabled(!lines_.empty());

    const int label = mode == WarningsMode::Save ? kSaveString : kLeaveString;
    ok_->setText(ToQString(kernel_.messenger().FindString(label).value_or("Continue")));
    ok_->setVisible(mode != WarningsMode::NoOk);
}

void CWarnDlg::GoToSelected() {
    if (const int line = list_->currentRow(); line >= 0)
        emit findingChosen(ChkDiagnostic(lines_[line].finding));
}

}  // namespace korvan
