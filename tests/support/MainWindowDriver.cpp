#include "tests/support/MainWindowDriver.h"

#include <QTableView>
#include <QTest>

#include "ui/CarListModel.h"
#include "ui/MainDialog.h"

std::unique_ptr<MainDialog> ShowMainWindow(const QString& path)
{
    auto window = std::make_unique<MainDialog>();
    window->currentPath = path;
    window->UpdateTitle();
    window->RefreshCarList();
    window->show();
    if (!QTest::qWaitForWindowActive(window.get())) qFatal("main window not active");
    window->carList->setFocus();
    return window;
}

QStringList ShownPlates(const MainDialog& window)
{
    QStringList plates;
    const QAbstractItemModel* rows = window.carList->model();
    for (int row = 0; row < rows->rowCount(); ++row)
        plates << rows->index(row, CarListModel::PlateColumn).data().toString();
    return plates;
}
