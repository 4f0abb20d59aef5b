/*
 * Feeds the client table from the database in pages, leaving out clients whom the user may not
 * see, and keeps the marks that pick clients for a job. A search, a sort or a refresh goes through
 * Reload, which starts the query again at its first page; scrolling goes on from the query's
 * offset through fetchMore. Marks are held apart from the rows, so they survive a reload, and are
 * matched to a line by stamp and name as well as number. SetMarked and MarkAll bring old marks up
 * to date before a new one can overwrite them.
 */
#include "host/client_list_model.h"

#include <QFont>
#include <set>
#include <unordered_map>

#include "kernel/setup/client_visibility.h"
#include "kernel/setup/editor_kernel.h"
#include "platform/local/client_database.h"
#include "records/client/family_queries.h"
#include "views/qt_text.h"

namespace korvan {
namespace {

// A page shorter than this is taken as the last one, so the query's limit and the test in ReadOn
// must both use it.
constexpr int kPageSize = 200;

// In the order of the Column enumeration, as headerData picks the heading by column number.
constexpr Phrase kHeadings[] = {{"Name", "Nom"}, {"No.", "No"}, {"Status", "État"}};

}  // namespace

// The change count is taken before the rows are read, so a change that lands during the reading is
// still reported by the next HasOfficeChanged.
ClientListModel::ClientListModel(const EditorKernel& kernel, const ClientDatabase& database, QObject* parent)
    : QAbstractTableModel(parent),
      kernel_(kernel),
      database_(database),
      seenChange_(database.changeCount()),
      query_{.taxYear = kernel.globals().taxYear, .limit = kPageSize} {
    Reload(1);
}

void ClientListModel::Search(std::string_view text) {
    query_.search = text;
    Reload(1);
}

void ClientListModel::Refresh() {
    // At least one row is asked for, so that a list that was empty is read again too.
    Reload(std::max<std::size_t>(rows_.size(), 1));
}

void ClientListModel::Reload(std::size_t atLeast) {
    // The list is read as it stands once what a workstation left unfinished is settled, where it can be.
    std::ignore = kernel_.host().flat->Settle();
    beginResetModel();
    // The offset and the end flag are reset before ReadOn, whose loop starts from both; with
    // atEnd_ still set it would read nothing.
    query_.offset = 0;
    atEnd_ = false;
    rows_ = ReadOn(atLeast);
    endResetModel();
}

// Reads whole pages until enough visible rows are found or the clients run out. A page of 200
// hidden clients adds no row, so the next page is read at once. The result may exceed `atLeast`,
// since a page is never cut.
std::vector<ClientListRow> ClientListModel::ReadOn(std::size_t atLeast) {
    std::vector<ClientListRow> rows;
    while (!atEnd_ && rows.size() < atLeast) {
        const auto page = kernel_.host().flat->database().ListClients(query_);
        failed_ = !page;
        // A failed read counts as the end too, or the loop would not stop; a later Reload tries
        // again. With exactly 400 clients, the third page comes back empty and ends the list.
        atEnd_ = !page || page->size() < kPageSize;
        // The offset moves by the full page, not by the visible rows, because the database counts
        // hidden clients as well.
        query_.offset += kPageSize;
        if (page)
            std::ranges::copy_if(*page, std::back_inserter(rows),
                                 [this](const ClientListRow& row) { return IsVisible(row.client); });
    }
    return rows;
}

std::optional<int> ClientListModel::MarkOf(const CZqDbRec& client) const {
    if (const auto mark = marked_.find(client.clientId);
        mark != marked_.end() && mark->second.IsSameAs(client))
        return client.clientId;
    // Another workstation may have renumbered the client since it was marked. The tick stands only where
    // a job would take the mark: never beside a twin, made since, of a client still at its number, nor
    // beside either of two clients who can no longer be told apart.
    const auto moved =
        std::ranges::find_if(marked_, [&](const auto& mark) { return mark.second.IsSameAs(client); });
    if (moved == marked_.end())
        return std::nullopt;
    const ClientFate fate = ClientFate::Of(database_, moved->second, kernel_.settings());
    return fate.kind == ClientFate::Kind::Renumbered && fate.now == client.clientId
               ? std::optional(moved->first)
               : std::nullopt;
}

bool ClientListModel::IsVisible(const CZqDbRec& client) const {
    return IsClientVisibleToUser(kernel_.settings(), client.officeCode, client.restricted);
}

QModelIndex ClientListModel::indexOf(int clientId) const {
    const auto row = std::ranges::find(rows_, clientId, [](const auto& at) { return at.client.clientId; });
    return row == rows_.end() ? QModelIndex() : index(static_cast<int>(row - rows_.begin()), NameColumn);
}

QModelIndex ClientListModel::indexOf(const ListedClient& client) const {
    // A client is looked for under another number only when no twin could stand there instead.
    const auto row = std::ranges::find_if(rows_, [&](const auto& at) {
        return client.IsSameAs(at.client) && (!client.twinned || at.client.clientId == client.clientId);
    });
    // With no match by stamp and name, as after a rename, whoever stands at the number is taken.
    // The index is invalid if that row has not been read either.
    return row == rows_.end() ? indexOf(client.clientId)
                              : index(static_cast<int>(row - rows_.begin()), NameColumn);
}

bool ClientListModel::HasOfficeChanged() {
    const std::optional<std::int64_t> change = database_.changeCount();
    // The new count is stored as it is compared, so a change from 7 to 8 is reported once. A count
    // that becomes unreadable, or readable again, is a change too.
    return std::exchange(seenChange_, change) != change;
}

void ClientListModel::SetOpenClient(int clientId) {
    if (std::exchange(openClient_, clientId) != clientId)
        RepaintRows();
}

void ClientListModel::SetMarked(int clientId, bool marked) {
    followed_.clear();
    const auto row = std::ranges::find(rows_, clientId, [](const auto& at) { return at.client.clientId; });
    // The client may lie beyond the rows read so far; the database is then asked.
    const std::optional<CZqDbRec> client =
        row != rows_.end() ? std::optional(row->client) : database_.GetZqDbRec(clientId);
    const std::optional<int> shown = client ? MarkOf(*client) : std::nullopt;
    if (marked && client && !shown) {
        // The number still holds the mark of a client who has left it, which is followed first.
        if (marked_.contains(clientId))
            followed_ = BringMarksUpToDate();
        marked_.insert_or_assign(clientId, ListedClient::Of(*client, database_));
    } else if (!marked && (shown || !client)) {
        // The mark may still be kept under the client's earlier number, which `shown` gives. If
        // the client is no longer found, the mark at the number itself goes.
        marked_.erase(shown.value_or(clientId));
    }
    RepaintRows();
}

std::vector<std::string> ClientListModel::ReconcileMarks() {
    followed_.clear();
    return BringMarksUpToDate();
}

std::vector<std::string> ClientListModel::BringMarksUpToDate() {
    const KernelGlobals& globals = kernel_.globals();
    std::vector<std::string> changes;
    // The marks are gathered in a new map because numbers can change hands: if 2 has moved to 5
    // and 5 to 9, moving them in place would overwrite the mark at 5 before it was followed.
    std::map<int, ListedClient> kept;
    // Many marks are looked at in one reading of the clients, rather than one reading each.
    std::unordered_map<int, CZqDbRec> now;
    if (marked_.size() > kPageSize)
        if (const auto rows = database_.ListClients({.taxYear = query_.taxYear}))
            for (const ClientListRow& row : *rows)
                now.emplace(row.client.clientId, row.client);
    for (const auto& [number, mark] : marked_) {
        const auto read = now.find(number);
        // A mark that matches its record needs no further query. One that is missing or differs is
        // looked up by itself, which also covers a failed reading of the whole list.
        const ClientFate fate = read != now.end() && mark.IsSameAs(read->second)
                                    ? ClientFate{.now = number}
                                    : ClientFate::Of(database_, mark, kernel_.settings());
        if (fate.kind != ClientFate::Kind::Unchanged)
            changes.push_back(DescribeFate(mark, fate, globals.returnType, globals.language));
        if (fate.kind != ClientFate::Kind::Deleted) {
            ListedClient moved = mark;
            moved.clientId = fate.now;
            kept.insert_or_assign(fate.now, std::move(moved));
        }
    }
    marked_ = std::move(kept);
    RepaintRows();
    return changes;
}

// A save may change the name, and the old mark would then no longer match its client. The rows are
// not repainted here; the main window refreshes the list right after.
void ClientListModel::RenewMark(int clientId) {
    if (marked_.contains(clientId))
        if (const std::optional<CZqDbRec> client = database_.GetZqDbRec(clientId))
            marked_.insert_or_assign(clientId, ListedClient::Of(*client, database_));
}

void ClientListModel::MarkAll() {
    // Every mark then stands at its client's number, where marking that client again changes nothing.
    followed_ = BringMarksUpToDate();
    const ClientQuery everyone{.taxYear = query_.taxYear, .search = query_.search};
    if (const auto rows = kernel_.host().flat->database().ListClients(everyone)) {
        // The twins are read once for everyone, instead of one search by stamp for each client.
        const std::set<std::pair<int, std::string>> twins = database_.SharedMemberStamps();
        for (const ClientListRow& row : *rows)
            if (IsVisible(row.client)) {
                ListedClient mark = ListedClient::Of(row.client);
                mark.twinned = twins.contains({mark.memberStamp, mark.name});
                // Marks set earlier outside this search stay, as the new ones are added to them.
                marked_.insert_or_assign(row.client.clientId, std::move(mark));
            }
    }
    RepaintRows();
}

void ClientListModel::ClearMarks() {
    followed_.clear();
    marked_.clear();
    RepaintRows();
}

void ClientListModel::RepaintRows() {
    // Without rows the last index would be at row -1, which is not valid.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int ClientListModel::rowCount(const QModelIndex& parent) const {
    // In a flat table a cell has no children, so a valid parent gives zero.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ClientListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString ClientListModel::TextOf(const ClientListRow& row, int column) const {
    if (column == NumberColumn)
        return QString::number(row.client.clientId);
    if (column == StatusColumn) {
        const ClientState state = StatusFromBits(row.year.summaryStatus, row.year.yearStatus).first;
        return ToQString(
            kernel_.messenger().GetClientStatusText(static_cast<int>(state), row.client.inactiveKind));
    }
    const KernelGlobals& globals = kernel_.globals();
    return ToQString(ShownClientName(row.client.name, globals.returnType, globals.language));
}

QVariant ClientListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const ClientListRow& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return TextOf(row, index.column());
    if (role == Qt::ToolTipRole)
        return PlainTip(TextOf(row, index.column()));
    if (role == Qt::CheckStateRole && index.column() == NameColumn)
        return IsMarked(row.client) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::FontRole && row.client.clientId == openClient_) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

bool ClientListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    // The view need not be told here, as SetMarked repaints all rows; an earlier mark brought up
    // to date may change other lines.
    SetMarked(clientAt(index.row()).clientId, value.toInt() == Qt::Checked);
    return true;
}

QVariant ClientListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return ToQString(kHeadings[section], kernel_.globals().language);
}

Qt::ItemFlags ClientListModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index).setFlag(Qt::ItemIsUserCheckable, index.column() == NameColumn);
}

bool ClientListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !atEnd_;
}

void ClientListModel::fetchMore(const QModelIndex&) {
    // The rows are read before the insertion is announced, because Qt must be given the exact
    // range: 150 more after 200 are rows 200 to 349.
    const std::vector<ClientListRow> more = ReadOn(1);
    if (more.empty())
        return;
    beginInsertRows({}, rowCount(), rowCount() + static_cast<int>(more.size()) - 1);
    rows_.insert(rows_.end(), more.begin(), more.end());
    endInsertRows();
}

void ClientListModel::sort(int column, Qt::SortOrder) {
    // The database does the ordering, since the model holds only the pages read so far. Columns
    // other than the number sort by name, and the direction is not used.
    query_.order = column == NumberColumn ? ClientQuery::Order::Number : ClientQuery::Order::Name;
    Reload(1);
}

}  // namespace korvan
