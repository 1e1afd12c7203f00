#include "ui/AddCarDialog.h"
#include "ui/AddCarModelDialog.h"
#include "ui/CarInfoDialog.h"
#include "ui/MainDialog.h"

#include <QPushButton>
#include <QTableView>

void MainDialog::SetUpEditCommands()
{
    connect(addCarButton_, &QPushButton::clicked, this, &MainDialog::OnAddCar);
    connect(addModelButton_, &QPushButton::clicked, this, &MainDialog::OnAddModel);
    // Emitted only for a row under the pointer: a double-click below the last
    // row or in an empty list opens nothing.
    connect(carList, &QTableView::doubleClicked, this, &MainDialog::OnCarListDoubleClick);
}

void MainDialog::OnAddCar()
{
    AddCarDialog dialog(this);
    dialog.exec();
    RecordEdits(dialog.TakeEditSteps());
    // Also after Cancel: every closing rebuilds the list.
    RefreshCarList();
}

void MainDialog::OnAddModel()
{
    // A new model adds no car: the list keeps its rows and its selection.
    AddCarModelDialog dialog(this);
    dialog.exec();
    RecordEdits(dialog.TakeEditSteps());
}

void MainDialog::OnCarListDoubleClick(const QModelIndex& row)
{
    Car* car = CarOfRow(row.row());
    if (car == nullptr) return;
    CarInfoDialog dialog(*car, this);
    dialog.exec();
    RecordEdits(dialog.TakeEditSteps());
    RefreshCarList();
}
