// Opening and saving full returns, beside one durable commit of the same size in the same folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

#include "bench/bench_office.h"
#include "checks/chk.h"

namespace korvan::bench {
namespace {

ReturnType TypeOf(const benchmark::State& state) {
    return state.range(0) == 2 ? ReturnType::T2 : ReturnType::T1;
}

// A step reports SQLITE_DONE or SQLITE_ROW on success, the other calls SQLITE_OK. The message is
// the connection's latest, so it has to be read before another call replaces it.
void Require(int result, sqlite3* database) {
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(database));
}

// A 32 KB record replaced in one transaction, synchronised as the office's own files are.
void DurableCommit(benchmark::State& state) {
    const std::filesystem::path path = OfficeWith(TypeOf(state)) / "commit.db";
    sqlite3* database = nullptr;
    Require(sqlite3_open(path.c_str(), &database), database);
    // The synchronous setting belongs to the connection, so it is made after each open. The file
    // stays in the office between calls, hence IF NOT EXISTS.
    Require(sqlite3_exec(
                database,
                "PRAGMA synchronous = EXTRA; CREATE TABLE IF NOT EXISTS records (id INTEGER PRIMARY KEY, "
                "data BLOB NOT NULL)",
                nullptr, nullptr, nullptr),
            database);
    sqlite3_stmt* insert = nullptr;
    // The fixed id 1 makes each insert replace the same row, so the table does not grow.
    Require(
        sqlite3_prepare_v2(database, "INSERT OR REPLACE INTO records VALUES (1, ?)", -1, &insert, nullptr),
        database);
    std::vector<unsigned char> record(32'000);
    for (auto _ : state) {
        // Changes a byte so that no commit writes the same record as the one before.
        ++record[state.iterations() % record.size()];
        Require(sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), database);
        sqlite3_bind_blob(insert, 1, record.data(), static_cast<int>(record.size()), SQLITE_TRANSIENT);
        Require(sqlite3_step(insert), database);
        // The statement has to be reset before its parameter can be bound again in the next pass.
        sqlite3_reset(insert);
        Require(sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr), database);
    }
    // Finalized first, because sqlite3_close refuses while a statement is still open.
    sqlite3_finalize(insert);
    sqlite3_close(database);
}

void OpenUntilPainted(benchmark::State& state) {
    BenchDesk desk(OfficeWith(TypeOf(state)), TypeOf(state), BenchDesk::Window::Shown);
    for (auto _ : state) {
        desk.Open(kFullClient);
        // A repaint draws at once instead of queueing, so the painting falls inside the measured
        // time.
        desk.view->viewport()->repaint();
        state.PauseTiming();
        desk.Close();
        // Settles the close while the clock stands still, so that its events are not charged to
        // the next opening.
        desk.Settle();
        state.ResumeTiming();
    }
}

void SaveWithChecks(benchmark::State& state) {
    BenchDesk desk(OfficeWith(TypeOf(state)), TypeOf(state), BenchDesk::Window::None);
    desk.Open(kFullClient);
    for (auto _ : state) {
        // Set again for each save, so that all passes start from the same flags.
        desk.MarkModified();
        if (!desk.doc.FileSave({.force = true}))
            throw std::runtime_error("the save failed");
    }
}

// The client's records, its rows and its checks: what the size of a return costs.
void LoadRowsChecks(benchmark::State& state, int clientId) {
    // Without a window there is no view, so no painting enters the figure.
    BenchDesk desk(OfficeWith(TypeOf(state)), TypeOf(state), BenchDesk::Window::None);
    for (auto _ : state) {
        desk.Open(clientId);
        desk.doc.Update(false);
        desk.doc.GetDataChecker(true);
        state.PauseTiming();
        desk.Close();
        state.ResumeTiming();
    }
}

void LoadRowsChecksFull(benchmark::State& state) {
    LoadRowsChecks(state, kFullClient);
}

void LoadRowsChecksTenth(benchmark::State& state) {
    LoadRowsChecks(state, kTenthClient);
}

// What the size of the office costs.
void OpenAndSaveAmong(benchmark::State& state, int clients) {
    // An office not yet made is made here, before the timed loop. The client opened is the same
    // full one whatever the length of the list, so a difference between 100 and 50,000 clients
    // shows what the list costs.
    BenchDesk desk(OfficeWith(TypeOf(state), clients), TypeOf(state), BenchDesk::Window::None);
    for (auto _ : state) {
        desk.Open(kFullClient);
        desk.MarkModified();
        if (!desk.doc.FileSave({.force = true}))
            throw std::runtime_error("the save failed");
        state.PauseTiming();
        desk.Close();
        state.ResumeTiming();
    }
}

void OpenAndSaveAmong50000(benchmark::State& state) {
    OpenAndSaveAmong(state, 50'000);
}

void OpenAndSaveAmong100(benchmark::State& state) {
    OpenAndSaveAmong(state, 100);
}

void ForEachType(benchmark::internal::Benchmark* b) {
    // Real time is measured because waiting for the disk takes no processor time. TypeOf turns the
    // arguments 1 and 2 into T1 and T2.
    b->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(DurableCommit)->Apply(ForEachType);
BENCHMARK(OpenUntilPainted)->Apply(ForEachType);
BENCHMARK(SaveWithChecks)->Apply(ForEachType);
BENCHMARK(LoadRowsChecksFull)->Apply(ForEachType);
BENCHMARK(LoadRowsChecksTenth)->Apply(ForEachType);
BENCHMARK(OpenAndSaveAmong50000)->Apply(ForEachType);
BENCHMARK(OpenAndSaveAmong100)->Apply(ForEachType);

}  // namespace korvan::bench
