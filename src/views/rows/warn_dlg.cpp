/*
 * Lists findings with a symbol for their severity and reports what the preparer picks as signals.
 * The constructor lays out the widgets once; Fill may then be called again and again, and replaces
 * the lines, the heading and the OK button's text and visibility. The rows of the list stand in
 * the order of lines_, so a row number serves as the index of its finding. Acting on findingChosen
 * and conditionsChosen is left to whoever is connected.
 */
#include "views/rows/warn_dlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "editor/document/ckw_doc.h"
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
constexpr Phrase kNothingFound{"The checks found nothing to report in this return.",
                               "La vérification n'a rien relevé dans cette déclaration."};
constexpr Phrase kOpensFor{"Open this window when there are", "Ouvrir cette fenêtre en présence"};
constexpr Phrase kGoTo{"&Go to keyword", "A&ller au mot-clé"};
constexpr Phrase kClose{"Close", "Fermer"};

// The radio buttons appear in this order. The letter after "&" is a button's Alt key, so it has to
// differ from the others in the same language.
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
    // A note leaves the switch and gets the question symbol, as would a value outside the
    // enumeration.
    case DiagnosticClass::Note: break;
    }
    return RowSymbol::Question;
}

QIcon SeverityIcon(DiagnosticClass severity, qreal pixelRatio) {
    // The pixmap is sized in device pixels, 32 by 32 at a ratio of 2, while the ratio set on it
    // lets the painter go on counting in 16 by 16.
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
    : Dialog({parent, kernel.globals().language, kernel.host().utility}, kTitle),
      kernel_(kernel),
      list_(new QListWidget) {
    // Kept apart from the label, because Fill overwrites the label when nothing was found and
    // needs this text again for the next findings.
    findingsHeading_ = kernel.globals().returnType == ReturnType::T5013
                           ? ToQString(kernel.messenger().LoadString(kPartnershipHeadingString))
                           : Text(kHeading);
    heading_ = AddText(findingsHeading_);
    list_->setAccessibleName(Text(kTitle));
    list_->setIconSize({kSymbolSize, kSymbolSize});
    list_->setSpacing(2);
    list_->setTextElideMode(Qt::ElideNone);
    connect(list_, &QListWidget::itemDoubleClicked, this, &CWarnDlg::GoToSelected);
    body().addWidget(list_, 1);
    body().addWidget(MakeConditions(conditions));

    goTo_ = AddAction(kGoTo);
    connect(goTo_, &QPushButton::clicked, this, &CWarnDlg::GoToSelected);
    ok_ = AddOk();
    AddCancel(kClose);
    AddHelp(kHelpTopic);
    // Enter thus goes to the selected finding instead of letting a save or a leave continue.
    ok_->setDefault(false);
    goTo_->setDefault(true);

    list_->setFocus();
    // With a font 16 pixels high the window opens at least 672 by 512.
    resize(sizeHint().expandedTo({fontMetrics().height() * 42, fontMetrics().height() * 32}));
}

QWidget* CWarnDlg::MakeConditions(DiagWarnMode conditions) {
    // When set, the first condition is checked whatever was passed in, and the other two are
    // disabled.
    const bool fixed = kernel_.globals().customEdition8;
    auto* box = new QGroupBox(Text(kOpensFor));
    auto* layout = new QVBoxLayout(box);
    for (const auto& [mode, phrase] : kConditions) {
        auto* radio = new QRadioButton(Text(phrase));
        layout->addWidget(radio);
        radio->setChecked(mode == (fixed ? DiagWarnMode::AnyFinding : conditions));
        radio->setEnabled(!fixed || mode == DiagWarnMode::AnyFinding);
        // The clicked signal comes from the user and not from setChecked, so building the box
        // reports no choice.
        connect(radio, &QRadioButton::clicked, this,
                [this, chosen = mode] { emit conditionsChosen(chosen); });
    }
    return box;
}

void CWarnDlg::Fill(std::vector<FindingLine> lines, WarningsMode mode) {
    lines_ = std::move(lines);
    mode_ = mode;
    list_->clear();
    for (const FindingLine& line : lines_)
        new QListWidgetItem(SeverityIcon(line.finding.severity, devicePixelRatio()), ToQString(line.text),
                            list_);
    // Row -1 means no selection, which GoToSelected takes as nothing to do.
    list_->setCurrentRow(lines_.empty() ? -1 : 0);
    goTo_->setEnabled(!lines_.empty());
    // Checks that found nothing say so, rather than show an empty list under a heading that promises some.
    heading_->setText(lines_.empty() ? Text(kNothingFound) : findingsHeading_);

    const int label = mode == WarningsMode::Save ? kSaveString : kLeaveString;
    // A label missing from the message strings falls back to the English word, so the button is
    // not left blank.
    ok_->setText(ToQString(kernel_.messenger().FindString(label).value_or("Continue")));
    ok_->setVisible(mode != WarningsMode::NoOk);
}

int CWarnDlg::widthForLines() const {
    const QMargins outer = layout()->contentsMargins();
    // Room for the vertical scroll bar is counted even while none shows. A longest line of 400, a
    // frame of 1, a spacing of 2 and a bar of 16 make 422; margins of 9 on both sides bring the
    // window to 440, unless its minimum is larger.
    const int list = list_->sizeHintForColumn(0) + 2 * (list_->frameWidth() + list_->spacing()) +
                     style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return std::max(minimumSizeHint().width(), outer.left() + list + outer.right());
}

void CWarnDlg::GoToSelected() {
    if (const int line = list_->currentRow(); line >= 0)
        emit findingChosen(ChkDiagnostic(lines_[line].finding));
}

}  // namespace korvan
