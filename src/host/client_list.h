// The panel in which the preparer picks the return type and the year, and finds a client.
#pragma once

#include <QStringList>
#include <QWidget>

#include "host/client_list_model.h"
#include "platform/host.h"

class QLabel;
class QLineEdit;
class QTreeView;

namespace korvan {

class ClientList final : public QWidget {
    Q_OBJECT

public:
    // The database of the kernel's return type outlives the panel.
    ClientList(const EditorKernel& kernel, const ClientDatabase& database, QWidget* parent = nullptr);

    ClientListModel& model() { return model_; }
    // Nothing when no row is selected.
    std::optional<ClientFileID_t> selected() const;
    // The client of the selected line, as the list read it.
    std::optional<ListedClient> selectedClient() const;
    // The table has the keyboard, so that a command on "the client" means its line.
    bool hasFocus() const;

    // What the panel needs to show each name whole beside any status that a return can reach, so that a
    // client who comes to have errors keeps its name.
    int widthForWholeNames() const;

    // Keeps the selection, on the same client, and the scroll position.
    void Refresh();
    // Refreshes when another workstation has changed the office since the list was read; cheap enough
    // for every use of the list. True when it did.
    bool CatchUp();
    // Shows that client whatever the search, and selects it.
    void ShowClient(int clientId);
    void Select(int clientId);
    void StartSearch();
    void OpenSelected();
    void ToggleMark();

signals:
    void OpenRequested(korvan::ClientFileID_t client);
    void DeleteRequested();
    // A line was chosen with the mouse in a list that another workstation has changed since it was read.
    void StaleLineClicked();
    void ReturnsChosen(korvan::ReturnType type, int year);
    void MenuRequested(QPoint screenPosition);
    void Dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* MakeReturnLists(ReturnType type, int year);
    void SetUpTable();
    void Search(const QString& text);
    void ShowSummary();
    QString FailureText() const;

    Language language_;
    const ClientDatabase& database_;
    ClientListModel model_;
    QLineEdit* search_;
    QTreeView* table_;
    QLabel* summary_;
    QStringList states_;  // every status that a return can reach
};

}  // namespace korvan
