// The clients of the running editor's return type that the user may see, with their state in its tax year.
// Rows are read a page at a time as the list scrolls, so an office of any size opens at once.
#pragma once

#include <QAbstractTableModel>
#include <set>

#include "platform/flat.h"

namespace korvan {

class EditorKernel;

class ClientListModel final : public QAbstractTableModel {
public:
    enum Column { NameColumn, NumberColumn, StatusColumn, ColumnCount };

    // The kernel has started, and outlives the model.
    explicit ClientListModel(const EditorKernel& kernel, QObject* parent = nullptr);

    void Search(std::string_view text);
    // Reads as far as had been read.
    void Refresh();
    // The database could not be read the last time.
    bool failed() const { return failed_; }

    const CZqDbRec& clientAt(int row) const { return rows_[static_cast<std::size_t>(row)].client; }
    // Among the rows read so far.
    QModelIndex indexOf(int clientId) const;

    // Shown in bold.
    void SetOpenClient(int clientId);

    // Marks pick clients for a job. They outlast a search.
    const std::set<int>& marked() const { return marked_; }
    void SetMarked(int clientId, bool marked);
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
    std::vector<ClientListRow> ReadOn(std::size_t atLeast);
    void Reload(std::size_t atLeast);
    bool IsVisible(const CZqDbRec& client) const;
    QString TextOf(const ClientListRow& row, int column) const;
    void RepaintRows();

    const EditorKernel& kernel_;
    ClientQuery query_;  // its offset counts the hidden clients too
    std::vector<ClientListRow> rows_;
    std::set<int> marked_;
    int openClient_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
};

}  // namespace korvan
