// What other programs of the suite hand to the editor through its host. Here it arrives as a file.

#include "editor/document/ckw_doc.h"
#include "exchange/cra/cra_exchanges.h"
#include "exchange/files/transfer_file.h"
#include "host/client_list.h"
#include "host/host_commands.h"
#include "host/main_window.h"
#include "platform/files.h"
#include "platform/local/local_platform.h"
#include "views/dialogs/dialog.h"
#include "views/dialogs/file_window.h"
#include "views/rows/ckw_view.h"
#include "views/rows/style_bar_lists.h"

namespace korvan {
namespace {

QString ChooseFile(const DialogContext& context, const Phrase& title, const std::filesystem::path& folder) {
    return AskForFile(context, {.title = ToQString(title, context.language), .start = PathToQString(folder)});
}

// Nothing after saying that the file cannot be read.
std::optional<Bytes> ReadChosen(const DialogContext& context, const QString& name) {
    // An empty file is read successfully and gives empty bytes, so callers must deal with that
    // case themselves.
    std::optional<Bytes> bytes = ReadWholeFile(QStringToPath(name));
    if (!bytes)
        ShowMessageBox(
            context, ToQString({"This file cannot be read.", "Ce fichier est illisible."}, context.language),
            Dialog::Sign::Warning);
    return bytes;
}

}  // namespace

// Each command is bound to an action and a test of whether it is available. Delivering updates
// needs only a started document, with no return loaded, while the web data commands work on the
// loaded return.
void MainWindow::BindExchangeCommands() {
    const auto isLoaded = [this] { return document().isLoaded(); };
    const auto showWebData = [this] {
        editor_->view().OnComparisonModeChosen(static_cast<int>(RhsMode::TransferFile));
    };
    CommandTable& commands = document().commands();
    commands.Bind(host_command::CompareWebData, {showWebData, isLoaded});
    commands.Bind(host_command::FetchWebData, {[this] { FetchWebData(); }, isLoaded});
    commands.Bind(host_command::DeliverUpdates,
                  {[this] { DeliverUpdates(); }, [this] { return document().started(); }});
    BindGovernmentCommands();
}

// Each is enabled only while the host reaches the services and the return offers what it asks for.
void MainWindow::BindGovernmentCommands() {
    const auto offers = [this](RhsMode mode) {
        // Tested first, so that the list of modes is built only for a loaded return. The list is
        // made anew at each call and therefore follows the return that is open at that moment.
        if (!platform_.context.services || !document().isLoaded())
            return false;
        const StyleBarList modes = ListComparisonModes(document(), editor_->view().features.comparison);
        return std::ranges::any_of(modes.lines, [mode](const StyleBarList::Line& line) {
            return line.data == static_cast<int>(mode);
        });
    };
    // Both lambdas are kept by the command table after this function ends, so they hold copies of
    // mode and offers; a reference to either would dangle.
    const auto compare = [this, offers](RhsMode mode) -> CommandTable::Handler {
        return {[this, mode] { editor_->view().OnComparisonModeChosen(static_cast<int>(mode)); },
                [offers, mode] { return offers(mode); }};
    };
    // A mark follows its client to a new number and goes with a client deleted elsewhere; the preparer is
    // told of both before the request names anyone.
    const auto marked = [this] {
        // Must come before the marks are read. If client 12 was marked and is now number 40, the
        // request then goes out for 40. The list is refreshed next, so that it agrees with the
        // message shown.
        const std::vector<std::string> changes = clientList_->model().ReconcileMarks();
        clientList_->Refresh();
        std::vector<int> ids;
        for (const auto& [id, mark] : clientList_->model().marked())
            ids.push_back(id);
        QStringList lines;
        for (const std::string& change : changes)
            lines << ToQString(change);
        // This line joins the changes in the same message box, so a preparer whose last marked
        // client was deleted sees both the deletion and its consequence.
        if (ids.empty())
            lines << Text({"No marked client is left for the request.",
                           "Il ne reste aucun client marqué pour la demande."});
        if (!lines.isEmpty())
            ShowMessageBox(dialogContext(), lines.join('\n'), Dialog::Sign::Information);
        // May be empty, and the caller must then send nothing.
        return ids;
    };
    // Also guards fetch, which dereferences features.government without a test of its own. The
    // marks are counted here before they are reconciled, so the command can be available and still
    // end with no client to ask for.
    const auto canFetch = [this] {
        return platform_.context.services && document().features.government && document().started() &&
               CraExchanges::ServesMarkedClients(document().kernel().globals().returnType) &&
               !clientList_->model().marked().empty();
    };
    // Takes the ids only after marked has reconciled them and shown its message. The flag picks
    // between the two requests, so both commands share the same preparation and the same refresh
    // afterwards.
    const auto fetch = [this, marked](bool notices) {
        MarkedClientExchanges& exchanges = *document().features.government;
        const std::vector<int> ids = marked();
        if (ids.empty())
            return;
        if (notices)
            exchanges.GetMarkedNOA(ids);
        else
            exchanges.GetMarkedTDDData(ids);
        clientList_->Refresh();
    };
    CommandTable& commands = document().commands();
    commands.Bind(host_command::CompareCraData, compare(RhsMode::CraTaxData));
    commands.Bind(host_command::CompareQuebecData, compare(RhsMode::QuebecTaxData));
    commands.Bind(host_command::FetchMarkedNotices, {[fetch] { fetch(true); }, canFetch});
    commands.Bind(host_command::FetchMarkedTaxData, {[fetch] { fetch(false); }, canFetch});
}

// The editor asks for it, and leaves to it saying why nothing was stored.
void MainWindow::FetchWebData() {
    // Stores a chosen file as the web data of the open family, at a path that depends on the
    // family head. A successful store is silent here.
    const std::filesystem::path place =
        TransferFilePath(document().kernel().globals(), document().GetFamGrp().GetFamilyHeadId());
    const QString name =
        ChooseFile(dialogContext(), {"Choose the web data to store", "Choisir les données Web à enregistrer"},
                   platform_.context.dataRoot);
    // When web data is already stored for this family, giving up the choice says nothing, since
    // there is still something to compare with.
    if (name.isEmpty()) {
        // A choice given up leaves the return without web data to compare with, which is worth a word.
        if (const Messenger& messenger = document().kernel().messenger(); !FileExists(place))
            messenger.ShowMessageText(messenger.LoadString(kNoWebDataString));
        return;
    }
    const std::optional<Bytes> file = ReadChosen(dialogContext(), name);
    if (!file)
        return;
    // Checked before writing, so that a file without members cannot replace web data stored
    // earlier. What is written is the chosen file's bytes, unchanged.
    if (TransferFileReader(*file).ReadMembers().empty())
        ShowMessageBox(dialogContext(),
                       Text({"This file holds no web data.", "Ce fichier ne contient pas de données Web."}),
                       Dialog::Sign::Warning);
    else if (!WriteWholeFile(place, *file))
        ShowMessageBox(
            dialogContext(),
            Text({"The web data could not be stored.", "Les données Web n'ont pas pu être enregistrées."}),
            Dialog::Sign::Warning);
}

// Hands the bytes of a chosen file to the document and turns its verdict into a message. Giving up
// the choice ends quietly, and an unreadable file has already been reported by ReadChosen.
void MainWindow::DeliverUpdates() {
    const QString name =
        ChooseFile(dialogContext(), {"Choose the keyword updates", "Choisir les mises à jour de mots-clés"},
                   platform_.context.dataRoot / "updates");
    if (name.isEmpty())
        return;
    const std::optional<Bytes> buffer = ReadChosen(dialogContext(), name);
    if (!buffer)
        return;
    // An empty file is called damaged here, without the document being asked.
    const UpdateDelivery delivery =
        buffer->empty() ? UpdateDelivery::Damaged : document().OnKeywordImportAndUpdate(*buffer);
    // Done for every outcome and before any message, because even a delivery that failed may have
    // changed some returns.
    clientList_->Refresh();
    switch (delivery) {
    case UpdateDelivery::Refused: return;  // the editor has said which update was not applied, and why
    case UpdateDelivery::Delivered:
        ShowMessageBox(dialogContext(), Text({"The updates were delivered. If someone has the family open, "
                                              "they take effect when it is closed.",
                                              "Les mises à jour ont été livrées. Si quelqu'un a ouvert la "
                                              "famille, elles prendront effet à sa fermeture."}));
        return;
    // Unlike a failed delivery, this outcome promises that nothing was changed, so it fits only a
    // file turned down before the first update is applied.
    case UpdateDelivery::Damaged:
        ShowMessageBox(
            dialogContext(),
            Text({"The updates were not delivered: the file is damaged. Nothing was changed.",
                  "Les mises à jour n'ont pas été livrées : le fichier est endommagé. Rien n'a été "
                  "modifié."}),
            Dialog::Sign::Warning);
        return;
    // Some updates may already be in place here, so the message says that not all were applied and
    // does not claim that nothing changed.
    case UpdateDelivery::Failed:
        ShowMessageBox(dialogContext(),
                       Text({"The updates could not all be applied: a return could not be opened or saved.",
                             "Les mises à jour n'ont pas toutes été appliquées : une déclaration n'a pas pu "
                             "être ouverte ou enregistrée."}),
                       Dialog::Sign::Warning);
        return;
    }
}

}  // namespace korvan
