#include <QPushButton>
#include <QTableView>

#include "ui/AddCarDialog.h"
#include "ui/AddCarModelDialog.h"
#include "ui/CarInfoDialog.h"
#include "data/Database.h"
#include "ui/MainDialog.h"

namespace {
// What tells whether an edit dialog changed the inventory: every record it
// creates takes an id, even when the edit then reports a missing field, and
// a deletion shortens the cars. An update shows in the car itself.
struct Footprint {
    int32_t nextBrandId;
    int32_t nextModelId;
    int32_t nextCarId;
    size_t carCount;

    bool operator==(const Footprint&) const = default;
};

Footprint FootprintOf(const Database& db) { return {db.nextBrandId, db.nextModelId, db.nextCarId, db.cars.size()}; }
}  // namespace

void MainDialog::SetUpEditCommands()
{
    connect(addCarButton, &QPushButton::clicked, this, &MainDialog::OnAddCar);
    connect(addModelButton, &QPushButton::clicked, this, &MainDialog::OnAddModel);
    // Emitted only for a row under the pointer: a double-click below the last
    // row or in an empty list opens nothing.
    connect(carList, &QTableView::doubleClicked, this, &MainDialog::OnCarListDoubleClick);
}

void MainDialog::OnAddCar()
{
    const Footprint before = FootprintOf(theDatabase);
    AddCarDialog dialog(this);
    dialog.exec();
    if (FootprintOf(theDatabase) != before) SetModified(true);
    // Also after Cancel: every closing rebuilds the list.
    RefreshCarList();
}

void MainDialog::OnAddModel()
{
    const Footprint before = FootprintOf(theDatabase);
    // A new model adds no car: the list keeps its rows and its selection.
    AddCarModelDialog dialog(this);
    dialog.exec();
    if (FootprintOf(theDatabase) != before) SetModified(true);
}

void MainDialog::OnCarListDoubleClick(const QModelIndex& row)
{
    Car* car = CarOfRow(row.row());
    if (car == nullptr) return;
    const Footprint before = FootprintOf(theDatabase);
    const Text plate = car->plate;
    const int32_t year = car->year;
    CarInfoDialog dialog(*car, this);
    dialog.exec();
    // After a delete `car` is gone; the footprint says so first.
    if (FootprintOf(theDatabase) != before || car->plate != plate || car->year != year) SetModified(true);
    RefreshCarList();
}
