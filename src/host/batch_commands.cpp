// The batch jobs over the clients marked in the list: each asks for its options, writes the control file
// and hands it to the editor, which puts its client aside for the job and opens it again afterwards.
#include <QtWidgets>

#include "editor/document/ckw_doc.h"
#include "editor/document/new_client_forms.h"
#include "host/batch_requests.h"
#include "host/client_list.h"
#include "host/client_list_marks.h"
#include "host/host_commands.h"
#include "host/main_window.h"
#include "host/output_paths.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/text/strings.h"
#include "platform/files.h"
#include "platform/local/local_platform.h"
#include "views/dialogs/dialog.h"
#include "views/dialogs/file_window.h"
#include "views/exchange/progress_window.h"

namespace korvan {
namespace {

// The %1 in these texts is filled by QString::arg, unlike the {} of the command line's phrases.
constexpr Phrase kNoFile{"Choose the file for the export.", "Choisissez le fichier de l'exportation."};
constexpr Phrase kBadFile{
    "This file name is too long, or has characters that cannot be stored.",
    "Ce nom de fichier est trop long ou contient des caractères impossibles à enregistrer."};
constexpr Phrase kOfficeFile{"%1 lies among the office's or the program's own files. Choose another file.",
                             "%1 se trouve parmi les fichiers propres au bureau ou au programme. Choisissez "
                             "un autre fichier."};
constexpr Phrase kBadRange{"The lowest number must not lie above the highest.",
                           "Le plus petit numéro ne doit pas dépasser le plus grand."};
constexpr Phrase kNotWritten{"The batch job could not be handed to the editor.",
                             "Le traitement par lots n'a pu être transmis à l'éditeur."};
constexpr Phrase kNoneLeft{"No marked client is left for the job.",
                           "Il ne reste aucun client marqué pour le traitement."};
constexpr Phrase kMarkedClients{"Marked: %1", "Marqués : %1"};
constexpr Phrase kLeftOut{"Left out, changed on another workstation meanwhile: %1",
                          "Laissé de côté, modifié sur un autre poste entre-temps : %1"};
// Both limits lie one below the option's constant, in keeping with the path, which is refused as
// soon as its size reaches kLongestPath.
constexpr std::size_t kLongestDescription = AnonExportOptions::kLongestDescription - 1;
constexpr std::size_t kLongestComment = AnonExportOptions::kLongestComment - 1;

// What a job does, said of the one marked client or of the several.
struct MarkedPhrases {
    Phrase one;
    Phrase several;  // %1 is their number
};

// The form for one client has no %1, so arg is called only for the other. A count of 0 does not
// arise, since MarkedClients returns nothing when no client is left.
QString AboutMarked(Language language, const MarkedPhrases& phrases, int clients) {
    return clients == 1 ? ToQString(phrases.one, language)
                        : ToQString(phrases.several, language).arg(clients);
}

constexpr MarkedPhrases kExportText{
    {"The data of the marked client is written with its name, number and address masked.",
     "Les données du client marqué sont écrites, son nom, son numéro et son adresse masqués."},
    {"The data of the %1 marked clients is written with their names, numbers and addresses masked.",
     "Les données des %1 clients marqués sont écrites, leurs noms, numéros et adresses masqués."}};
constexpr MarkedPhrases kRenumberText{{"If the number of the marked client lies outside the range, it takes "
                                       "the number after the highest one used "
                                       "in it, or else a free one.",
                                       "Si le numéro du client marqué est hors de la plage, il prend le "
                                       "numéro qui suit le plus élevé qui y est "
                                       "utilisé, sinon un numéro libre."},
                                      {"Those of the %1 marked clients whose numbers lie outside the range "
                                       "take the numbers after the highest one "
                                       "used in it, or else free ones.",
                                       "Ceux des %1 clients marqués dont le numéro est hors de la plage "
                                       "prennent les numéros qui suivent le plus "
                                       "élevé qui y est utilisé, sinon des numéros libres."}};
constexpr MarkedPhrases kPrintText{
    {"The listing of the marked client is printed.", "La liste du client marqué est imprimée."},
    {"The listings of the %1 marked clients are printed one after the other.",
     "Les listes des %1 clients marqués sont imprimées l'une après l'autre."}};
constexpr MarkedPhrases kConvertQuestion{
    {"Convert the stored notice-of-assessment keywords of the marked client, and save it?",
     "Convertir les mots-clés d'avis de cotisation enregistrés du client marqué, et l'enregistrer\u00A0?"},
    {"Convert the stored notice-of-assessment keywords of the %1 marked clients, and save each of them?",
     "Convertir les mots-clés d'avis de cotisation enregistrés des %1 clients marqués, et enregistrer "
     "chacun d'eux\u00A0?"}};

// The folders whose files an export must not take the place of.
struct OwnFolders {
    std::filesystem::path data;
    std::filesystem::path system;
};

// What the preparer chose, or nothing on Cancel.
std::optional<AnonExportOptions> AskExportOptions(const DialogContext& context, const OwnFolders& own,
                                                  const std::filesystem::path& suggested, int clients,
                                                  const QString& who) {
    Dialog dialog(context, {"Export for support", "Exportation pour le soutien"});
    dialog.AddText(AboutMarked(dialog.language(), kExportText, clients));
    dialog.AddText(who);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* file = new QLineEdit(PathToQString(suggested));
    file->setMinimumWidth(file->fontMetrics().averageCharWidth() * 48);
    QPushButton* browse = dialog.MakeButton({"&Browse…", "&Parcourir…"});
    rowLayout->addWidget(file, 1);
    rowLayout->addWidget(browse);
    dialog.AddField({"&File:", "&Fichier :"}, row);
    // The handlers capture local variables by reference. That holds because they run while
    // dialog.Run() is under way, before this function returns.
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
        const QString chosen =
            AskForFile(dialog.childContext(),
                       {.purpose = FileQuestion::Purpose::Save,
                        .title = dialog.Text({"Export for support", "Exportation pour le soutien"}),
                        .start = file->text()});
        // An empty answer means that no file was chosen, and the text already in the field stays.
        if (!chosen.isEmpty())
            file->setText(chosen);
    });
    auto* description = dialog.AddField({"&Description:", "&Description :"}, new QLineEdit);
    // This limit counts the characters typed, while the cut at the end of the function counts
    // bytes of the converted text, so both are kept. The comment field has no limit of its own and
    // relies on the cut alone.
    description->setMaxLength(static_cast<int>(kLongestDescription));
    auto* comment = dialog.AddPane({"&What happens:", "&Ce qui se produit :"}, new QPlainTextEdit);
    // Without this, Tab would put a tab character into the comment instead of moving to the next
    // field.
    comment->setTabChangesFocus(true);
    comment->setMinimumHeight(comment->fontMetrics().lineSpacing() * 5);
    QCheckBox* mail = dialog.AddCheckBox({"&Offer to send it to Korvan support afterwards",
                                          "Proposer ensuite de l'&envoyer au soutien de Korvan"});
    QPushButton* ok = dialog.AddOkCancel();
    // Removes the connection that would let OK close the dialog directly. From here on OK closes
    // it only through accept() in the handler below, so a bad file name keeps the dialog open with
    // its entries.
    QObject::disconnect(ok, nullptr, &dialog, nullptr);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        // Trimmed in the same way as in the result below, so that the path checked is the path
        // returned. An empty name gets its own message; one that cannot be stored or is too long
        // gets the other.
        const QString path = file->text().trimmed();
        if (path.isEmpty() || !IsEditorText(path) ||
            ToEditorText(path).size() >= AnonExportOptions::kLongestPath) {
            ShowMessageBox(dialog.childContext(), dialog.Text(path.isEmpty() ? kNoFile : kBadFile),
                           Dialog::Sign::Warning);
            file->setFocus();
            return;
        }
        // The question is asked of the file that the export will write, which can differ from the
        // name typed. OfficeFileOf makes the same check for the command line, so the two need to
        // change together.
        const std::filesystem::path written = AnonExportOptions{.outputPath = ToEditorText(path)}.file();
        if (const std::optional<std::filesystem::path> office =
                OfficePathAt(written, BatchOutput::Export, own.data, own.system)) {
            ShowMessageBox(dialog.childContext(), dialog.Text(kOfficeFile).arg(PathToQString(*office)),
                           Dialog::Sign::Warning);
            file->setFocus();
            return;
        }
        dialog.accept();
    });
    if (dialog.Run() != QDialog::Accepted)
        return std::nullopt;
    // The widgets still exist here, because the dialog lives until the function returns.
    return AnonExportOptions{
        .mailMode = mail->isChecked() ? AnonExportOptions::kOfferMail : 0,
        .outputPath = ToEditorText(file->text().trimmed()),
        .description = ToEditorText(description->text()).substr(0, kLongestDescription),
        .comment = ToEditorText(comment->toPlainText()).substr(0, kLongestComment),
    };
}

struct NumberRange {
    int low;
    int high;
};

std::optional<NumberRange> AskRenumberRange(const DialogContext& context, NumberRange suggested, int clients,
                                            const QString& who) {
    Dialog dialog(context, {"Renumber clients", "Renuméroter des clients"});
    dialog.AddText(AboutMarked(dialog.language(), kRenumberText, clients));
    dialog.AddText(who);
    const auto number = [](int value) {
        auto* box = new QSpinBox;
        // The range must be set before the value. A new QSpinBox stops at 99, so a suggested 500
        // set first would be cut to 99 and stay there.
        box->setRange(1, kLastClientNumber);
        box->setValue(value);
        return box;
    };
    QSpinBox* low =
        dialog.AddField({"&Lowest new number:", "Plus &petit nouveau numéro :"}, number(suggested.low));
    QSpinBox* high =
        dialog.AddField({"&Highest new number:", "Plus &grand nouveau numéro :"}, number(suggested.high));
    QPushButton* ok = dialog.AddOkCancel();
    // As in the export dialog, OK must not close the dialog before the range has been checked.
    QObject::disconnect(ok, nullptr, &dialog, nullptr);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        // Equal ends are accepted: 700 to 700 is a range of one number.
        if (low->value() > high->value()) {
            ShowMessageBox(dialog.childContext(), dialog.Text(kBadRange), Dialog::Sign::Warning);
            low->setFocus();
            return;
        }
        dialog.accept();
    });
    if (dialog.Run() != QDialog::Accepted)
        return std::nullopt;
    return NumberRange{low->value(), high->value()};
}

// The comparison column of batch printing, by the string that names its mode; 0 for none. Nothing on Cancel.
std::optional<int> AskPrintKind(const DialogContext& context, const EditorKernel& kernel, int clients,
                                const QString& who) {
    constexpr int kNoComparison = 58555;
    constexpr int kSpouse = 58543;  // of an individual only
    constexpr int kPrintKinds[] = {58544, 58545, 58546, kSpouse};
    Dialog dialog(context, {"Print keyword listings", "Imprimer la liste des mots-clés"});
    dialog.AddText(AboutMarked(dialog.language(), kPrintText, clients));
    dialog.AddText(who);
    auto* column = dialog.AddField({"&Beside the values:", "À &côté des valeurs :"}, new QComboBox);
    const Messenger& messenger = kernel.messenger();
    // The first item added to an empty combo box becomes the current one, so a dialog accepted
    // untouched returns 0, for no comparison.
    column->addItem(ToQString(messenger.LoadString(kNoComparison)), 0);
    for (const int kind : kPrintKinds) {
        // Only a T1 return is offered the comparison with the spouse.
        if (kind == kSpouse && kernel.globals().returnType != ReturnType::T1)
            continue;
        // The string's number travels as the item's data and is what the function returns. The
        // text on show, with the tax year filled in, is never read back.
        column->addItem(ToQString(SubstituteYear(messenger.LoadString(kind), kernel.globals().taxYear)),
                        kind);
    }
    dialog.AddOkCancel();
    if (dialog.Run() != QDialog::Accepted)
        return std::nullopt;
    return column->currentData().toInt();
}

}  // namespace

void MainWindow::BindBatchCommands() {
    // Evaluated whenever the command's state is asked for, not once at binding. The order matters:
    // the list may not exist yet, and is tested before its model is used.
    const auto anyMarked = [this] {
        return document().started() && clientList_ && !clientList_->model().marked().empty();
    };
    CommandTable& commands = document().commands();
    // The job methods use clientList_ without a test of their own, so they rely on this condition
    // being met before they run.
    commands.Bind(host_command::ExportMarkedForSupport, {[this] { ExportMarkedForSupport(); }, anyMarked});
    commands.Bind(host_command::RenumberMarked, {[this] { RenumberMarked(); }, anyMarked});
    commands.Bind(host_command::PrintMarkedListings, {[this] { PrintMarkedListings(); }, anyMarked});
    // The conversion of notices has one more condition than the others: the running return type
    // must be T1.
    commands.Bind(host_command::ConvertMarkedNotices,
                  {[this] { ConvertMarkedNotices(); },
                   [this, anyMarked] { return anyMarked() && running_.type == ReturnType::T1; }});
}

// Brings the marks up to date and returns the clients in family order, with `who` set to the text
// that names them for the job's question. When none is left it says so itself and returns nothing,
// so callers just stop.
std::optional<std::vector<int>> MainWindow::MarkedClients(QString& who) {
    ClientListModel& model = clientList_->model();
    // The count is taken before the marks are compared with the database. A change that arrives
    // during the comparison then makes the counts differ, and StillMarked looks again; taken
    // afterwards, the count would hide it.
    marksReadAt_ = platform_.flat.database().changeCount();
    const std::vector<std::string> changes = model.ReconcileMarks();
    clientList_->Refresh();
    std::vector<int> numbers;
    for (const auto& [number, mark] : model.marked())
        numbers.push_back(number);
    const CZqDb& database = platform_.flat.database();
    std::vector<int> clients = OrderByFamily(database, std::move(numbers));

    QStringList lines;
    for (const std::string& change : changes)
        lines << ToQString(change);
    // The message also lists the changes found, so the preparer can see why no mark is left.
    if (clients.empty()) {
        lines << Text(kNoneLeft);
        ShowMessageBox(dialogContext(), lines.join('\n'), Dialog::Sign::Information);
        return std::nullopt;
    }
    // The names follow the order of the job. at() throws for a number without a mark, so
    // OrderByFamily must give back only numbers that it was given.
    std::vector<ListedClient> named;
    for (const int number : clients)
        named.push_back(model.marked().at(number));
    // The names go above the changes, which were collected first.
    lines.prepend(Text(kMarkedClients).arg(ToQString(NameClients(named, running_.type, running_.language))));
    who = lines.join('\n');
    return clients;
}

// Checks the clients again after the job's question has been answered. If 101, 102 and 103 were
// marked and 102 was changed meanwhile, 101 and 103 are returned and leftOut gains a line about
// 102. The order of the clients is kept.
std::vector<int> MainWindow::StillMarked(const std::vector<int>& clients,
                                         std::vector<std::string>& leftOut) const {
    // Nobody has changed the office while the job's question was open.
    if (marksReadAt_ && platform_.flat.database().changeCount() == marksReadAt_)
        return clients;
    const std::map<int, ListedClient>& marks = clientList_->model().marked();
    std::vector<int> kept;
    for (const int number : clients) {
        const auto mark = marks.find(number);
        // A client whose mark has gone is dropped without a line, since there is no mark left to
        // describe it by.
        if (mark == marks.end())
            continue;
        // The client as it was when marked is compared with the database as it is now. Any fate
        // but Unchanged leaves it out.
        const ClientFate fate =
            ClientFate::Of(platform_.flat.database(), mark->second, document().kernel().settings());
        if (fate.kind == ClientFate::Kind::Unchanged)
            kept.push_back(number);
        else
            leftOut.push_back(ToEditorText(Text(kLeftOut).arg(
                ToQString(DescribeFate(mark->second, fate, running_.type, running_.language)))));
    }
    return kept;
}

void MainWindow::ExportMarkedForSupport() {
    QString who;
    const std::optional<std::vector<int>> marked = MarkedClients(who);
    if (!marked)
        return;
    const std::filesystem::path suggested =
        platform_.station.dataFolder /
        fmt::format("support-T{}-{}.txt", FormNumber(running_.type), running_.year);
    const std::optional<AnonExportOptions> options =
        AskExportOptions(dialogContext(), {platform_.station.dataFolder, platform_.context.systemFolder},
                         suggested, static_cast<int>(marked->size()), who);
    if (!options)
        return;
    // The dialog may have been open for a long time, so the clients are checked once more before
    // the request is built. The other jobs follow the same order: marks, question, second check,
    // run. RunBatch shows the lines about clients left out at the end of its log.
    std::vector<std::string> leftOut;
    const std::vector<int> clients = StillMarked(*marked, leftOut);
    RunBatch(ExportRequest(*options, BatchClientsOf(platform_.flat.database(), clients)), leftOut);
}

void MainWindow::RenumberMarked() {
    QString who;
    const std::optional<std::vector<int>> marked = MarkedClients(who);
    if (!marked)
        return;
    // The office's range for new clients is only a suggestion. What the preparer chooses goes into
    // the request, and nothing here writes it back to the settings.
    const KernelGlobals& globals = document().kernel().globals();
    const std::optional<NumberRange> range =
        AskRenumberRange(dialogContext(), {globals.newClientNumberLow, globals.newClientNumberHigh},
                         static_cast<int>(marked->size()), who);
    if (!range)
        return;
    std::vector<std::string> leftOut;
    const std::vector<int> clients = StillMarked(*marked, leftOut);
    RunBatch(RenumberRequest(range->low, range->high, BatchClientsOf(platform_.flat.database(), clients)),
             leftOut);
    // Marks are kept by client number, and the job may have given these clients new ones, so the
    // old marks could name nobody or somebody else. They go whatever the outcome. RunBatch has
    // refreshed the list already, but that was before the marks were cleared.
    clientList_->model().ClearMarks();
    clientList_->Refresh();
}

void MainWindow::ConvertMarkedNotices() {
    QString who;
    const std::optional<std::vector<int>> marked = MarkedClients(who);
    if (!marked)
        return;
    const QString question =
        AboutMarked(running_.language, kConvertQuestion, static_cast<int>(marked->size())) + '\n' + who;
    // No is the default, since the conversion saves every client it changes and a stray Enter
    // should not start it.
    if (!AskYesNoBox(dialogContext(), {.text = question, .defaultYes = false}))
        return;
    std::vector<std::string> leftOut;
    const std::vector<int> clients = StillMarked(*marked, leftOut);
    // The pass leaves the last client it converted in the editor; the preparer goes back to the one that was
    // open.
    const ClientFileID_t previous{document().GetCurrentFileId(), document().GetCurrentClient(), 0};
    RunBatch(ConvertRequest(BatchClientsOf(platform_.flat.database(), clients)), leftOut);
    // Number 0 means that no client was open before the job, so there is none to go back to. The
    // result of reopening is dropped, so a failure is not reported from here.
    if (previous.clientId != 0)
        std::ignore = document().SetCurrentClient(previous);
    else
        document().Standby(false);
}

void MainWindow::PrintMarkedListings() {
    QString who;
    const std::optional<std::vector<int>> marked = MarkedClients(who);
    if (!marked)
        return;
    const std::optional<int> kind =
        AskPrintKind(dialogContext(), document().kernel(), static_cast<int>(marked->size()), who);
    // Tests for Cancel, not for 0: a kind of 0 is a real choice and prints without a comparison.
    if (!kind)
        return;
    std::vector<std::string> leftOut;
    const std::vector<int> clients = StillMarked(*marked, leftOut);
    RunBatch(PrintRequest(*kind, BatchClientsOf(platform_.flat.database(), clients)), leftOut);
}

// Runs the request under a modal progress window and returns its outcome. Unlike the command
// line's RunBatchRequest, it does not return early when the control file fails, because the window
// must still leave its running state and show why nothing was done.
BatchOutcome MainWindow::RunBatch(BatchRequest request, const std::vector<std::string>& leftOut) {
    // The window is made for the first job and used again for later ones, in the language that was
    // running when it was made.
    if (!batchProgress_)
        batchProgress_ = std::make_unique<ProgressWindow>(this, running_.language);
    ProgressWindow& progress = *batchProgress_;
    progress.Reset(0);
    // Nothing else may be done while the job runs, but Stop must be pressed.
    progress.whenClosed = nullptr;
    // Qt applies a change of modality only when a window is next shown, so a window still open
    // from an earlier job has to be hidden first.
    progress.hide();
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    progress.raise();
    // Set only once the window is up, so that the steps above cannot bring the editor forward.
    // With no client loaded, closing the window leaves things as they are.
    progress.whenClosed = [this] {
        if (document().isLoaded())
            ShowEditor();
    };

    // Unregistered when the function returns, after the last lines have been posted. Until then
    // the number in the request leads the editor to this window.
    const RegisteredProgress registered(platform_.utility.batchProgress(), progress);
    request.progressHandle = registered.number();
    BatchOutcome outcome;
    // Kept outside the test so that the control file is still there while RunBatch reads from its
    // descriptor.
    std::optional<BatchFile> file = BatchFile::Create();
    if (!file || !WriteBatchRequest(file->descriptor(), request))
        outcome.Refuse(kNotWritten.in(running_.language));
    else
        outcome = document().RunBatch(file->descriptor());
    // Reached on every path, also when the job was refused before it began.
    progress.SetJobRunning(false);
    // A job that did not run, or stopped before its end, may not have said why.
    if (!outcome.refusal.empty() && !progress.logText().contains(ToQString(outcome.refusal)))
        progress.PostToLog(outcome.refusal);
    // Posted after the job's own lines and any refusal, so they close the log.
    for (const std::string& line : leftOut)
        progress.PostToLog(line);
    // The job may have changed what the list shows, such as a client's number.
    if (clientList_)
        clientList_->Refresh();
    return outcome;
}

}  // namespace korvan
