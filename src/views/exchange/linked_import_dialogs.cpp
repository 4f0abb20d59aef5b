#include "views/exchange/linked_import_dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace korvan {
namespace {

constexpr int kClientNumberTopic = 2574;
constexpr int kConfirmationTopic = 2069;
constexpr int kAdjustmentTopic = 2669;
constexpr int kLongestNumber = 63;

Phrase TitleOf(LinkedTable table) {
    switch (table) {
    case LinkedTable::RelatedPartyT1: return {"Import the spouse", "Importer le conjoint"};
    case LinkedTable::Rc65:
        return {"Import the spouse for form RC65", "Importer le conjoint du formulaire RC65"};
    case LinkedTable::OtherDependant: return {"Import a dependant", "Importer une personne à charge"};
    case LinkedTable::DisabilityCertificate:
        return {"Import the supporting person", "Importer la personne de soutien"};
    case LinkedTable::RelatedPartyT2: break;
    }
    return {"Import a related party", "Importer une partie liée"};
}

}  // namespace

CRelatedPartyDlg::CRelatedPartyDlg(const DialogContext& context, LinkedTable table, std::string_view preset,
                                   LinkedImportDialogs::NumberCheck accepts)
    : Dialog(context, TitleOf(table)), accepts_(std::move(accepts)) {
    AddText(Text({"From which client's return should the data be taken?",
                  "De la déclaration de quel client les données doivent-elles être tirées\u00A0?"}));
    number_ = AddField({"Client &number:", "&Numéro de client :"}, new QLineEdit(ToQString(preset)));
    number_->setMaxLength(kLongestNumber);
    number_->selectAll();
    AddOkCancel();
    AddHelp(kClientNumberTopic);
}

std::string CRelatedPartyDlg::clientNumber() const {
    return ToEditorText(number_->text().trimmed());
}

void CRelatedPartyDlg::accept() {
    if (accepts_(clientNumber()))
        return Dialog::accept();
    number_->setFocus();
    number_->selectAll();
}

CRPConfirmDlg::CRPConfirmDlg(const DialogContext& context, LinkedTable table,
                             const LinkedClientSummary& summary)
    : Dialog(context, TitleOf(table)) {
    AddText(Text({"Import the data of client %1, %2?", "Importer les données du client %1, %2\u00A0?"})
                .arg(ToQString(summary.typedNumber), ToQString(summary.client)));

    const bool corporation = table == LinkedTable::RelatedPartyT2;
    const QString cells[3][3] = {
        {{}, Text({"That client", "Ce client"}), Text({"In this return", "Dans cette déclaration"})},
        {Text(corporation ? Phrase{"Name:", "Nom :"} : Phrase{"First name:", "Prénom :"}),
         ToQString(summary.sourceName), ToQString(summary.currentName)},
        {Text(corporation ? Phrase{"Year end:", "Fin d'exercice :"}
                          : Phrase{"Date of birth:", "Date de naissance :"}),
         ToQString(summary.sourceDate), ToQString(summary.currentDate)},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(2 * fontMetrics().height());
    body().addLayout(grid);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            auto* label = new QLabel(cells[row][column]);
            label->setTextFormat(Qt::PlainText);
            QFont font = label->font();
            font.setBold(row == 0);
            label->setFont(font);
            grid->addWidget(label, row, column);
        }
    AddOkCancel();
    AddHelp(kConfirmationTopic);
}

CT1AdjustDlg::CT1AdjustDlg(const DialogContext& context, ReturnType type, std::string_view explanation)
    : Dialog(context, {}) {
    setWindowTitle(Text({"T%1 adjustment", "Redressement T%1"}).arg(FormNumber(type)));
    AddMessage(Sign::Information, ToQString(explanation));
    AddOkCancel();
    AddHelp(kAdjustmentTopic);
}

}  // namespace korvan
