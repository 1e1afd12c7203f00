#include <QPushButton>
#include <QTableView>

#include "AddCarDialog.h"
#include "AddCarModelDialog.h"
#include "CarInfoDialog.h"
#include "MainDialog.h"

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
    AddCarDialog dialog(this);
    dialog.exec();
    // Also after Cancel: every closing rebuilds the list.
    RefreshCarList();
}

void MainDialog::OnAddModel()
{
    // A new model adds no car: the list keeps its rows and its selection.
    AddCarModelDialog dialog(this);
    dialog.exec();
}

void MainDialog::OnCarListDoubleClick(const QModelIndex& row)
{
    Car* car = CarOfRow(row.row());
    if (car == nullptr) return;
    CarInfoDialog dialog(*car, this);
    dialog.exec();
    RefreshCarList();
}
