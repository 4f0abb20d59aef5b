// The sign-in window that the CRA dialogs open in this build. No government service is reachable here, so it
// stands in for the agency's sign-in page: it says plainly that it is a simulation, asks for no password, and
// on "Sign in" hands a made-up token to the editor that started it.
//
//     korvan-signin URL
//
// The token leaves on standard output, which only the parent reads, as one line "token={...}". Nothing is
// written when the preparer cancels or closes the window, and the program then ends with status 1.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <cstdio>

namespace {

constexpr int kSignedIn = 0;
constexpr int kCancelled = 1;
constexpr int kBadArguments = 2;
constexpr int kTokenWords = 4;

// It names the ticket of the page that was asked for, so that the simulated service knows whose sign-in it
// is.
QString MadeUpToken(const QUrl& page) {
    QString token = QUrlQuery(page).queryItemValue("ticket");
    if (!token.isEmpty())
        token += '.';
    for (int word = 0; word < kTokenWords; ++word)
        token += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
    return token;
}

bool Report(const QString& token) {
    const QByteArray line = "token={" + token.toLatin1() + "}\n";
    return std::fwrite(line.data(), 1, static_cast<std::size_t>(line.size()), stdout) ==
               static_cast<std::size_t>(line.size()) &&
           std::fflush(stdout) == 0;
}

QLabel* Paragraph(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: korvan-signin URL\n", stderr);
        return kBadArguments;
    }
    const QApplication application(argc, argv);
    QApplication::setApplicationName("Korvan sign-in");

    QDialog window;
    window.setWindowTitle("Simulated CRA sign-in / Connexion simulée à l'ARC");
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->setSpacing(12);

    auto* heading = Paragraph(
        "SIMULATION - no government service is contacted / aucun service gouvernemental n'est joint",
        &window);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addWidget(Paragraph(
        "This window stands in for the Canada Revenue Agency's sign-in page. It asks for no user name "
        "or password. \"Sign in\" gives Korvan a made-up token, and Korvan's simulated service answers "
        "from the response files of the office.",
        &window));
    layout->addWidget(Paragraph(
        "Cette fenêtre remplace la page de connexion de l'Agence du revenu du Canada. Elle ne demande ni "
        "nom d'utilisateur ni mot de passe. « Se connecter » remet à Korvan un jeton fictif, et le service "
        "simulé de Korvan répond à partir des fichiers de réponse du bureau.",
        &window));

    layout->addWidget(Paragraph("Requested page / Page demandée :", &window));
    // The query may carry the service's ticket, which is not for showing.
    const QUrl requested(QString::fromLocal8Bit(argv[1]));
    auto* address = new QLineEdit(
        requested.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment), &window);
    address->setReadOnly(true);
    address->setCursorPosition(0);
    address->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(address);

    auto* buttons = new QDialogButtonBox(&window);
    QPushButton* signIn = buttons->addButton("&Sign in / Se connecter", QDialogButtonBox::AcceptRole);
    buttons->addButton("Cancel / Annuler", QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    signIn->setDefault(true);
    signIn->setFocus();

    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);

    window.resize(560, window.sizeHint().height());
    window.activateWindow();
    if (window.exec() != QDialog::Accepted)
        return kCancelled;
    return Report(MadeUpToken(requested)) ? kSignedIn : kCancelled;
}
