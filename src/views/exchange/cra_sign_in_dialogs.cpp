#include "views/exchange/cra_sign_in_dialogs.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

#include "platform/utility.h"
#include "views/exchange/colour_edit.h"

namespace korvan {
namespace {

constexpr int kCorporationDataTopic = 2129;
constexpr int kCorporationNoticeTopic = 155;
constexpr int kNoticeColumns = 80;

constexpr Phrase kNoticeService{
    "You are about to be redirected to a secure Canada Revenue Agency (CRA) service that allows authorized "
    "representatives to request the electronic delivery of the Notice of Assessment.\n\nTo use this service "
    "you "
    "must have the following:\n - A CRA or Sign-In partner credential\n - A completed E-authorization web "
    "submission for Authorization or Cancelling a Representative via the Represent a Client portal or "
    "through "
    "the EFILE software\n - A completed T183 with the Delivery of your Notice of Assessment section filled "
    "out "
    "and/or your client has registered for Email notifications\n\nSee the Terms and Conditions of Use for "
    "more "
    "details.",
    "Vous êtes sur le point d'être redirigé vers un service sécurisé de l'Agence du revenu du Canada (ARC) "
    "qui "
    "permet à des représentants autorisés de demander la livraison électronique des avis de "
    "cotisation.\n\nPour "
    "utiliser ce service, vous devez posséder :\n - un justificatif d'identité de l'ARC ou du partenaire de "
    "connexion\n - une demande Web d’autorisation électronique dument remplie pour Autoriser ou annuler un "
    "représentant au moyen du portail Représenter un client ou d’un logiciel de TED\n - un T183 dument "
    "rempli, "
    "dont la section Livraison de votre avis de cotisation est remplie, et/ou votre client est inscrit aux "
    "avis "
    "par courriel\n\nPour obtenir de plus amples renseignements, consultez les modalités et conditions "
    "d'utilisation."};

constexpr Phrase kTaxDataService{
    "You are about to be redirected to a secure Canada Revenue Agency (CRA) service that allows authorized "
    "representatives to request the electronic delivery of available tax information to the software to "
    "complete portions of an individual's current and prior year tax return.\n\nTo use this service you must "
    "have a CRA or Sign-In partner credential. To obtain online access for your client, submit an "
    "authorization "
    "request in Represent a Client. To access the Represent a Client website, please use the button below or "
    "navigate to the Help section.\n\nAs per the CRA Terms and Conditions of Use, you are required to ensure "
    "that all applicable fields contained on the tax return that you will file with the CRA are completed, "
    "and "
    "that the information provided is true and accurate.",
    "Vous êtes sur le point d'être redirigé vers un service sécurisé de l'Agence du revenu du Canada qui "
    "permet "
    "à des représentants autorisés de demander la transmission électronique de renseignements fiscaux "
    "disponibles dans le logiciel afin de remplir des parties de la déclaration de revenus d'un particulier "
    "pour l'année en cours ou l'année précédente.\n\nPour utiliser ce service, vous devez avoir un "
    "justificatif "
    "d’identité de l’Agence ou du partenaire de connexion. Pour obtenir un accès en ligne pour votre client, "
    "remplir une demande d'autorisation dans Représenter un client. Pour accéder au site \"Représenter un "
    "client\", veuillez utiliser le bouton ci-dessous ou consulter la section Aide.\n\nConformément aux "
    "modalités et aux conditions d'utilisation de l'Agence, vous devez vous assurer que tous les champs "
    "applicables contenus dans la déclaration de revenus que vous produirez auprès de l'Agence sont remplis, "
    "et "
    "que les renseignements fournis sont véridiques et exacts."};

constexpr Phrase kCorporationService{
    "You are about to be redirected to a secure Canada Revenue Agency (CRA) electronic service for "
    "Corporations "
    "which will automatically allow the delivery of available corporate tax data.\n\nTo use this secure "
    "service "
    "you must have a CRA or Sign-In partner credential and be signed up and registered with either CRA's My "
    "Business Account or Represent a client.\n\nEach individual should enter their own userid and password "
    "to "
    "use T2 Auto-fill. Authorized Reps can also use T2 Auto-fill on behalf of a client, to do so you must "
    "have "
    ":\n\t• a RepID with the Represent a Client portal.\n\t• a valid RC59 for online access on file.\n\nFor "
    "more "
    "information on authorizing a representative, go to Authorize or cancel a representative.\n\nSee the "
    "user's consent to the Terms and Conditions of agreement for the service for more details.",
    "Vous êtes sur le point d'être redirigé vers un service électronique sécurisé de l'Agence du revenu du "
    "Canada (ARC) pour les sociétés qui acceptera automatiquement la livraison des données sur l'impôt des "
    "sociétés disponibles.\n\nPour utiliser ce service sécurisé, vous devez posséder un justificatif "
    "d'identité "
    "de l'ARC ou d'un partenaire de connexion et être inscrit au service Mon dossier d'entreprise ou "
    "Représenter un client de l'ARC.\n\nChaque personne doit entrer son propre ID utilisateur et mot de "
    "passe "
    "afin d'utiliser le service Préremplir la T2. Les représentants autorisés peuvent aussi utiliser le "
    "service "
    "Préremplir la T2 au nom d'un client. Pour ce faire, vous devez avoir :\n\t• un IDREP du portail "
    "Représenter un client\u00A0;\n\t• un formulaire RC59 valide pour l'accès en ligne à nos "
    "dossiers\u00A0;\n\nPour "
    "en "
    "savoir plus sur l'autorisation d'un représentant, consultez Demander ou annuler l'autorisation d'un "
    "représentant.\n\nConsultez le consentement d'un utilisateur concernant les modalités de l'accord pour "
    "le "
    "service."};

constexpr Phrase kConnectionError{"Connection error (%1).", "Erreur de connexion (%1)."};
constexpr Phrase kTryLater{"Connection error. Please try again later.",
                           "Erreur de connexion. Veuillez réessayer plus tard."};
constexpr Phrase kNotStarted{"Error opening WebView2 browser application",
                             "Erreur à l'ouverture de l'application de navigateur WebView2"};
constexpr Phrase kEndedWithoutToken{
    "The sign-in window closed before the sign-in was completed. Choose OK to try again.",
    "La fenêtre de connexion s'est fermée avant la fin de la connexion. Choisissez OK pour réessayer."};

QLabel* AddServiceNotice(Dialog& dialog, const Phrase& notice) {
    QLabel* label = dialog.AddText(dialog.Text(notice));
    label->setMinimumWidth(kNoticeColumns * label->fontMetrics().averageCharWidth());
    return label;
}

// A number is kept as an integer, so one that starts with 0 would reach the service without its first digit.
constexpr Phrase kWhyRed{
    "A number in red starts with 0, which the service does not take: it cannot be chosen.",
    "Un numéro en rouge commence par 0, ce que le service n'accepte pas : il ne peut "
    "pas être choisi."};

CColourEdit* ReadOnlyNumber(const std::string& text, bool wrong) {
    auto* edit = new CColourEdit;
    edit->setText(ToQString(text));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QString(16, '0')));
    if (wrong)
        edit->SetColours(Qt::white, Qt::red);
    else
        edit->SetDefaultColours(true);
    return edit;
}

}  // namespace

CraSignIn::CraSignIn(Dialog& dialog, QPushButton& ok, CraSignInSetup setup)
    : dialog_(dialog),
      ok_(ok),
      setup_(std::move(setup)),
      handoff_(
          &dialog,
          {[this](const std::string& token) {
               token_ = token;
               dialog_.unsetCursor();
               dialog_.QDialog::accept();
           },
           [this](WebViewTokenHandoff::Failure failure) {
               Fail(dialog_.Text(failure == WebViewTokenHandoff::Failure::NotStarted ? kNotStarted
                                                                                     : kEndedWithoutToken));
           }},
          setup_.signInProgram) {}

bool CraSignIn::ConfirmShortNumber() {
    Dialog warning(dialog_.childContext(), {});
    warning.AddMessage(Dialog::Sign::Warning, ToQString(setup_.shortNumberWarning));
    warning.AddOkCancel();
    return warning.Run() == QDialog::Accepted;
}

void CraSignIn::Begin(const std::string& identifiers, bool refusesUncertifiedKey) {
    ok_.setEnabled(false);
    dialog_.setCursor(Qt::WaitCursor);
    const CraServiceIdentity& identity = setup_.identity;
    if (refusesUncertifiedKey && identity.serviceKey == kUncertifiedKey)
        return Fail(ToQString(setup_.uncertifiedKey));

    CraWebServiceRequest ticket{identity.softwareId, identity.serviceKey, identifiers,
                                CraWebServiceRequest::kTicketSize};
    const int ticketResult = setup_.services ? setup_.services->SendCraRequest(identity.ticketMessage, ticket)
                                             : GovernmentServices::kFailed;
    if (ticketResult != 0 || ticket.output.empty())
        return Fail(dialog_.Text(kConnectionError).arg(ticketResult));

    CraWebServiceRequest address{identity.softwareId, identity.serviceKey, ticket.output,
                                 CraWebServiceRequest::kUrlSize};
    if (setup_.services->SendCraRequest(identity.urlMessage, address) != 0 || address.output.empty())
        return Fail(dialog_.Text(kTryLater));

    token_.clear();
    begun_ = true;
    handoff_.Start(address.output);
}

// The sign-in window may have had the focus, and took it along when it ended.
void CraSignIn::Fail(const QString& text) {
    dialog_.unsetCursor();
    dialog_.raise();
    dialog_.activateWindow();
    ShowMessageBox(dialog_.childContext(), text, Dialog::Sign::Warning);
    // OK gave the focus away when it was disabled, and a focused Cancel would take Enter for itself.
    ok_.setEnabled(true);
    ok_.setDefault(true);
    if (qobject_cast<QPushButton*>(dialog_.focusWidget()))
        ok_.setFocus();
}

CraIndividualsDlg::CraIndividualsDlg(const DialogContext& context, const Texts& texts, CraClientRows rows,
                                     CraSignInSetup setup, bool taxData)
    : Dialog(context, texts.title),
      rows_(std::move(rows)),
      taxData_(taxData),
      ok_(AddOkCancel()),
      signIn_(*this, *ok_, std::move(setup)) {
    AddServiceNotice(*this, texts.notice);
    if (taxData_ && context.utility) {
        auto* link = new QToolButton;
        link->setText(Text({"&Represent a Client", "&Représenter un client"}));
        link->setToolButtonStyle(Qt::ToolButtonTextOnly);
        const QString address =
            ToQString(context.utility->GetZQURL(CRHSCraDataDlg::kRepresentClientLink, language()));
        link->setEnabled(!address.isEmpty());
        connect(link, &QToolButton::clicked, this, [address] { QDesktopServices::openUrl(QUrl(address)); });
        body().addWidget(link, 0, Qt::AlignLeft);
    }
    AddRows();
    AddHelp(texts.helpTopic);
}

void CraIndividualsDlg::AddRows() {
    auto* grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    body().addLayout(grid);
    for (std::size_t i = 0; i < rows_.rows().size(); ++i) {
        const CraClientRow& row = rows_.rows()[i];
        auto* check = new QCheckBox(ToQString(row.name));
        check->setChecked(row.checked);
        check->setEnabled(row.choosable);
        CColourEdit* number = ReadOnlyNumber(row.sinText, row.wrongSin);
        number->setAccessibleName(ToQString(row.name));
        if (row.wrongSin)
            number->setToolTip(Text(kWhyRed));
        const int line = static_cast<int>(i);
        grid->addWidget(check, line, 0);
        grid->addWidget(number, line, 1);
        connect(check, &QCheckBox::toggled, this, [this, i](bool on) {
            rows_.SetChecked(i, on);
            Checked();
        });
        checks_.push_back(check);
    }
    if (rows_.rows().empty())
        AddText(Text({"Nobody here has a social insurance number that the service can take.",
                      "Personne ici n'a de numéro d'assurance sociale que le service peut accepter."}));
    if (std::ranges::any_of(rows_.rows(), &CraClientRow::wrongSin))
        AddText(Text(kWhyRed));
    Checked();
}

void CraIndividualsDlg::Checked() {
    ok_->setEnabled(rows_.canAccept() && !signIn_.isWaiting());
}

void CraIndividualsDlg::accept() {
    if (!rows_.firstSinIsShort())
        return signIn_.Begin(rows_.IdentifierList(), taxData_);
    if (!signIn_.ConfirmShortNumber())
        reject();
}

void CraIndividualsDlg::reject() {
    signIn_.Cancel();
    Dialog::reject();
}

CCraNOADlg::CCraNOADlg(const DialogContext& context, CraClientRows rows, CraSignInSetup setup)
    : CraIndividualsDlg(
          context, {{"CRA notices of assessment", "Avis de cotisation de l'ARC"}, kNoticeService, kHelpTopic},
          std::move(rows), std::move(setup), false) {}

CRHSCraDataDlg::CRHSCraDataDlg(const DialogContext& context, CraClientRows rows, CraSignInSetup setup)
    : CraIndividualsDlg(
          context,
          {{"CRA Auto-fill my return", "Préremplir ma déclaration de l'ARC"}, kTaxDataService, kHelpTopic},
          std::move(rows), std::move(setup), true) {}

}  // namespace korvan

namespace korvan {

CRHSCraDataT2Dlg::CRHSCraDataT2Dlg(const DialogContext& context, CraCorporationKind kind,
                                   const CraCorporation& corporation, CraSignInSetup setup)
    : Dialog(context, kind == CraCorporationKind::Notice
                          ? Phrase{"CRA Notice of (re)assessment retrieval",
                                   "Récupération de l'avis de (nouvelle) cotisation de l'ARC"}
                          : Phrase{"CRA corporation data", "Données de l'ARC sur la société"}),
      corporation_(corporation),
      ok_(AddOkCancel()),
      signIn_(*this, *ok_, std::move(setup)) {
    AddText(Text(
        kind == CraCorporationKind::Notice
            ? Phrase{"Use this dialogue to retrieve the Notice of (re)assessment for the selected client "
                     "from the CRA web service.",
                     "Utiliser ce dialogue pour récupérer l'avis de (nouvelle) cotisation pour le client "
                     "sélectionné du site Web de l'ARC."}
            : Phrase{"Use this dialogue to retrieve the selected corporation's tax data from the CRA "
                     "web service.",
                     "Utiliser ce dialogue pour récupérer les données fiscales de la société "
                     "sélectionnée du site Web de l'ARC."}));
    if (kind == CraCorporationKind::Data)
        AddText(
            Text({"The return data, the balances, the account balances and the business number data are "
                  "retrieved.",
                  "Les données de déclaration, les soldes, les soldes du compte et les données du numéro "
                  "d'entreprise sont récupérés."}));
    auto* name = AddField({"Corporation:", "Société :"}, new QLabel(ToQString(corporation_.name)));
    name->setTextFormat(Qt::PlainText);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CColourEdit* number = ReadOnlyNumber(corporation_.businessNumber, false);
    number->setMaximumWidth(QWIDGETSIZE_MAX);
    AddField({"Business number:", "Numéro d'entreprise :"}, number);
    AddServiceNotice(*this, kCorporationService);
    AddHelp(kind == CraCorporationKind::Notice ? kCorporationNoticeTopic : kCorporationDataTopic);
}

void CRHSCraDataT2Dlg::accept() {
    if (corporation_.businessNumber.size() >= CraClientRows::kSinLength)
        return signIn_.Begin(corporation_.businessNumber, true);
    if (!signIn_.ConfirmShortNumber())
        reject();
}

void CRHSCraDataT2Dlg::reject() {
    signIn_.Cancel();
    Dialog::reject();
}

}  // namespace korvan
