// Undo, redo and sorting on a million and on ten million cars, in the real
// window. Targets: an undo or a redo takes under 1 ms plus the list's
// repaint at a million, within a frame (16 ms) of it at ten million (its
// figure beside BM_CarInOrOutAndRepaint's, the core's step and the view's
// own work on the changed rows); sorting by any column takes at most 300 ms
// at ten million.
#include "bench/ui/BigWindow.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "ui/CarListModel.h"

#include <QHeaderView>
#include <QLocale>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {
void Sizes(benchmark::internal::Benchmark* benchmark) { benchmark->Arg(BigWindow::kCars)->Arg(10 * BigWindow::kCars); }

void Repaint(MainDialog& window) { CarList(window)->viewport()->repaint(); }

// What every undo and redo is measured against: the list painted again.
void BM_RepaintList(benchmark::State& state)
{
    BigWindow big(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) Repaint(big.window);
    if (big.residentPerCar) state.counters["bytes_per_car"] = *big.residentPerCar;
}
BENCHMARK(BM_RepaintList)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// The floor of any undo or redo at a million cars: the core takes the car
// in the middle out or puts it back, and the view shows the rows anew and
// paints them. Qt's header walks every row when their count changes.
void BM_CarInOrOutAndRepaint(benchmark::State& state)
{
    BigWindow big(static_cast<int32_t>(state.range(0)));
    auto* rows = static_cast<CarListModel*>(CarList(big.window)->model());
    Car* car = theDatabase.cars[big.cars / 2].get();
    TakenCar taken = theDatabase.TakeCar(car);
    for (auto _ : state) {
        theDatabase.PutBack(taken);
        rows->Reload();
        Repaint(big.window);
        taken = theDatabase.TakeCar(car, &taken.place);
        rows->Reload();
        Repaint(big.window);
    }
    theDatabase.PutBack(taken);
    state.counters["per_step"] =
        benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CarInOrOutAndRepaint)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// The core's part alone: the car in the middle taken out and put back.
void BM_TakeAndPutBackMiddleCar(benchmark::State& state)
{
    BigWindow big(static_cast<int32_t>(state.range(0)));
    Car* car = theDatabase.cars[big.cars / 2].get();
    TakenCar taken = theDatabase.TakeCar(car);
    for (auto _ : state) {
        theDatabase.PutBack(taken);
        taken = theDatabase.TakeCar(car, &taken.place);
    }
    theDatabase.PutBack(taken);
    state.counters["per_step"] =
        benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TakeAndPutBackMiddleCar)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// The car in the middle deleted through the window (Del, Yes), then that
// deletion undone and redone by the window's commands, each repainted; in
// the file's order, or sorted by the plates (the second argument 1).
void BM_UndoRedoDeleteAndRepaint(benchmark::State& state)
{
    BigWindow big(static_cast<int32_t>(state.range(0)));
    MainDialog& window = big.window;
    if (state.range(1) != 0)
        CarList(window)->horizontalHeader()->setSortIndicator(CarListModel::PlateColumn, Qt::AscendingOrder);
    CarList(window)->setCurrentIndex(CarList(window)->model()->index(big.cars / 2, 0));
    {
        ModalAnswerer answerer({ModalAnswerer::Press(QMessageBox::Yes)});
        window.OnDeleteCar();
    }
    for (auto _ : state) {
        window.OnUndo();
        Repaint(window);
        window.OnRedo();
        Repaint(window);
    }
    if (theDatabase.cars.size() != size_t(big.cars) - 1) state.SkipWithError("the deletion was not redone");
    state.counters["per_step"] =
        benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UndoRedoDeleteAndRepaint)
    ->ArgsProduct({{BigWindow::kCars, 10 * BigWindow::kCars}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A click on a heading, as the header reports it, and the list repainted;
// the heading's third click (back to the file's order) is not measured.
void BM_SortByColumn(benchmark::State& state)
{
    // A language whose order is not that of the code points.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    BigWindow big(static_cast<int32_t>(state.range(0)));
    MainDialog& window = big.window;
    QHeaderView* header = CarList(window)->horizontalHeader();
    const int column = static_cast<int>(state.range(1));
    for (auto _ : state) {
        header->setSortIndicator(column, Qt::AscendingOrder);
        Repaint(window);
        state.PauseTiming();
        header->setSortIndicator(-1, Qt::AscendingOrder);
        state.ResumeTiming();
    }
    state.SetLabel(CarList(window)->model()->headerData(column, Qt::Horizontal).toString().toStdString());
    QLocale::setDefault(QLocale::system());
}
BENCHMARK(BM_SortByColumn)
    ->ArgsProduct({{BigWindow::kCars, 10 * BigWindow::kCars},
                   {CarListModel::IdColumn, CarListModel::BrandColumn, CarListModel::ModelColumn,
                    CarListModel::YearColumn, CarListModel::PlateColumn}})
    ->Unit(benchmark::kMillisecond);
}  // namespace
