/*
 * Builds the window once, then creates and tears down the editor and all that hangs on it: the
 * command bindings, the menus and the client list. StartEditor and StopEditor are a pair, and
 * running_ holds the settings that the present editor was started with. Changes from the setup
 * dialog and from the client list both go through ChangeSetup, which stores them and decides
 * whether the editor must be replaced. Handlers that could replace the editor are queued, so that
 * it is not destroyed while one of its commands is still at work.
 */
#include "host/main_window.h"

#include <QtWidgets>

#include "editor/document/ckw_doc.h"
#include "host/client_list.h"
#include "host/help.h"
#include "host/host_commands.h"
#include "host/menus.h"
#include "host/office.h"
#include "host/setup_dialog.h"
#include "host/workspace.h"
#include "platform/local/local_platform.h"
#include "views/dialogs/dialog.h"
#include "views/exchange/progress_window.h"

namespace korvan {
namespace {

constexpr auto kGeometryKey = "Window/Geometry";
constexpr auto kLayoutKey = "Window/Layout";
constexpr QSize kFirstSize{1360, 820};
constexpr QMargins kRoomForFrame{8, 40, 8, 8};
constexpr int kFirstListWidth = 330;

constexpr Phrase kSetupNotSaved{"The setup could not be saved.",
                                "Impossible d'enregistrer la configuration."};

}  // namespace

MainWindow::MainWindow(LocalPlatform& platform, QSettings& profile)
    : platform_(platform),
      profile_(profile),
      application_(platform, profile),
      services_(platform),
      editorTemplate_(InitEditorDLL(platform.context)),
      running_(ReadOfficeSetup(platform).start) {
    // The panes come first: the status connection below and StartEditor both use them.
    MakePanes();
    connect(&application_, &DesktopApplication::Received, this, &MainWindow::Answer);
    connect(&application_, &DesktopApplication::StatusTextChanged, statusPane_, &QLabel::setText);
    // Answers false while no editor exists, as between StopEditor and the next StartEditor.
    platform_.utility.showHelp = [this](std::string_view page) {
        return editor_ && ShowHelp(dialogContext(), document().kernel(), page);
    };
    platform_.utility.openFile = [](const std::filesystem::path& file) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQString(file)));
    };

    StartEditor();
    // The window may have been left on a larger screen than the one it opens on now.
    if (restoreGeometry(profile_.value(kGeometryKey).toByteArray())) {
        KeepWhollyOnScreen(*this);
    } else {
        // An available area of 1366 by 768 leaves 1350 by 720 after the margins. That is smaller
        // than the first size, so the window opens maximized; on a larger screen it opens at 1360
        // by 820.
        resize(kFirstSize.boundedTo(screen()->availableSize().shrunkBy(kRoomForFrame)));
        if (size() != kFirstSize)
            setWindowState(Qt::WindowMaximized);
    }
    // The list may have been left narrower than this language's names and states need, as in English,
    // whose states are shorter: it opens wide enough for them again. One left wider is kept.
    const int wholeNames = std::clamp(clientList_->widthForWholeNames(), kFirstListWidth,
                                      std::max(kFirstListWidth, screen()->availableSize().width() * 2 / 5));
    // An empty value, as on the first run, is not restored, and the list then gets its width from
    // wholeNames.
    const bool restored = restoreState(profile_.value(kLayoutKey).toByteArray());
    if (restored)
        layout()->activate();
    // On a screen 1920 wide the upper bound is 768. If the names need 400, a list restored at 350
    // is widened to 400 and one at 500 is kept. The layout was activated above so that width() is
    // the restored one. On a screen 800 wide two fifths are 320, and the max() keeps clamp's upper
    // bound from falling below its lower one.
    if (!restored || dock_->width() < wholeNames)
        resizeDocks({dock_}, {wholeNames}, Qt::Horizontal);
    ShowClientList();
}

MainWindow::~MainWindow() {
    StopEditor();
    // The platform outlives the window, and this hook captures the window. The openFile hook
    // captures nothing and may stay.
    platform_.utility.showHelp = nullptr;
}

void MainWindow::MakePanes() {
    // Otherwise QMainWindow offers its own popup for showing and hiding docks.
    setContextMenuPolicy(Qt::NoContextMenu);
    workspace_ = new Workspace;
    setCentralWidget(workspace_);

    dock_ = new QDockWidget("Clients");
    // saveState and restoreState recognise a dock by its object name; under another name the
    // stored layout would no longer apply to it.
    dock_->setObjectName("clientDock");
    dock_->setFeatures(QDockWidget::DockWidgetClosable);
    addDockWidget(Qt::LeftDockWidgetArea, dock_);

    statusPane_ = new QLabel;
    statusPane_->setTextFormat(Qt::PlainText);
    // With its size hint ignored, a long status text is cut off instead of forcing the window
    // wider.
    statusPane_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    editsPane_ = new QLabel;
    returnsPane_ = new QLabel;
    statusBar()->addWidget(statusPane_, 1);
    statusBar()->addPermanentWidget(editsPane_);
    statusBar()->addPermanentWidget(returnsPane_);
    for (QLabel* pane : {statusPane_, editsPane_, returnsPane_})
        pane->setContentsMargins(6, 0, 6, 0);
}

void MainWindow::StartEditor() {
    // This runs again at each restart, so the translator of the previous language goes first.
    // Removing one that was not installed does no harm, and if the French texts cannot be loaded
    // Qt's own stay in English.
    QCoreApplication::removeTranslator(&qtTexts_);
    if (running_.language == Language::French &&
        qtTexts_.load("qtbase_fr", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts_);
    // Qt's own windows write sizes and dates in the preparer's language; the editor formats its own.
    QLocale::setDefault(LocaleFor(running_.language));
    fileWindows_.SetLanguage(running_.language);
    // Installing the same filter again moves it to the front and does not add a second one, so a
    // restart needs no removal.
    QCoreApplication::instance()->installEventFilter(&fileWindows_);
    if (!WriteStartSettings(platform_, running_))
        ShowMessageBox(dialogContext(), Text(kSetupNotSaved), Dialog::Sign::Warning);

    const QString returns = QString("T%1 %2").arg(FormNumber(running_.type)).arg(running_.year);
    setWindowTitle("Korvan " + returns);
    returnsPane_->setText(returns);
    statusPane_->clear();
    workspace_->SetHint(
        Text({"Choose a client in the list and press Enter,\nor press Ctrl+N for a new client.",
              "Choisissez un client dans la liste et appuyez sur Entrée,\n"
              "ou appuyez sur Ctrl+N pour créer un client."}));

    editor_ = editorTemplate_.OpenDocument(*workspace_);
    document().Standby(false);
    // The menus keep a reference to this document's command table and must be destroyed before the
    // editor. Commands may be bound after this, since a menu asks for their state when it opens.
    menus_ = std::make_unique<Menus>(*menuBar(), document().commands(), running_.language);
    BindCommands();
    // A document that did not start gets no client list, so clientList_ stays null and the
    // commands that act on it stay unbound.
    if (document().started()) {
        MakeClientList();
        BindClientCommands();
    }
    ShowOpenClient();
    // The office was refused at the start for a damaged client database of its type; another type's is
    // said when the preparer turns to it, and its list stays empty.
    if (const std::optional<std::string> damage = ClientDatabaseDamage(platform_, running_.language))
        ShowMessageBox(dialogContext(), QString::fromStdString(AsSentence(*damage)), Dialog::Sign::Warning);
}

// Whatever is unsaved has been given up.
void MainWindow::StopEditor() {
    document().Standby(false);
    // The order matters: the menus refer to the document's command table and the list was built on
    // its kernel, so both go before the editor that holds the document.
    menus_.reset();
    clientList_.reset();
    editor_.reset();
    leavingFor_.reset();
    // Messages still posted by the old editor would otherwise reach Answer when the next one is
    // already in place.
    application_.DropPostedMessages();
}

void MainWindow::MakeClientList() {
    clientList_ = std::make_unique<ClientList>(document().kernel(), platform_.flat.database());
    ClientList* list = clientList_.get();
    // The dock becomes the list's Qt parent, yet clientList_ still deletes it. That works because
    // a deleted widget leaves its parent, and StopEditor resets the pointer before the dock goes.
    dock_->setWidget(list);
    connect(list, &ClientList::OpenRequested, this, [this](ClientFileID_t client) {
        if (!IsListedClientCurrent())
            return;
        // The client kept its number, but its family may have taken another one meanwhile.
        if (const std::optional<CZqDbRec> now = platform_.flat.database().GetZqDbRec(client.clientId))
            client.familyId = now->familyId;
        OpenClient(client);
    });
    connect(list, &ClientList::DeleteRequested, this, &MainWindow::DeleteSelectedClient);
    connect(list, &ClientList::StaleLineClicked, this, [this] {
        if (IsListedClientCurrent())
            clientList_->Refresh();
    });
    connect(list, &ClientList::Dismissed, this, [this] {
        if (document().isLoaded())
            ShowEditor();
    });
    connect(list, &ClientList::MenuRequested, this, [this](QPoint at) {
        using namespace host_command;
        // Written in full because OpenClient alone would name the window's own method here.
        menus_->Popup({host_command::OpenClient, Command::NewClient, DeleteClient, MarkClient, MarkAllClients,
                       ClearClientMarks},
                      at);
    });
    // Queued, since the change replaces the list that asks for it.
    const auto changeReturns = [this](ReturnType type, int year) {
        // Both setups start from the same reading and differ in type and year alone, so no other
        // field counts as changed by the preparer.
        const OfficeSetup before = currentSetup();
        OfficeSetup setup = before;
        setup.start.type = type;
        setup.start.year = year;
        ChangeSetup(before, setup);
    };
    connect(list, &ClientList::ReturnsChosen, this, changeReturns, Qt::QueuedConnection);
}

void MainWindow::BindCommands() {
    // For what may replace the editor, and with it the command table and the menu that are at work.
    const auto afterwards = [this](auto handler) {
        // The call waits until control is back in the event loop. With the window as its context,
        // it is dropped if the window is gone by then.
        return [this, handler] { QMetaObject::invokeMethod(this, handler, Qt::QueuedConnection); };
    };
    CommandTable& commands = document().commands();
    commands.Bind(host_command::Setup, {afterwards([this] { RunSetupDialog(); })});
    commands.Bind(host_command::Quit, {afterwards([this] { close(); })});
    commands.Bind(host_command::About, {[this] { ShowAbout(); }});
    BindExchangeCommands();
    BindBatchCommands();
}

void MainWindow::BindClientCommands() {
    // The handlers keep this raw pointer. They sit in the command table of the document, which
    // StopEditor destroys right after the list, with the menus that could run them already gone.
    ClientList* list = clientList_.get();
    // A selection in a hidden list does not count, so a command cannot act on a line the preparer
    // does not see. Deleting is also offered for the open client, whether or not the list is
    // visible.
    const auto hasSelection = [this, list] { return dock_->isVisible() && list->selected(); };
    const auto hasClient = [this, hasSelection] { return document().isLoaded() || hasSelection(); };
    const std::pair<Command, CommandTable::Handler> handlers[] = {
        {Command::BringEditorForward, {[this] { ShowEditor(); }}},
        {host_command::ClientList, {[this] { ShowClientList(); }}},
        {host_command::ShowClientList,
         {.run = [this] { dock_->setVisible(!dock_->isVisible()); },
          .checked = [this] { return dock_->isVisible(); }}},
        {host_command::OpenClient, {[list] { list->OpenSelected(); }, hasSelection}},
        {host_command::DeleteClient, {[this] { DeleteSelectedClient(); }, hasClient}},
        {host_command::MarkClient, {[list] { list->ToggleMark(); }, hasSelection}},
        {host_command::MarkAllClients,
         {[list] { list->model().MarkAll(); }, [list] { return list->model().rowCount() > 0; }}},
        {host_command::ClearClientMarks,
         {[list] { list->model().ClearMarks(); }, [list] { return !list->model().marked().empty(); }}},
    };
    for (const auto& [command, handler] : handlers)
        document().commands().Bind(command, handler);
}

// The stored start settings may be another workstation's by now. Putting running_ in their place
// makes the result describe what this window is really running.
OfficeSetup MainWindow::currentSetup() const {
    OfficeSetup setup = ReadOfficeSetup(platform_);
    setup.start = running_;
    return setup;
}

void MainWindow::RunSetupDialog() {
    const OfficeSetup before = currentSetup();
    SetupDialog dialog(before, this);
    if (dialog.Run() == QDialog::Accepted)
        ChangeSetup(before, dialog.setup());
}

// Another workstation may have changed the setup since `before` was read: only what the preparer changed is
// stored, and where both changed a field, the preparer sees the other's value and chooses.
void MainWindow::ChangeSetup(const OfficeSetup& before, const OfficeSetup& after) {
    // A type, year or language can only change with a new editor. The unsaved client is settled
    // before anything is stored, so a refusal leaves both the setup and the editor as they were.
    const bool restart = after.start != running_;
    if (restart && !document().SaveModified())
        return;
    SetupChange change = StoreSetupChange(platform_, before, after, OnConflict::Refuse);
    // Asked again when the other workstation changes a field of the question while the preparer reads it.
    while (change.unsettled) {
        // The default answer is no, which keeps the other workstation's value.
        const bool mine = AskYesNoBox(
            dialogContext(),
            {.text = DescribeSetupConflicts(change.conflicts, change.stored, after, running_.language),
             .sign = Dialog::Sign::Warning,
             .defaultYes = false});
        // The copy records which conflicts the preparer has just answered, and it stays intact
        // while the call's result overwrites `change`.
        const SetupChange asked = change;
        change = StoreSetupChange(platform_, before, after,
                                  mine ? OnConflict::KeepMine : OnConflict::KeepTheirs, &asked);
    }
    if (!change.saved)
        ShowMessageBox(dialogContext(), Text(kSetupNotSaved), Dialog::Sign::Warning);
    // Without a change in the start settings the same editor stays, and is told to take up the
    // rest.
    if (!restart) {
        document().OnSetupChange();
        return;
    }
    const OfficeSetup& setup = change.stored;

    // The open client is carried over only when type and year stay the same, as when T1 2023 goes
    // from English to French. From 2023 to 2024 the list is shown instead. It is read now because
    // StopEditor destroys the document that knows it.
    const bool sameReturns = setup.start.type == running_.type && setup.start.year == running_.year;
    const std::optional<ClientFileID_t> open =
        sameReturns && document().isLoaded() ? std::optional(document().currentId()) : std::nullopt;
    StopEditor();
    // Must be set between the two calls: StartEditor takes its language, title and stored settings
    // from running_.
    running_ = setup.start;
    StartEditor();
    if (open)
        SelectClient(*open);
    else
        ShowClientList();
}

// A refused save keeps the window open, and then its geometry and layout are not stored either.
void MainWindow::closeEvent(QCloseEvent* event) {
    event->setAccepted(document().SaveModified());
    if (!event->isAccepted())
        return;
    document().Standby(false);
    profile_.setValue(kGeometryKey, saveGeometry());
    profile_.setValue(kLayoutKey, saveState());
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Back from another window, perhaps another workstation's: the list shows the office as it is now.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && clientList_)
        clientList_->CatchUp();
}

void MainWindow::ShowAbout() {
    const Phrase text{"Korvan %1\nThe keyword editor for T1, T2, T3 and T5013 returns.\n\nData folder: %2",
                      "Korvan %1\nL'éditeur de mots-clés des déclarations T1, T2, T3 et T5013.\n\n"
                      "Dossier des données : %2"};
    // The two-argument form replaces both places in one pass, so a data folder with "%1" or "%2"
    // in its name is shown as it is.
    ShowMessageBox(dialogContext(), Text(text).arg(QCoreApplication::applicationVersion(),
                                                   PathToQString(platform_.context.dataRoot)));
}

QString MainWindow::statusText() const {
    return statusPane_->text();
}

QString MainWindow::Text(const Phrase& phrase) const {
    return ToQString(phrase, running_.language);
}

// A message raised while a dialog is open gets that dialog as its parent, and so appears above it
// and not behind it.
DialogContext MainWindow::dialogContext() {
    QWidget* dialog = QApplication::activeModalWidget();
    return {dialog ? dialog : this, running_.language};
}

}  // namespace korvan
