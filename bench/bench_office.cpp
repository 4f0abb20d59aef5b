/*
 * Makes the offices on disk when they are first asked for and opens an editor over them.
 * OfficeWith builds a base office for a return type, then copies and pads it when a longer client
 * list is wanted; SetOfficeRoot must have named a folder before that. An empty marker file,
 * written last, tells a finished folder from an interrupted one. BenchDesk serves twice:
 * MakeOffice fills and saves the clients through it, and the benchmarks then work on the result
 * through it.
 */
#include "bench/bench_office.h"

#include <sqlite3.h>

#include <QApplication>
#include <QTest>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "bench/full_return.h"
#include "host/sample_office.h"
#include "kernel/store/current_client.h"
#include "platform/family_file.h"
#include "platform/local/data_layout.h"
#include "support/folders.h"

namespace korvan::bench {
namespace {

std::filesystem::path& Root() {
    static std::filesystem::path root;
    return root;
}

std::string_view Name(ReturnType type) {
    return type == ReturnType::T2 ? "t2" : "t1";
}

void Fill(BenchDesk& desk, int clientId, std::size_t bytes) {
    desk.Open(clientId);
    const int pieces = FillReturn(desk.doc.taxReturn(), bytes);
    // FillReturn puts values straight into the store, so the flags of an edit are set by hand
    // before the save.
    desk.MarkModified();
    if (!desk.doc.FileSave({.force = true}))
        throw std::runtime_error("a full return could not be saved");
    const RecordData stored = desk.doc.GetFamGrp().GetClientRec(clientId, rec::Year);
    std::cerr << fmt::format("{} client {}: {} pieces added, {} rows, a year record of {} bytes\n",
                             Name(desk.doc.taxReturn().returnType()), clientId, pieces,
                             desk.doc.rows().size(), stored.bytes.size());
    desk.Close();
}

void MakeOffice(const std::filesystem::path& folder, ReturnType type) {
    MakeSampleOffice(folder, test::SystemFolder());
    BenchDesk desk(folder, type, BenchDesk::Window::None);
    Fill(desk, kFullClient, kFullYearRecord);
    // 30,000 / 10 is a target of 3,000 bytes. Fill has closed the first client by now, so one desk
    // can serve both.
    Fill(desk, kTenthClient, kFullYearRecord / 10);
}

void Run(sqlite3* database, const char* script) {
    char* error = nullptr;
    if (sqlite3_exec(database, script, nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied before sqlite3_free, because the message belongs to SQLite and is gone
        // afterwards.
        const std::string reason = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("cannot pad the client list: " + reason);
    }
}

// Copies the last client of the list until it holds that many; they have no family file.
void PadClientList(const std::filesystem::path& folder, ReturnType type, int clients) {
    const std::filesystem::path path = DataLayout{.dataFolder = folder, .type = type}.clientDatabase();
    sqlite3* database = nullptr;
    if (sqlite3_open(path.c_str(), &database) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path.string());
    // With 4 clients in the list and 100 wanted, k runs from 1 to 96 and the copies get the ids
    // 1001 to 1096. The second insert picks them out by id > 1000 and gives each a row for the tax
    // year.
    const std::string script = fmt::format(R"(
        BEGIN;
        WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n
                                WHERE k < {0} - (SELECT count(*) FROM clients))
        INSERT INTO clients SELECT 1000 + k, name, account, office_code, restricted, sin + k, birth_date, year_end,
            province, kw702, language, summary_status, inactive_kind, inactive_year, 1000 + k, relation,
            member_stamp, sort_name || ' ' || k, latest_year FROM n, (SELECT * FROM clients ORDER BY id DESC LIMIT 1);
        INSERT INTO years SELECT id, {1}, 0, 0, 0 FROM clients WHERE id > 1000;
        COMMIT;)",
                                           clients, kTaxYear);
    Run(database, script.c_str());
    sqlite3_close(database);
}

}  // namespace

void SetOfficeRoot(const std::filesystem::path& root) {
    Root() = root;
}

std::filesystem::path OfficeWith(ReturnType type, int clients) {
    if (Root().empty())
        throw std::logic_error("no folder for the offices");
    const std::filesystem::path base = Root() / Name(type);
    const std::filesystem::path done = base / "made";
    if (!std::filesystem::exists(done)) {
        // Without the marker the folder may be half made, so it is cleared instead of continued.
        std::filesystem::remove_all(base);
        MakeOffice(base, type);
        std::ofstream{done};
    }
    if (clients == 0)
        return base;

    const std::filesystem::path padded = Root() / fmt::format("{}-{}", Name(type), clients);
    if (!std::filesystem::exists(padded / "padded")) {
        std::filesystem::remove_all(padded);
        // The copy brings the base's "made" file along, so the padded office needs a marker with a
        // name of its own.
        std::filesystem::copy(base, padded, std::filesystem::copy_options::recursive);
        PadClientList(padded, type, clients);
        std::ofstream{padded / "padded"};
    }
    return padded;
}

BenchDesk::BenchDesk(const std::filesystem::path& office, ReturnType type, Window window)
    : pat({.type = type, .year = kTaxYear, .sharedFolder = office, .durable = true}) {
    // The program checks the client database once, when it opens the office, before any client is opened.
    if (pat.office.flat.database().damage() != ClientDatabase::Damage::None)
        throw std::runtime_error("The office's client database is damaged");
    if (window == Window::None)
        return;
    view = std::make_unique<CCkwView>(pat.doc, dialogs);
    view->resize(900, 480);
    view->show();
    view->activateWindow();
    // QApplication::focusWidget, which the editing benchmarks rely on, gives nothing while no
    // window is active.
    if (!QTest::qWaitForWindowActive(view.get()))
        throw std::runtime_error("The view's window did not become active");
    view->OnActivateView(true);
    Settle();
}

// Runs before the members are destroyed, so the client is closed while the document and any view
// still exist.
BenchDesk::~BenchDesk() {
    Close();
}

void BenchDesk::Open(int clientId) {
    if (!pat.Open(clientId))
        throw std::runtime_error(fmt::format("client {} did not open", clientId));
}

void BenchDesk::MarkModified() {
    CurrentClient_t& client = doc.client();
    client.modified = client.recheckNeeded = true;
    client.changeBits.yearData = true;
}

void BenchDesk::Settle() {
    // Deliveries come first, because repaints they cause are then handled by processEvents in the
    // same call.
    pat.office.host.DeliverPosted();
    QApplication::processEvents();
}

}  // namespace korvan::bench
