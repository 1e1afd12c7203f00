// BM_CoreLoad reads the file with the core alone (the checked file device);
// BM_OpenAndShow does what Open does after its dialog, in the real window,
// and paints it. The target: OpenAndShow at most 1.3 times CoreLoad, and a
// scroll to the last row with its repaint under 50 ms.
#include <memory>
#include <optional>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QWindow>

#include "Archive.h"
#include "Database.h"
#include "FileDevice.h"
#include "InventoryGenerator.h"
#include "MainDialog.h"
#include "QtScratchFolder.h"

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

void BM_CoreLoad(benchmark::State& state)
{
    const QByteArray path = BigFile().toLocal8Bit();
    for (auto _ : state) {
        auto db = std::make_unique<Database>();
        FileDevice device(path.toStdString(), FileDevice::Mode::Read);
        Archive archive(device, Archive::Direction::Load);
        db->Serialize(archive);
        benchmark::DoNotOptimize(db->cars.size());

        state.PauseTiming();  // freeing is not loading
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CoreLoad)->Unit(benchmark::kMillisecond);

void BM_OpenAndShow(benchmark::State& state)
{
    const QString path = BigFile();
    for (auto _ : state) {
        // A window just started, as the user finds it before opening.
        state.PauseTiming();
        theDatabase.Clear();
        auto window = std::make_unique<MainDialog>();
        ShowReady(*window);
        state.ResumeTiming();

        if (!window->OpenDatabaseFile(path)) state.SkipWithError("the file did not open");
        window->repaint();

        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    theDatabase.Clear();
}
BENCHMARK(BM_OpenAndShow)->Unit(benchmark::kMillisecond);

void BM_ScrollToLastRowAndRepaint(benchmark::State& state)
{
    MainDialog window;
    ShowReady(window);
    if (!window.OpenDatabaseFile(BigFile())) state.SkipWithError("the file did not open");
    window.repaint();
    QAbstractItemModel* rows = window.carList->model();
    bool toEnd = true;
    for (auto _ : state) {
        // Alternate ends, so every iteration really moves a million rows.
        window.carList->scrollTo(rows->index(toEnd ? rows->rowCount() - 1 : 0, 0));
        window.carList->viewport()->repaint();
        benchmark::DoNotOptimize(window.carList->verticalScrollBar()->value());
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
