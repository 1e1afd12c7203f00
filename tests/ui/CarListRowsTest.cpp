// The list's rows against the cars: what each row shows and carries, and
// the model contract through reloads.
#include "data/Database.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/TestInventory.h"
#include "ui/CarListModel.h"
#include "ui/MainDialog.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

class CarListRowsTest : public QObject {
    Q_OBJECT
private slots:
    // theDatabase is shared by the tests here, so it is emptied before each one; cars left behind
    // would shift the rows and counts.
    void init() { theDatabase.Clear(); }

    void rowsFollowTheCarsEachCarryingItsCar()
    {
        AddTestCar(theDatabase, u"Škoda", u"Octavia", 2019, u"AB 123 CD");
        // The doomed car and the next share brand and model, so only number, year and plate tell
        // whether the right one went.
        Car* doomed = AddTestCar(theDatabase, u"Volvo", u"240", 0, u"XX-1");
        AddTestCar(theDatabase, u"Volvo", u"240", -1999, u"Z");
        AddTestCar(theDatabase, u"Tatra", u"603", 1962, u"T 603");
        QCOMPARE(theDatabase.cars.size(), size_t(4));
        MainDialog window;
        // Attached before the first refresh, so that both refreshes run under its checks.
        QAbstractItemModelTester tester(CarList(window)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.RefreshCarList();
        // Selects the row of the car about to be deleted, so the last check proves that the
        // refresh drops a selection.
        CarList(window)->selectRow(1);
        theDatabase.DeleteCar(doomed);
        window.RefreshCarList();

        // The first column is not the row index: deleting car 1 leaves 0, 2, 3, and the later cars
        // keep their numbers.
        const QStringList expected[] = {
            {"0", "Škoda", "Octavia", "2019", "AB 123 CD"},
            {"2", "Volvo", "240", "-1999", "Z"},
            {"3", "Tatra", "603", "1962", "T 603"},
        };
        QAbstractItemModel* rows = CarList(window)->model();
        QCOMPARE(rows->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 5; ++column)
                QCOMPARE(rows->index(row, column).data().toString(), expected[row][column]);
            Car* car = theDatabase.cars[size_t(row)].get();
            QCOMPARE(rows->index(row, 0).data(CarListModel::CarRole).value<Car*>(), car);
            QCOMPARE(window.CarOfRow(row), car);
        }
        // Row 3 is one past the last row and must give null.
        QCOMPARE(window.CarOfRow(3), nullptr);
        QVERIFY(!CarList(window)->selectionModel()->hasSelection());
    }

    // The model contract, checked by Qt's own tester on every change: rows
    // come and go only through Reload, and a car deleted before it is no
    // row the view can reach.
    void carListKeepsTheModelContractThroughReloads()
    {
        Database db;
        CarListModel rows(db.cars);
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        for (int i = 0; i < 3; ++i) AddTestCar(db, u"Volvo", u"240", 1990 + i, QString("V %1").arg(i).toStdU16String());
        // Adding cars does not touch the row count; the model shows them only after Reload.
        QCOMPARE(rows.rowCount(), 0);
        rows.Reload();
        QCOMPARE(rows.rowCount(), 3);
        // Two cars remain while the model has not been reloaded, so row 2 must answer with null
        // and an invalid value instead of reading past the end.
        db.DeleteCar(db.cars[2].get());
        QCOMPARE(rows.CarAt(2), nullptr);
        QVERIFY(!rows.index(2, CarListModel::PlateColumn).data().isValid());
        rows.Reload();
        QCOMPARE(rows.rowCount(), 2);
        db.Clear();
        rows.Reload();
        QCOMPARE(rows.rowCount(), 0);
        // One reset for each of the three Reload calls, none for adding, deleting or clearing.
        QCOMPARE(resets.count(), 3);
    }

    void zeroYearShowsZero()
    {
        // Year 0 must appear as a digit, not as an empty cell.
        AddTestCar(theDatabase, u"Lada", u"2101", 0, u"0");
        MainDialog window;
        window.RefreshCarList();
        QCOMPARE(CarList(window)->model()->index(0, CarListModel::YearColumn).data().toString(), QStringLiteral("0"));
    }
};

QTEST_MAIN(CarListRowsTest)
#include "CarListRowsTest.moc"
