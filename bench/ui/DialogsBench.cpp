/*
 * Times the dialogs for adding a model, adding a car and editing a car, driven through their own
 * widgets, which are found by object name. Each benchmark first fills the shared theDatabase,
 * which the dialogs take no argument for, and then builds a new dialog in each iteration. The two
 * opening benchmarks time construction and showing, while the two OK benchmarks pause for those
 * and time the click. The checks after a click run with the timer paused.
 */
#include "data/Database.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/InventoryGenerator.h"
#include "ui/AddCarDialog.h"
#include "ui/AddCarModelDialog.h"
#include "ui/CarInfoDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>
#include <string>

namespace {
Text Numbered(const char16_t* prefix, int number)
{
    Text text = prefix;
    // The digits are ASCII, so widening each char gives the right UTF-16 unit: u"Model " and 12
    // make "Model 12".
    for (char digit : std::to_string(number)) text += char16_t(digit);
    return text;
}

// 1,000 brands: "Big" with 20,000 models, each of the others with one.
void MakeOneBigBrand()
{
    theDatabase.Clear();
    // i runs from 0 to 998, which with "Big" makes the 1,000 brands.
    for (int i = 0; i < 999; ++i) theDatabase.AddModel(Numbered(u"Brand ", i), u"4", u"Model");
    for (int i = 0; i < 20000; ++i) theDatabase.AddModel(u"Big", u"4", Numbered(u"Model ", i));
}

// Gives -1 when no entry matches, and setCurrentIndex(-1) then leaves the combo with nothing
// selected.
int IndexOf(const QComboBox* combo, const char* text) { return combo->findText(QString::fromLatin1(text)); }

void BM_AddModelOpen(benchmark::State& state)
{
    GenerateInventory(theDatabase, 0);
    for (auto _ : state) {
        AddCarModelDialog dialog;
        dialog.show();
        benchmark::DoNotOptimize(Child<QComboBox>(dialog, "brandCombo")->count());
        // Hiding stays out of the time, but the dialog's destructor runs at the end of the scope,
        // after ResumeTiming, and so counts.
        state.PauseTiming();
        dialog.hide();
        state.ResumeTiming();
    }
    state.counters["brands"] = double(theDatabase.brands.size());
}
BENCHMARK(BM_AddModelOpen)->Unit(benchmark::kMillisecond);

// Timed from building the dialog until "Big" is picked and its models are counted.
void BM_AddCarPickBrand(benchmark::State& state)
{
    MakeOneBigBrand();
    int listed = 0;
    for (auto _ : state) {
        AddCarDialog dialog;
        dialog.show();
        auto* brandCombo = Child<QComboBox>(dialog, "brandCombo");
        brandCombo->setCurrentIndex(IndexOf(brandCombo, "Big"));
        listed = Child<QComboBox>(dialog, "modelCombo")->count();
        state.PauseTiming();
        dialog.hide();
        state.ResumeTiming();
    }
    state.counters["models"] = listed;
}
BENCHMARK(BM_AddCarPickBrand)->Unit(benchmark::kMillisecond);

// OK in the add-car dialog with a million cars: the plate is new, so every
// car is compared. Each added car is removed again outside the timing.
void BM_AddCarOk(benchmark::State& state)
{
    GenerateInventory(theDatabase, 1000000);
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AddCarDialog dialog;
        dialog.show();
        auto* brandCombo = Child<QComboBox>(dialog, "brandCombo");
        auto* modelCombo = Child<QComboBox>(dialog, "modelCombo");
        brandCombo->setCurrentIndex(0);
        modelCombo->setCurrentIndex(0);
        Child<QLineEdit>(dialog, "yearEdit")->setText(QStringLiteral("2001"));
        // The serial grows with each pass ("BENCH 0", "BENCH 1"), so no plate repeats one from an
        // earlier pass.
        Child<QLineEdit>(dialog, "plateEdit")->setText(QString::fromStdU16String(Numbered(u"BENCH ", serial++)));
        const size_t before = theDatabase.cars.size();
        state.ResumeTiming();

        Child<QPushButton>(dialog, "okButton")->click();

        state.PauseTiming();
        // The new car is expected last in the list, and deleting it brings the count back, so each
        // pass starts from the same number of cars.
        if (theDatabase.cars.size() != before + 1)
            state.SkipWithError("OK added no car");
        else
            theDatabase.DeleteCar(theDatabase.cars.back().get());
        state.ResumeTiming();
    }
    state.counters["cars"] = double(theDatabase.cars.size());
}
BENCHMARK(BM_AddCarOk)->Unit(benchmark::kMillisecond);

// OK in the details dialog with a million cars and a changed plate.
void BM_CarInfoOk(benchmark::State& state)
{
    GenerateInventory(theDatabase, 1000000);
    // This reference is held across all passes, so nothing in the loop may remove the car.
    Car& car = *theDatabase.cars[theDatabase.cars.size() / 2];
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CarInfoDialog dialog(car);
        dialog.show();
        const Text plate = Numbered(u"BENCH ", serial++);
        Child<QLineEdit>(dialog, "plateEdit")->setText(QString::fromStdU16String(plate));
        state.ResumeTiming();

        Child<QPushButton>(dialog, "okButton")->click();

        state.PauseTiming();
        // The new serial makes the plate differ from the one the last pass stored, so a match
        // shows that this click wrote it.
        if (car.plate != plate) state.SkipWithError("OK stored no plate");
        state.ResumeTiming();
    }
    state.counters["cars"] = double(theDatabase.cars.size());
}
BENCHMARK(BM_CarInfoOk)->Unit(benchmark::kMillisecond);
}  // namespace
