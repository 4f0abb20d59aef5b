// A long GIFI file imported into the full corporation return, beside reading the same file.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bench/bench_office.h"
#include "gifi/gifi_import.h"

namespace korvan::bench {
namespace {

constexpr int kFileLines = 100'000;

// Items of both statements in turn, each code many times over, as a ledger exported line by line gives.
const std::string& LongFile() {
    static const std::string content = [] {
        constexpr int kCodes[] = {1001, 1002, 1060, 1120, 1740, 2620, 2680, 3140, 8000, 8300, 8520, 9270};
        std::string text =
            "\"GIFI02\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Long Ledger "
            "Inc.\"\r\n";
        for (int line = 0; line < kFileLines; ++line)
            text += fmt::format("{},{}.{:02}\r\n", kCodes[line % std::size(kCodes)], 100 + line % 9000,
                                line % 100);
        return text;
    }();
    return content;
}

GifiFile Read() {
    std::variant<GifiFile, GifiFileFault> read = ParseGifiFile(LongFile());
    if (GifiFile* file = std::get_if<GifiFile>(&read))
        return std::move(*file);
    throw std::runtime_error("the long GIFI file was refused");
}

void GifiRead(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Read());
}

void GifiImport(benchmark::State& state) {
    BenchDesk desk(OfficeWith(ReturnType::T2), ReturnType::T2, BenchDesk::Window::None);
    desk.Open(kFullClient);
    for (auto _ : state) {
        const GifiImportResult result =
            ApplyGifiImport(desk.doc.taxReturn(), desk.doc.kernel().notes(), Read(), {.path = "ledger.gfi"});
        if (!result.whole)
            throw std::runtime_error("the long GIFI file did not come in whole");
        state.PauseTiming();
        desk.Close();
        desk.Open(kFullClient);
        state.ResumeTiming();
    }
}

// Statements are a corporation's, so only the corporation's return is measured.
void ForCorporations(benchmark::internal::Benchmark* b) {
    b->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(GifiRead)->Apply(ForCorporations);
BENCHMARK(GifiImport)->Apply(ForCorporations);

}  // namespace korvan::bench
