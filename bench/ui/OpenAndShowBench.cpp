// Open as the user does it after its dialog, in the real window, painted,
// against the core's own load of the same file, at a million and at ten
// million cars, and the memory the window then holds. The targets:
// open-and-show at most 1.3 times the core load, a scroll to the last row
// with its repaint under 50 ms, and at most 70 bytes a car.
#include "bench/ResidentMemory.h"
#include "data/Database.h"
#include "file/DatabaseFile.h"
#include "tests/support/InventoryGenerator.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/QtScratchFolder.h"
#include "ui/MainDialog.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

namespace {
constexpr int32_t kCars = 1'000'000;

void Sizes(benchmark::internal::Benchmark* benchmark) { benchmark->Arg(kCars)->Arg(10 * kCars); }

// A file of `cars` generated cars, made on first use, in a folder of this
// run's own that goes at exit.
const QString& BigFile(int32_t cars = kCars)
{
    static const QtScratchFolder folder;
    static std::map<int32_t, QString> files;
    QString& file = files[cars];
    if (file.isEmpty()) {
        Database db;
        GenerateInventory(db, cars);
        file = folder.WriteInventory(QStringLiteral("inventory-%1.dat").arg(cars), db);
    }
    return file;
}

// Shows `window` and waits until the system lets it paint.
void ShowReady(MainDialog& window)
{
    window.show();
    while (!window.windowHandle()->isExposed()) QCoreApplication::processEvents();
    window.repaint();
}

// Open in the real window against the core's load of the same file
// through the same file layer, measured in turns in one iteration, so that
// both meet the same process state (the heap, the page cache). The
// reported time is open-and-show; the counters give both and their ratio.
void BM_OpenAndShowAgainstCoreLoad(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const QString path = BigFile(static_cast<int32_t>(state.range(0)));
    Clock::duration core{}, open{};
    for (auto _ : state) {
        {
            const auto start = Clock::now();
            const Database db = LoadDatabaseFile(path);
            benchmark::DoNotOptimize(db.cars.size());
            core += Clock::now() - start;  // freeing is not loading
        }

        // A window just started, as the user finds it before opening.
        theDatabase = Database();
        auto window = std::make_unique<MainDialog>();
        ShowReady(*window);
        const auto start = Clock::now();
        if (!window->OpenDatabaseFile(path)) state.SkipWithError("the file did not open");
        window->repaint();
        const auto took = Clock::now() - start;
        open += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        window.reset();
        theDatabase = Database();
    }
    const auto perIteration = [&](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
    };
    state.counters["core_load_ms"] = perIteration(core);
    state.counters["open_and_show_ms"] = perIteration(open);
    state.counters["ratio"] = perIteration(open) / perIteration(core);
}
BENCHMARK(BM_OpenAndShowAgainstCoreLoad)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the window keeps for a file it opened, painted: the memory resident
// then, and the most resident while it opened, beyond what the process held
// before, per car. The target: at most 70 bytes a car at ten million.
void BM_ResidentAfterOpen(benchmark::State& state)
{
    const auto cars = static_cast<int32_t>(state.range(0));
    const QString path = BigFile(cars);
    for (auto _ : state) {
        state.PauseTiming();
        // The core's load alone, measured alike: what the window adds to it.
        ReturnFreedMemory();
        const std::optional<int64_t> coreBefore = ResidentBytes();
        std::optional<int64_t> coreAfter;
        {
            const Database db = LoadDatabaseFile(path);
            ReturnFreedMemory();
            coreAfter = ResidentBytes();
        }
        if (coreBefore && coreAfter) state.counters["core_bytes_per_car"] = double(*coreAfter - *coreBefore) / cars;
        state.ResumeTiming();
        theDatabase = Database();
        auto window = std::make_unique<MainDialog>();
        ShowReady(*window);
        ReturnFreedMemory();
        const std::optional<int64_t> before = ResidentBytes();
        const bool peakReset = ResetPeakResident();
        if (!window->OpenDatabaseFile(path)) state.SkipWithError("the file did not open");
        window->repaint();
        QCoreApplication::processEvents();
        ReturnFreedMemory();
        const std::optional<int64_t> after = ResidentBytes();
        const std::optional<int64_t> peak = PeakResidentBytes();
        state.PauseTiming();
        if (before && after) state.counters["bytes_per_car"] = double(*after - *before) / cars;
        if (before && peak && peakReset) state.counters["peak_bytes_per_car"] = double(*peak - *before) / cars;
        window.reset();
        theDatabase = Database();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResidentAfterOpen)->Apply(Sizes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ScrollToLastRowAndRepaint(benchmark::State& state)
{
    MainDialog window;
    ShowReady(window);
    if (!window.OpenDatabaseFile(BigFile())) state.SkipWithError("the file did not open");
    window.repaint();
    QTableView* list = CarList(window);
    QAbstractItemModel* rows = list->model();
    bool toEnd = true;
    for (auto _ : state) {
        // Alternate ends, so every iteration really moves a million rows.
        list->scrollTo(rows->index(toEnd ? rows->rowCount() - 1 : 0, 0));
        list->viewport()->repaint();
        benchmark::DoNotOptimize(list->verticalScrollBar()->value());
        toEnd = !toEnd;
    }
    theDatabase.Clear();
}
BENCHMARK(BM_ScrollToLastRowAndRepaint)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
