/*
 * Shows the clients of one return type and year as a search field over a table, with a summary
 * line beneath. Typed text, sorting and marks go to the model, whose signals redraw the summary.
 * Opening, deleting, the context menu and a change of return type or year are only announced by
 * signals, for the owner to carry out. The office's list can change on other workstations, so the
 * event filter compares it with the model before it acts on focus, a click or a moving key. Code
 * that re-reads or sorts the rows first remembers the chosen client by identity, since row numbers
 * do not survive.
 */
#include "host/client_list.h"

#include <QtWidgets>

#include "host/setup_dialog.h"
#include "kernel/setup/editor_kernel.h"
#include "kernel/store/values.h"
#include "platform/local/client_database.h"
#include "platform/local/unfinished_changes.h"
#include "views/bars/style_bar.h"
#include "views/qt_text.h"

namespace korvan {

ClientList::ClientList(const EditorKernel& kernel, const ClientDatabase& database, QWidget* parent)
    : QWidget(parent),
      language_(kernel.globals().language),
      database_(database),
      model_(kernel, database),
      search_(new QLineEdit),
      table_(new QTreeView),
      summary_(new QLabel) {
    using enum ClientState;
    // The texts of these states are kept so that widthForWholeNames can leave room for the widest
    // of them, whether or not a listed client has that state now. A state left out here may be cut
    // short in its column.
    for (const ClientState state :
         {NotStarted, CarriedForward, HasErrors, InProgress, Verified, Calculated, Approved, Printed,
          FiledOnPaper, FiledOtherwise, EfileReady, EfileSent, EfileRejected, EfileAccepted, QuebecEfileReady,
          QuebecEfileSent, QuebecEfileRejected, QuebecEfileAccepted})
        states_ << ToQString(kernel.messenger().GetClientStatusText(static_cast<int>(state), 0));
    search_->setObjectName("clientSearch");
    search_->setPlaceholderText(ToQString({"Name, number or ", "Nom, numéro ou "}, language_) +
                                ToQString(IdentifierName(kernel.globals().returnType), language_));
    search_->setAccessibleName(ToQString({"Find a client", "Rechercher un client"}, language_));
    search_->setClearButtonEnabled(true);
    search_->installEventFilter(this);
    connect(search_, &QLineEdit::textChanged, this, &ClientList::Search);
    SetUpTable();
    summary_->setObjectName("clientSummary");
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    connect(&model_, &QAbstractItemModel::modelReset, this, &ClientList::ShowSummary);
    connect(&model_, &QAbstractItemModel::dataChanged, this, &ClientList::ShowSummary);

    // The field, the table and the summary were created without a parent; adding them to this
    // layout makes the panel their owner.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 2, 2);
    layout->addLayout(MakeReturnLists(kernel.globals().returnType, kernel.globals().taxYear));
    layout->addWidget(search_);
    layout->addWidget(table_);
    layout->addWidget(summary_);
    // Giving the panel the focus puts the cursor in the search field.
    setFocusProxy(search_);
    table_->setCurrentIndex(model_.index(0, 0));
    // The connections above report later changes only, so the first text is set directly.
    ShowSummary();
}

QLayout* ClientList::MakeReturnLists(ReturnType type, int year) {
    QComboBox* types = MakeReturnTypeList(type, language_);
    QComboBox* years = MakeYearList(year);
    types->setAccessibleName(ToQString({"Return type", "Type de déclaration"}, language_));
    years->setAccessibleName(ToQString({"Tax year", "Année d'imposition"}, language_));

    // The lists go on showing what is in force; a choice that is carried out brings a new panel.
    const auto choose = [=, this] {
        // Both choices are read before the lists are set back. With 2023 in force and 2024 picked,
        // chosenYear is 2024, the list returns to 2023 and the signal carries 2024.
        const auto chosenType = static_cast<ReturnType>(types->currentData().toInt());
        const int chosenYear = years->currentData().toInt();
        // Setting the index from code does not emit activated, so this does not call the lambda
        // again.
        types->setCurrentIndex(types->findData(static_cast<int>(type)));
        years->setCurrentIndex(years->findData(year));
        // Emitted last, as the receiver may replace this panel.
        emit ReturnsChosen(chosenType, chosenYear);
    };
    connect(types, &QComboBox::activated, this, choose);
    connect(years, &QComboBox::activated, this, choose);

    auto* row = new QHBoxLayout;
    row->addWidget(types, 1);
    row->addWidget(years);
    return row;
}

void ClientList::SetUpTable() {
    table_->setObjectName("clients");
    table_->setAccessibleName("Clients");
    table_->setModel(&model_);
    table_->setRootIsDecorated(false);
    table_->setUniformRowHeights(true);
    table_->setAllColumnsShowFocus(true);
    table_->setAlternatingRowColors(true);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { emit MenuRequested(table_->viewport()->mapToGlobal(at)); });
    table_->installEventFilter(this);
    // Mouse presses arrive at the viewport and keys at the table itself, so the filter is needed
    // on both.
    table_->viewport()->installEventFilter(this);
    connect(table_, &QTreeView::doubleClicked, this, &ClientList::OpenSelected);

    QHeaderView* header = table_->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    // With precision 0 the columns are measured on the visible rows only, which keeps a long list
    // quick.
    header->setResizeContentsPrecision(0);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the line above, which sets the mode of every column.
    header->setSectionResizeMode(ClientListModel::NameColumn, QHeaderView::Stretch);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        // Sorting moves the rows, so the client is remembered before it and looked up again after.
        // A click on any header sorts upwards; a second click does not reverse the order.
        const std::optional<ListedClient> client = selectedClient();
        model_.sort(column, Qt::AscendingOrder);
        if (client)
            table_->setCurrentIndex(model_.indexOf(*client));
    });
}

// Adds up the margins, frame, scroll bar, indicator and the widest text of three columns. Only
// rows the model has loaded so far are measured, so the result can grow as more are read.
int ClientList::widthForWholeNames() const {
    constexpr int kShortestName = 20;  // characters
    const QFontMetrics metrics = table_->fontMetrics();
    const int padding = 2 * table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 8;
    const auto widest = [&](int column, const auto& texts) {
        // The width starts from the column's heading, so a column with short or no texts still
        // fits its title.
        int width =
            metrics.horizontalAdvance(model_.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        for (const QString& text : texts)
            width = std::max(width, metrics.horizontalAdvance(text));
        return width + padding;
    };

    // The list starts with one made-up name of twenty letters n, which sets the least width of the
    // name column even when no client is listed.
    QStringList names(QString(kShortestName, 'n'));
    QStringList numbers;
    for (int row = 0; row < model_.rowCount(); ++row) {
        names << model_.data(model_.index(row, ClientListModel::NameColumn), Qt::DisplayRole).toString();
        numbers << model_.data(model_.index(row, ClientListModel::NumberColumn), Qt::DisplayRole).toString();
    }
    const int indicator = table_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, table_) + 6;
    const QMargins margins = layout()->contentsMargins();
    return margins.left() + margins.right() + 2 * table_->frameWidth() +
           table_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table_) + indicator +
           widest(ClientListModel::NameColumn, names) + widest(ClientListModel::NumberColumn, numbers) +
           widest(ClientListModel::StatusColumn, states_);
}

std::optional<ClientFileID_t> ClientList::selected() const {
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    const CZqDbRec& client = model_.clientAt(rows.first().row());
    return ClientFileID_t{client.familyId, client.clientId};
}

std::optional<ListedClient> ClientList::selectedClient() const {
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return ListedClient::Of(model_.clientAt(rows.first().row()));
}

// True when the focus is in a child, such as the search field or the table, and not for the
// panel's own focus, since a widget is not its own ancestor.
bool ClientList::hasFocus() const {
    return isVisible() && isAncestorOf(QApplication::focusWidget());
}

// The chosen client, the scroll position and the row are all taken before the model reads again,
// because the reading may discard them.
void ClientList::Refresh() {
    const std::optional<ListedClient> client = selectedClient();
    const int scrolled = table_->verticalScrollBar()->value();
    const int at = table_->currentIndex().row();
    model_.Refresh();
    // A client gone from the list leaves the line that took its place chosen, so that the keys go on.
    const QModelIndex row = client ? model_.indexOf(*client) : QModelIndex();
    if (row.isValid())
        table_->setCurrentIndex(row);
    else if (at >= 0 && model_.rowCount() > 0)
        table_->setCurrentIndex(model_.index(std::min(at, model_.rowCount() - 1), 0));
    // Comes after the choice of a row, which may itself scroll the table to bring that row into
    // view.
    table_->verticalScrollBar()->setValue(scrolled);
}

// Tells whether the list was read again; an unchanged office costs no new reading.
bool ClientList::CatchUp() {
    if (!model_.HasOfficeChanged())
        return false;
    Refresh();
    return true;
}

// Tries in turn the rows already loaded, the list without its search, further rows, and last a
// search for the number. A client that none of these finds leaves the choice as the model's last
// reading left it.
void ClientList::ShowClient(int clientId) {
    if (clientId <= 0)
        return;
    if (!model_.indexOf(clientId).isValid() && !search_->text().isEmpty()) {
        // A search that hides the open client gives way to the whole list.
        const QSignalBlocker quiet(search_);
        // With its signals blocked, the field does not run Search, which would choose the first
        // row; the model is told directly instead.
        search_->clear();
        model_.Search({});
    }
    // Read on a little way; a client further down the order is found by its number, as a large office
    // must not be read through to find one client.
    constexpr int kMostRows = 1000;
    // The limit is tested before each fetch, so the last portion may carry the count past 1000.
    while (!model_.indexOf(clientId).isValid() && model_.canFetchMore({}) && model_.rowCount() < kMostRows)
        model_.fetchMore({});
    if (!model_.indexOf(clientId).isValid()) {
        const QSignalBlocker quiet(search_);
        // The field shows the number, so that the narrowed list matches the search in force.
        search_->setText(QString::number(clientId));
        model_.Search(std::to_string(clientId));
    }
    Select(clientId);
}

// Does nothing for a client whose row is not loaded; ShowClient loads it first.
void ClientList::Select(int clientId) {
    if (const QModelIndex row = model_.indexOf(clientId); row.isValid())
        table_->setCurrentIndex(row);
}

void ClientList::StartSearch() {
    search_->setFocus();
    search_->selectAll();
}

void ClientList::Search(const QString& text) {
    model_.Search(ToEditorText(text));
    // Each new search starts at the first match, so Enter opens it without a move to the table.
    table_->setCurrentIndex(model_.index(0, 0));
}

void ClientList::OpenSelected() {
    if (const std::optional<ClientFileID_t> client = selected())
        emit OpenRequested(*client);
}

void ClientList::ToggleMark() {
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const CZqDbRec& client = model_.clientAt(rows.first().row());
    model_.SetMarked(client.clientId, !model_.IsMarked(client));
}

// A change of the clients that stopped half way on another workstation keeps their database from being read
// while it holds it: said, since neither waiting nor starting again helps until that program ends.
QString ClientList::FailureText() const {
    const QString unread = ToQString(
        {"The client list could not be read.", "Impossible de lire la liste des clients."}, language_);
    const DataLayout& layout = database_.layout();
    // Looked up each time the text is made, so it names whoever holds the lock at that moment.
    // Without a holder the cause is unknown and the plain sentence stands alone.
    const std::optional<LockResult> holder = ChangeLock::Holder(layout);
    if (!holder)
        return unread;
    // The first arg fills %1. The second fills %2 and %3 in a single pass, so a percent sign in
    // the holder's name is not taken for a marker.
    return ToQString({"The client list could not be read: the office's T%1 clients are being changed by %2 "
                      "(%3), who has not finished. Wait until that workstation's change is done; if its "
                      "program has stopped, end that program first.",
                      "Impossible de lire la liste des clients : les clients T%1 du bureau sont en cours de "
                      "modification par %2 (%3), qui n'a pas terminé. Attendez que la modification de ce "
                      "poste soit terminée\u00A0; si son programme est arrêté, terminez-le d'abord."},
                     language_)
        .arg(FormNumber(layout.type))
        .arg(QString::fromStdString(holder->holder), QString::fromStdString(holder->details));
}

// A failed reading comes before an empty list, since a failure may also leave no rows, and both
// come before the count of marks.
void ClientList::ShowSummary() {
    QString text;
    if (model_.failed())
        text = FailureText();
    else if (model_.rowCount() == 0)
        text = ToQString({"No client found.", "Aucun client trouvé."}, language_);
    else if (!model_.marked().empty())
        text = ToQString({"Marked: %1", "Marqués : %1"}, language_).arg(model_.marked().size());
    // These lines are added whichever case was chosen above, a failure included.
    for (const std::string& followed : model_.followedMarks())
        text += '\n' + ToQString(followed);
    summary_->setText(text);
    // An empty summary is hidden and leaves its height to the table.
    summary_->setVisible(!text.isEmpty());
}

// The search field and the table act as one: the hands never have to move between them.
bool ClientList::eventFilter(QObject* watched, QEvent* event) {
    // Whatever the preparer does here acts on the office as it is now. The lines never move under a
    // click: a click on a list that another workstation has changed since only chooses its line, whose
    // client is then looked at, and the list is read again.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
        CatchUp();
    // Only presses on the rows are checked here; the search field takes its clicks as usual.
    if (event->type() == QEvent::MouseButtonPress && watched == table_->viewport() &&
        model_.HasOfficeChanged()) {
        const QModelIndex line = table_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // The press is swallowed below, so the table would not choose the line by itself. A press
        // beneath the last row keeps the earlier choice.
        if (line.isValid())
            table_->setCurrentIndex(line);
        // The list is not read again here; that is left to the receiver of the signal.
        emit StaleLineClicked();
        return true;
    }
    // Other events, focus included, go on to the widget they were meant for.
    if (event->type() != QEvent::KeyPress)
        return false;
    const bool inTable = watched == table_;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // A key that moves along the list moves along it as it is now; one that acts on the line chosen acts on
    // the client it showed, which is looked at first.
    if (IsOneOf(key, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End))
        CatchUp();
    // True means the key is used up; false lets the watched widget handle it.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: OpenSelected(); return true;
    case Qt::Key_Escape: emit Dismissed(); return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    // From the search field the key is sent on to the table and passes through this filter once
    // more, now with inTable true. That returns false, so the table moves its line and the sending
    // does not repeat. Home and End are not sent on and move the text cursor in the field.
    case Qt::Key_PageDown: return !inTable && QCoreApplication::sendEvent(table_, event);
    case Qt::Key_Space:
        if (inTable)
            ToggleMark();
        // In the search field this is false, so a space is typed as text.
        return inTable;
    case Qt::Key_Delete:
        if (inTable)
            emit DeleteRequested();
        // Likewise, Delete in the search field removes a character and never asks for a client to
        // be deleted.
        return inTable;
    default: return false;
    }
}

}  // namespace korvan
