// How the main window moves between the client list and the editor, and what it answers the editor.
#include <QtWidgets>

#include "editor/document/ckw_doc.h"
#include "host/client_list.h"
#include "host/client_list_marks.h"
#include "host/main_window.h"
#include "platform/local/local_platform.h"
#include "views/child_frame.h"
#include "views/dialogs/dialog.h"
#include "views/qt_text.h"
#include "views/rows/ckw_view.h"

namespace korvan {
namespace {

// The code of WM_KWED_CLIENTOPENED.
constexpr int kClientRemoved = -1;

}  // namespace

void MainWindow::Answer(const HostMessage& message) {
    if (!clientList_)
        return;
    switch (message.id) {
    case WM_KWED_LEAVEOK:
        // Not the client in the message: after a new client that is the one being left.
        if (const std::optional<ClientFileID_t> client = std::exchange(leavingFor_, {}))
            SelectClient(*client);
        break;
    case WM_KWED_LEAVECANCELLED:
        leavingFor_.reset();
        statusPane_->setText(
            Text({"This client stays open: correct the errors, or close it from the File menu.",
                  "Ce client reste ouvert : corrigez les erreurs ou fermez-le par le menu "
                  "Fichier."}));
        clientList_->ShowClient(document().GetCurrentClient());
        break;
    case WM_KWED_SELECTCLIENT:
        // A new client's first save names that client, perhaps while the editor is being put aside.
        if (!document().isLoaded() || message.client != document().currentId())
            SelectClient(message.client);
        break;
    case WM_KWED_SHOWEDITOR: ShowEditor(); break;
    case WM_KWED_EDITORSTANDBY: PutEditorAside(); break;
    case WM_KWED_HOSTCOMMAND: document().commands().Run(Command{message.value}); break;
    case WM_KWED_CLIENTOPENED:
        clientList_->Refresh();
        if (message.code == kClientRemoved)
            clientList_->model().SetMarked(message.client.clientId, false);
        else
            clientList_->ShowClient(message.client.clientId);
        break;
    case WM_KWED_MEMBERSAVED:
        document().UpdateTitle();  // the name may have changed
        clientList_->model().RenewMark(message.client.clientId);
        [[fallthrough]];
    case WM_KWED_SAVEDONREQUEST:
    case WM_KWED_STATUSCHANGED:
    case WM_KWED_STATUSDIALOG: clientList_->Refresh(); break;
    case WM_KWED_DATACHANGED:
    case WM_KWED_TITLECHANGED:
    case WM_KWED_FRAMEACTIVATED:
    case WM_KWED_LEAVEREQUEST: break;
    }
    // A message is often sent halfway through the change that it announces.
    QMetaObject::invokeMethod(this, &MainWindow::ShowOpenClient, Qt::QueuedConnection);
}

void MainWindow::OpenClient(const ClientFileID_t& client) {
    if (document().isLoaded() && client.clientId == document().GetCurrentClient()) {
        ShowEditor();
        return;
    }
    leavingFor_ = client;
    editor_->view().OnLeaveRequest(client);
}

void MainWindow::SelectClient(const ClientFileID_t& client) {
    // The document tries a client only when the selection changes, and this one may have been locked before.
    if (!document().isLoaded())
        document().Standby(false);
    if (client.clientId != document().GetCurrentClient())
        statusPane_->clear();
    if (!document().SetCurrentClient(client))
        return;
    if (client.clientId > 0)
        ShowEditor();
    else
        clientList_->Refresh();
}

void MainWindow::DeleteSelectedClient() {
    const bool wasLoaded = document().isLoaded();
    const ClientFileID_t open = document().currentId();
    // The client the preparer is on: the list's line while the list has the keyboard, else the open one.
    int target = open.clientId;
    if (!wasLoaded || clientList_->hasFocus()) {
        const std::optional<ClientFileID_t> selected = clientList_->selected();
        if (!selected || !IsListedClientCurrent())
            return;
        target = selected->clientId;
    }
    if (target <= 0 || !document().RemoveClient(target))
        return;
    if (wasLoaded && platform_.flat.database().GetZqDbRec(open.clientId))
        SelectClient(open);
    else
        PutEditorAside();
}

bool MainWindow::IsListedClientCurrent() {
    const std::optional<ListedClient> listed = clientList_->selectedClient();
    if (!listed)
        return false;
    const ClientFate fate =
        ClientFate::Of(platform_.flat.database(), *listed, document().kernel().settings());
    if (fate.kind == ClientFate::Kind::Unchanged)
        return true;
    clientList_->Refresh();
    if (fate.kind == ClientFate::Kind::Renumbered)
        clientList_->ShowClient(fate.now);
    ShowMessageBox(dialogContext(), ToQString(DescribeFate(*listed, fate, running_.type, running_.language)),
                   Dialog::Sign::Information);
    return false;
}

void MainWindow::ShowEditor() {
    editor_->frame().BringEditorForward();
    // A client who could not be opened (locked elsewhere, refused, unreadable) leaves nothing to edit: the
    // preparer is back at the list, where that client stays chosen and its status can be read.
    if (document().started() && !document().isLoaded() && document().GetStatus() != KWED_LOADINGCLIENT)
        PutEditorAside();
}

void MainWindow::PutEditorAside() {
    if (CMDI_FS_ChildWnd& frame = editor_->frame(); frame.isVisible() && !frame.isMinimized())
        frame.showMinimized();
    clientList_->Refresh();
    ShowClientList();
}

void MainWindow::ShowClientList() {
    dock_->show();
    if (clientList_)
        clientList_->StartSearch();
}

void MainWindow::ShowOpenClient() {
    const ClientFileID_t open = document().isLoaded() ? document().currentId() : ClientFileID_t{};
    platform_.context.currentFileId = open.familyId;
    platform_.context.currentClientId = open.clientId;
    editsPane_->setText(document().isModified() ? Text({"Not saved", "Non enregistré"}) : QString());
    if (clientList_)
        clientList_->model().SetOpenClient(open.clientId);
}

}  // namespace korvan
