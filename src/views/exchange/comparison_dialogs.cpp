#include "views/exchange/comparison_dialogs.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "exchange/quebec/quebec_reply.h"

namespace korvan {
namespace {

constexpr int kOtherClientTopic = 257;
constexpr int kTemplateTopic = 2080;
constexpr int kWebDataTopic = 2096;
constexpr int kCraSlipsTopic = 2099;
constexpr int kCraCorporationTopic = 2129;
constexpr int kQuebecDataTopic = 2016;

constexpr int kHighestClientNumber = 99'999'999;
constexpr int kSinLength = 9;

constexpr Phrase kPlans[] = {
    {"&Return", "&Déclaration"}, {"Plan &A", "Plan &A"}, {"Plan &B", "Plan &B"}, {"Plan &C", "Plan &C"},
    {"Plan &D", "Plan D"},       {"Plan &E", "Plan &E"}, {"Plan &F", "Plan &F"},
};
constexpr Phrase kYears[] = {
    {"&Previous year", "Année &précédente"},
    {"&This year", "Année c&ourante"},
    {"Ne&xt year", "Année &suivante"},
};

constexpr Phrase kDownloadAgain{"&Download it again", "Les &télécharger de nouveau"};
constexpr Phrase kUseStored{"&Use the data already downloaded", "&Utiliser les données déjà téléchargées"};
constexpr Phrase kQuebecTitle{"Revenu Québec tax data", "Données fiscales de Revenu Québec"};

// A framed column of radio buttons, whose ids are their positions.
QButtonGroup* AddChoices(Dialog& dialog, QBoxLayout& row, const Phrase& title, std::span<const Phrase> labels,
                         int checked) {
    auto* box = new QGroupBox(dialog.Text(title), &dialog);
    auto* column = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int id = 0; const Phrase& label : labels) {
        auto* button = new QRadioButton(dialog.Text(label), box);
        button->setChecked(id == 0 || id == checked);
        group->addButton(button, id++);
        column->addWidget(button);
    }
    column->addStretch();
    row.addWidget(box);
    return group;
}

}  // namespace

CRhsOtherDlg::CRhsOtherDlg(const DialogContext& context, const OtherClientChoice& preset)
    : Dialog(context, {"Compare with another client", "Comparer avec un autre client"}) {
    number_ = AddField({"Client &number:", "&Numéro de client :"},
                       new QLineEdit(QString::number(preset.clientNumber)));
    number_->selectAll();
    auto* row = new QHBoxLayout;
    body().addLayout(row);
    plan_ = AddChoices(*this, *row, {"Data", "Données"}, kPlans, preset.plan);
    year_ = AddChoices(*this, *row, {"Year", "Année"}, kYears, static_cast<int>(preset.year));
    AddOkCancel();
    AddHelp(kOtherClientTopic);
    KeepTitleWhole();
}

OtherClientChoice CRhsOtherDlg::choice() const {
    return {number_->text().toInt(), plan_->checkedId(),
            static_cast<OtherClientChoice::Year>(year_->checkedId())};
}

void CRhsOtherDlg::accept() {
    bool isNumber = false;
    if (const int number = number_->text().toInt(&isNumber);
        isNumber && number >= 0 && number <= kHighestClientNumber)
        return Dialog::accept();
    ShowMessageBox(childContext(),
                   Text({"Enter a number from 0 to 99999999.", "Entrez un nombre de 0 à 99999999."}),
                   Sign::Warning);
    number_->setFocus();
    number_->selectAll();
}

CRHSTemplateDlg::CRHSTemplateDlg(const DialogContext& context, SourceList list)
    : Dialog(context, list == SourceList::Templates
                          ? Phrase{"Compare with a template", "Comparer avec un modèle"}
                          : Phrase{"Compare with web data", "Comparer avec les données Web"}) {
    lines_ = AddPane(list == SourceList::Templates ? Phrase{"&Template:", "&Modèle :"}
                                                   : Phrase{"Family &member:", "&Membre de la famille :"},
                     new QListWidget);
    AddOkCancel();
    AddHelp(kTemplateTopic);
}

bool CRHSTemplateDlg::AddLine(std::string_view text) {
    if (lines_->count() >= kMostLines)
        return false;
    lines_->addItem(ToQString(text));
    lines_->setCurrentRow(0);
    return true;
}

int CRHSTemplateDlg::selectedLine() const {
    return lines_->currentRow();
}

DataSourceDlg::DataSourceDlg(const DialogContext& context, const Texts& texts, DataSource preset,
                             int helpTopic)
    : Dialog(context, texts.title) {
    AddMessage(Sign::Question, Text(texts.question));
    QRadioButton* fetch = AddRadioButton(texts.fetch, preset == DataSource::FetchAgain);
    stored_ = AddRadioButton(texts.stored, preset == DataSource::Stored);
    AddOkCancel();
    AddHelp(helpTopic);
    (preset == DataSource::Stored ? stored_ : fetch)->setFocus();
}

DataSource DataSourceDlg::source() const {
    return stored_->isChecked() ? DataSource::Stored : DataSource::FetchAgain;
}

// Only a T1 file holds a family; the other returns belong to one client each.
CRHSWebDataDlg::CRHSWebDataDlg(const DialogContext& context, ReturnType type, DataSource preset)
    : DataSourceDlg(
          context,
          {{"Web data", "Données Web"},
           type == ReturnType::T1 ? Phrase{"Which web data of this family do you want to see?",
                                           "Quelles données Web de cette famille voulez-vous voir\u00A0?"}
                                  : Phrase{"Which web data of this client do you want to see?",
                                           "Quelles données Web de ce client voulez-vous voir\u00A0?"},
           {"&Fetch new data", "&Obtenir de nouvelles données"},
           kUseStored},
          preset, kWebDataTopic) {}

CRHSCraDownloadOrPreviousDlg::CRHSCraDownloadOrPreviousDlg(const DialogContext& context, ReturnType type,
                                                           DataSource preset)
    : DataSourceDlg(context,
                    type == ReturnType::T2
                        ? Texts{{"CRA data download", "Téléchargement de l'ARC"},
                                {"This client's data has already been downloaded from the CRA.",
                                 "Les données de ce client ont déjà été téléchargées de l'ARC."},
                                kDownloadAgain,
                                kUseStored}
                        : Texts{{"CRA T-slip data download", "Téléchargement des feuillets de l'ARC"},
                                {"This client's T-slip data has already been downloaded from the CRA.",
                                 "Les données de feuillets de ce client ont déjà été téléchargées de l'ARC."},
                                kDownloadAgain,
                                kUseStored},
                    preset, type == ReturnType::T2 ? kCraCorporationTopic : kCraSlipsTopic) {}

CRHSMrqDownloadOrPreviousDlg::CRHSMrqDownloadOrPreviousDlg(const DialogContext& context, DataSource preset)
    : DataSourceDlg(context,
                    {kQuebecTitle,
                     {"This client's tax data has already been downloaded from Revenu Québec.",
                      "Les données fiscales de ce client ont déjà été téléchargées de Revenu Québec."},
                     kDownloadAgain,
                     kUseStored},
                    preset, kQuebecDataTopic) {
    KeepTitleWhole();
}

CRHSMrqDataDlg::CRHSMrqDataDlg(const DialogContext& context, std::string_view sin,
                               std::string_view accessCode, std::string_view shortSinWarning)
    : Dialog(context, kQuebecTitle), shortSinWarning_(ToQString(shortSinWarning)) {
    sin_ = AddField({"&Social insurance number:", "&Numéro d'assurance sociale :"},
                    new QLineEdit(ToQString(sin)));
    accessCode_ = AddField({"Access &code:", "&Code d'accès :"}, new QLineEdit(ToQString(accessCode)));
    // The code is a credential: whoever looks at the screen does not read it.
    accessCode_->setEchoMode(QLineEdit::Password);
    AddOkCancel();
    AddHelp(kQuebecDataTopic);
    KeepTitleWhole();
    // The number is the client's own; what is left to type is the code.
    if (!sin.empty())
        accessCode_->setFocus();
}

std::string CRHSMrqDataDlg::sin() const {
    return ToEditorText(sin_->text());
}

std::string CRHSMrqDataDlg::accessCode() const {
    return ToEditorText(accessCode_->text());
}

void CRHSMrqDataDlg::accept() {
    const std::string code = accessCode();
    if (sin_->text().size() >= kSinLength && !IsSendableAccessCode(code) && !IsLocalDocumentPath(code)) {
        ShowMessageBox(childContext(), Text(kAccessCodeHasMarkup), Sign::Warning);
        accessCode_->setFocus();
        return accessCode_->selectAll();
    }
    if (sin_->text().size() >= kSinLength)
        return Dialog::accept();
    Dialog warning(childContext(), {});
    warning.AddMessage(Sign::Warning, shortSinWarning_);
    warning.AddOkCancel();
    if (warning.Run() == Accepted)
        sin_->setFocus();
    else
        reject();
}

}  // namespace korvan
