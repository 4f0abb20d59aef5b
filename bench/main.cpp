// The benchmarks, in an off-screen application, over offices made in the folder that --offices names.
//
//     korvan_bench --offices DIR [Google Benchmark options]
//     korvan_bench --offices DIR --peak-memory empty|t1|t2    prints the peak resident size in kilobytes
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <cstring>
#include <iostream>

#include "bench/bench_office.h"
#include "support/platform/temporary_folder.h"

namespace {

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// An empty main window of the program's size, or the full return open in the editor's view.
int MeasurePeakMemory(std::string_view what) {
    using namespace korvan;
    if (what == "empty") {
        QMainWindow window;
        window.resize(1400, 900);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        QApplication::processEvents();
        std::cout << PeakKilobytes() << '\n';
        return 0;
    }
    if (what != "t1" && what != "t2")
        return 2;
    const ReturnType type = what == "t2" ? ReturnType::T2 : ReturnType::T1;
    const std::filesystem::path office = bench::OfficeWith(type);
    bench::BenchDesk desk(office, type, bench::BenchDesk::Window::Shown);
    desk.view->resize(1400, 900);
    desk.Open(bench::kFullClient);
    desk.Settle();
    desk.view->repaint();
    std::cout << PeakKilobytes() << '\n';
    return 0;
}

// Takes out "--NAME VALUE" and returns VALUE, or nothing.
std::optional<std::string> TakeOption(int& argc, char** argv, std::string_view name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name) {
            std::string value = argv[i + 1];
            std::memmove(argv + i, argv + i + 2, sizeof(char*) * static_cast<std::size_t>(argc - i - 1));
            argc -= 2;
            return value;
        }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::optional<std::string> offices = TakeOption(argc, argv, "--offices");
    const std::optional<std::string> peak = TakeOption(argc, argv, "--peak-memory");
    const QApplication application(argc, argv);

    std::optional<korvan::test::TemporaryFolder> scratch;
    if (!offices)
        scratch.emplace();
    korvan::bench::SetOfficeRoot(offices ? std::filesystem::path(*offices) : scratch->path());
    if (peak)
        return MeasurePeakMemory(*peak);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
