// The program's window: the client list beside the editor, the menus and the status bar. It starts the
// editor, answers its messages, and starts another when the return type, the year or the language changes.
#pragma once

#include <QMainWindow>
#include <QTranslator>

#include "editor/batch/batch_control.h"
#include "editor/batch/batch_jobs.h"
#include "host/desktop_application.h"
#include "host/office_setup.h"
#include "host/simulated_services.h"
#include "views/dialogs/file_window.h"
#include "views/library_entry.h"

class QDockWidget;
class QLabel;

namespace korvan {

class ClientList;
class Menus;
class ProgressWindow;
class Workspace;
struct DialogContext;

class MainWindow final : public QMainWindow {
public:
    // Both outlive the window.
    MainWindow(LocalPlatform& platform, QSettings& profile);
    ~MainWindow() override;

    KeywordEditor& editor() const { return *editor_; }
    Menus& menus() const { return *menus_; }
    // Null when the editor could not start.
    ClientList* clientList() const { return clientList_.get(); }
    QString statusText() const;

    // The editor is first asked to leave its client, and may refuse.
    void OpenClient(const ClientFileID_t& client);
    // Nothing changes when the preparer will not give up the open client.
    void ChangeSetup(const OfficeSetup& before, const OfficeSetup& after);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CCkwDoc& document() const { return editor_->document(); }
    QString Text(const Phrase& phrase) const;
    DialogContext dialogContext();

    // main_window.cpp
    void MakePanes();
    void StartEditor();
    void StopEditor();
    void MakeClientList();
    void BindCommands();
    void BindClientCommands();
    void RunSetupDialog();
    OfficeSetup currentSetup() const;
    void ShowAbout();

    // exchange_commands.cpp
    void BindExchangeCommands();
    void BindGovernmentCommands();

    // batch_commands.cpp
    void BindBatchCommands();
    // The marked clients as the database holds them now, in families, and `who` they are and what became
    // of the others, for the job's question; nothing, once said, when no marked client is left.
    std::optional<std::vector<int>> MarkedClients(QString& who);
    // The marks that no longer stand for the client at their numbers, said in the job's log.
    std::vector<int> StillMarked(const std::vector<int>& clients, std::vector<std::string>& leftOut) const;
    void ExportMarkedForSupport();
    void RenumberMarked();
    void ConvertMarkedNotices();
    void PrintMarkedListings();
    // Shows the progress window, runs the job and leaves the window open with what it said.
    BatchOutcome RunBatch(BatchRequest request, const std::vector<std::string>& leftOut = {});
    void FetchWebData();
    void DeliverUpdates();

    // client_switching.cpp
    void Answer(const HostMessage& message);
    void SelectClient(const ClientFileID_t& client);
    void DeleteSelectedClient();
    // The client of the list's line is still the one it shows; otherwise the preparer is told what became
    // of that client, and the list shows the office as it is.
    bool IsListedClientCurrent();
    void ShowEditor();
    void PutEditorAside();
    void ShowClientList();
    void ShowOpenClient();

    LocalPlatform& platform_;
    QSettings& profile_;
    DesktopApplication application_;
    SimulatedServices services_;
    EditorTemplate editorTemplate_;
    StartSettings running_;  // the setup store may be shared, and have changed since
    QTranslator qtTexts_;
    FileWindowDresser fileWindows_;

    Workspace* workspace_ = nullptr;
    QDockWidget* dock_ = nullptr;
    QLabel* statusPane_ = nullptr;
    QLabel* editsPane_ = nullptr;
    QLabel* returnsPane_ = nullptr;

    std::unique_ptr<KeywordEditor> editor_;
    std::unique_ptr<ClientList> clientList_;
    std::unique_ptr<Menus> menus_;
    std::unique_ptr<ProgressWindow> batchProgress_;
    std::optional<ClientFileID_t> leavingFor_;
    std::optional<std::int64_t> marksReadAt_;  // the office's change count when the marks were last looked at
};

}  // namespace korvan
