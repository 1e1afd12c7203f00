// The find bar on a million and on ten million cars and the clipboard on a
// million, in the real window. Targets: each keystroke in the find field
// updates and repaints the list in at most 50 ms, at ten million too;
// Ctrl+A, Ctrl+C copies every row in at most 250 ms.
#include "bench/ui/BigWindow.h"
#include "data/Database.h"
#include "tests/support/MainWindowDriver.h"
#include "ui/FindBar.h"
#include "ui/MainDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {
// Types one car's plate into the find field character by character; each
// keystroke filters and repaints. The first character matches most cars,
// the last one car.
void BM_FindKeystroke(benchmark::State& state)
{
    BigWindow big(static_cast<int32_t>(state.range(0)));
    MainDialog& window = big.window;
    window.ShowFindBar();  // builds the index once, as Ctrl+F does
    QLineEdit* field = FindBarOf(window)->findEdit;
    const QString plate = QString::fromStdU16String(theDatabase.cars[777'777]->plate);
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field->clear();
        state.ResumeTiming();
        for (QChar character : plate) {
            field->insert(QString(character));
            CarList(window)->viewport()->repaint();
        }
        shown = CarList(window)->model()->rowCount();
    }
    if (shown < 1) state.SkipWithError("the typed plate found no car");
    state.counters["keystrokes"] = double(plate.size());
    // Shown in seconds per keystroke (the inverted rate).
    state.counters["per_keystroke"] = benchmark::Counter(
        double(plate.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindKeystroke)
    ->Arg(BigWindow::kCars)
    ->Arg(10 * BigWindow::kCars)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The slowest single keystroke: one character searched over every car.
void BM_FindFirstKeystroke(benchmark::State& state)
{
    BigWindow big(static_cast<int32_t>(state.range(0)));
    MainDialog& window = big.window;
    window.ShowFindBar();
    QLineEdit* field = FindBarOf(window)->findEdit;
    for (auto _ : state) {
        state.PauseTiming();
        field->clear();
        state.ResumeTiming();
        field->insert(QStringLiteral("7"));
        CarList(window)->viewport()->repaint();
    }
    state.counters["shown"] = double(CarList(window)->model()->rowCount());
}
BENCHMARK(BM_FindFirstKeystroke)
    ->Arg(BigWindow::kCars)
    ->Arg(10 * BigWindow::kCars)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Ctrl+F on a million cars: the bar opens and the index is built.
void BM_FindBarOpen(benchmark::State& state)
{
    BigWindow big(static_cast<int32_t>(state.range(0)));
    MainDialog& window = big.window;
    for (auto _ : state) {
        window.ShowFindBar();
        state.PauseTiming();
        window.CloseFindBar();
        window.RefreshCarList();  // forgets the index
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FindBarOpen)->Arg(BigWindow::kCars)->Arg(10 * BigWindow::kCars)->Unit(benchmark::kMillisecond);

// Ctrl+A, Ctrl+C: every row selected and put onto the clipboard as
// tab-separated text, by the keys themselves.
void BM_CopyAllRows(benchmark::State& state)
{
    BigWindow big(static_cast<int32_t>(state.range(0)));
    MainDialog& window = big.window;
    QTableView* list = CarList(window);
    qsizetype copied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list->clearSelection();
        state.ResumeTiming();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        copied = QApplication::clipboard()->text().size();
    }
    state.counters["characters"] = double(copied);
}
BENCHMARK(BM_CopyAllRows)->Arg(BigWindow::kCars)->Unit(benchmark::kMillisecond);
}  // namespace
