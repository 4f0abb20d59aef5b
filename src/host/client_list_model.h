// The clients of the running editor's return type that the user may see, with their state in its tax year.
// Rows are read a page at a time as the list scrolls, so an office of any size opens at once.
#pragma once

#include <QAbstractTableModel>
#include <map>

#include "host/client_list_marks.h"
#include "platform/flat.h"

namespace korvan {

class ClientDatabase;
class EditorKernel;

class ClientListModel final : public QAbstractTableModel {
public:
    enum Column { NameColumn, NumberColumn, StatusColumn, ColumnCount };

    // The kernel has started, and it and the database of its return type outlive the model.
    ClientListModel(const EditorKernel& kernel, const ClientDatabase& database, QObject* parent = nullptr);

    void Search(std::string_view text);
    // Reads as far as had been read.
    void Refresh();
    // The database could not be read the last time.
    bool failed() const { return failed_; }

    const CZqDbRec& clientAt(int row) const { return rows_[static_cast<std::size_t>(row)].client; }
    // Among the rows read so far.
    QModelIndex indexOf(int clientId) const;
    QModelIndex indexOf(const ListedClient& client) const;
    // Another workstation has changed the office since the model was made or this was last asked.
    bool HasOfficeChanged();

    // Shown in bold.
    void SetOpenClient(int clientId);

    // Marks pick clients for a job, by their numbers when they were marked. They outlast a search, and a
    // mark is shown only beside the client who was marked, wherever another workstation has since put it.
    const std::map<int, ListedClient>& marked() const { return marked_; }
    // A mark set on a number that still holds the mark of someone who has left it is not set over that
    // mark: the marks are brought up to the database first, as they are before every client is marked,
    // and followedMarks() says what became of whom.
    void SetMarked(int clientId, bool marked);
    bool IsMarked(const CZqDbRec& client) const { return MarkOf(client).has_value(); }
    // Brings the marks up to what the database holds now: a mark follows its client to a new number and
    // goes with a client deleted elsewhere. What became of those clients, in the editor's encoding.
    std::vector<std::string> ReconcileMarks();
    // What the last mark that was set found and brought up to date, until the marks change again.
    const std::vector<std::string>& followedMarks() const { return followed_; }
    // The marked client has been saved here, perhaps under another name.
    void RenewMark(int clientId);
    // Everyone whom the search finds, read yet or not.
    void MarkAll();
    void ClearMarks();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order) override;

private:
    // The number under which the mark shown on this client's line is kept.
    std::optional<int> MarkOf(const CZqDbRec& client) const;
    std::vector<std::string> BringMarksUpToDate();
    std::vector<ClientListRow> ReadOn(std::size_t atLeast);
    void Reload(std::size_t atLeast);
    bool IsVisible(const CZqDbRec& client) const;
    QString TextOf(const ClientListRow& row, int column) const;
    void RepaintRows();

    const EditorKernel& kernel_;
    const ClientDatabase& database_;
    std::optional<std::int64_t> seenChange_;
    ClientQuery query_;  // its offset counts the hidden clients too
    std::vector<ClientListRow> rows_;
    std::map<int, ListedClient> marked_;
    std::vector<std::string> followed_;
    int openClient_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
};

}  // namespace korvan
