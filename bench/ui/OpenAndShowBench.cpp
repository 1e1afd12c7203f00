// Open as the user does it after its dialog, in the real window, painted,
// against the core's own load of the same file. The targets: open-and-show
// at most 1.3 times the core load, and a scroll to the last row with its
// repaint under 50 ms.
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
#include <memory>
#include <optional>

namespace {
constexpr int32_t kCars = 1'000'000;

// Made on first use, in a folder of this run's own that goes at exit.
const QString& BigFile()
{
    static const QtScratchFolder folder;
    static QString bigFile;
    if (bigFile.isEmpty()) {
        Database db;
        GenerateInventory(db, kCars);
        bigFile = folder.WriteInventory(QStringLiteral("inventory-%1.dat").arg(kCars), db);
    }
    return bigFile;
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
    const QString path = BigFile();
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
BENCHMARK(BM_OpenAndShowAgainstCoreLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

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
