/*
 * Changes the main window's list through its add and details dialogs and checks the rows, the
 * selection and the car behind a row afterwards. Each test starts from an empty theDatabase,
 * builds a Window of three cars, sets up a ModalAnswerer and only then clicks. That order matters:
 * the dialog's steps run while the click is still in progress, and the checks after it do not
 * wait. Adding a model must leave rows and selection alone, while the add-car and details dialogs
 * end in a rebuilt list with nothing selected, even when cancelled.
 */
#include "data/Database.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestInventory.h"
#include "ui/AddCarDialog.h"
#include "ui/AddCarModelDialog.h"
#include "ui/CarInfoDialog.h"
#include "ui/CarListModel.h"
#include "ui/MainDialog.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
// The main window on three cars, open, with row 1 selected.
struct Window {
    // Must stay the first member: rowsChecked takes its model from this window, so the window has
    // to be built before the tester and destroyed after it.
    MainDialog window;
    // Every change of the list below keeps the model contract.
    QAbstractItemModelTester rowsChecked{CarList(window)->model(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest};

    Window()
    {
        // The cars go straight into theDatabase, behind the window's back; the list shows them
        // only after RefreshCarList.
        AddTestCar(theDatabase, u"Volvo", u"240", 1990, u"FIRST");
        AddTestCar(theDatabase, u"Lada", u"Niva", 1988, u"SECOND");
        AddTestCar(theDatabase, u"Volvo", u"740", 1987, u"THIRD");
        window.RefreshCarList();
        window.show();
        // The clicks below aim at cell positions, so the window has to be on the screen first.
        // qFail only records the failure: the constructor runs on and the test is marked as
        // failed.
        if (!QTest::qWaitForWindowExposed(&window)) QTest::qFail("the main window was not shown", __FILE__, __LINE__);
        // The middle row, so that a selection that was kept differs from one that was cleared or
        // fell back to the first row.
        CarList(window)->selectRow(1);
    }

    // Read through the model in row order, so a comparison checks the order of the rows as well as
    // their contents.
    QStringList Plates() const
    {
        QStringList plates;
        const QAbstractItemModel* rows = CarList(window)->model();
        for (int row = 0; row < rows->rowCount(); ++row)
            plates << rows->index(row, CarListModel::PlateColumn).data().toString();
        return plates;
    }

    // selectedRows() reports a row only when all its cells are selected; the result is empty when
    // nothing is.
    QList<int> SelectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex& index : CarList(window)->selectionModel()->selectedRows()) rows << index.row();
        return rows;
    }

    // `where` is in the viewport's coordinates, the same as CellCentre returns. The view takes a
    // double click only on the cell that was pressed last, so a plain click goes first.
    void DoubleClick(QPoint where)
    {
        QWidget* viewport = CarList(window)->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, where);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, where);
    }

    QPoint CellCentre(int row, int column) const
    {
        return CarList(window)->visualRect(CarList(window)->model()->index(row, column)).center();
    }
};

}  // namespace

class MainWindowEditsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row too, so cars added or deleted under "OK" do not reach "Cancel".
    void init() { theDatabase.Clear(); }

    void addModelKeepsTheListAndItsSelection_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void addModelKeepsTheListAndItsSelection()
    {
        QFETCH(bool, ok);
        Window main;
        // The step is queued before the click that opens the dialog; a step added after the click
        // would come too late to close it.
        ModalAnswerer answerer({ModalAnswerer::Drive<AddCarModelDialog>([ok](AddCarModelDialog& dialog) {
            QTest::keyClicks(Child<QComboBox>(dialog, "brandCombo")->lineEdit(), "Lada");
            QTest::keyClicks(Child<QLineEdit>(dialog, "nameEdit"), "2107");
            QTest::keyClicks(Child<QLineEdit>(dialog, "doorCountEdit"), "4");
            QTest::mouseClick(Child<QPushButton>(dialog, ok ? "okButton" : "cancelButton"), Qt::LeftButton);
        })});
        QTest::mouseClick(AddModelButton(main.window), Qt::LeftButton);

        // The three cars bring three models (240, Niva, 740). OK adds 2107 as the fourth; Cancel
        // leaves three.
        QCOMPARE(theDatabase.models.size(), size_t(ok ? 4 : 3));
        QCOMPARE(main.Plates(), (QStringList{"FIRST", "SECOND", "THIRD"}));
        // Row 1 is still selected, which a rebuild of the list would have cleared, as the add-car
        // test below shows.
        QCOMPARE(main.SelectedRows(), QList<int>{1});
    }

    void addCarRebuildsTheListAfterEveryClosing_data()
    {
        // Name of the child widget that ends the dialog: a button is clicked, an edit field gets
        // Enter.
        QTest::addColumn<QString>("closing");
        QTest::addColumn<QStringList>("plates");
        const QStringList added{"FIRST", "SECOND", "THIRD", "NEW"};
        QTest::newRow("OK") << "okButton" << added;
        // The Enter that closes the dialog does not reach the main window.
        QTest::newRow("Enter in the plate") << "plateEdit" << added;
        QTest::newRow("Cancel") << "cancelButton" << QStringList{"FIRST", "SECOND", "THIRD"};
    }

    void addCarRebuildsTheListAfterEveryClosing()
    {
        QFETCH(QString, closing);
        QFETCH(QStringList, plates);
        Window main;
        ModalAnswerer answerer({ModalAnswerer::Drive<AddCarDialog>([closing](AddCarDialog& dialog) {
            PickItem(Child<QComboBox>(dialog, "brandCombo"), "Volvo");
            PickItem(Child<QComboBox>(dialog, "modelCombo"), "740");
            QTest::keyClicks(Child<QLineEdit>(dialog, "yearEdit"), "2003");
            QTest::keyClicks(Child<QLineEdit>(dialog, "plateEdit"), "NEW");
            // Looked up as a plain QWidget because the name may belong to either kind; the cast
            // below yields null for "plateEdit" and so picks the key press.
            QWidget* control = Child<QWidget>(dialog, closing.toLatin1().constData());
            if (auto* button = qobject_cast<QPushButton*>(control))
                QTest::mouseClick(button, Qt::LeftButton);
            else
                QTest::keyClick(control, Qt::Key_Return);
        })});
        QTest::mouseClick(AddCarButton(main.window), Qt::LeftButton);

        QCOMPARE(main.Plates(), plates);
        // The last row must lead to the last car: row 3 and NEW after OK, row 2 and THIRD after
        // Cancel.
        QCOMPARE(main.window.CarOfRow(int(plates.size()) - 1), theDatabase.cars.back().get());
        // Empty after Cancel as well, since the list is rebuilt however the dialog was closed.
        QCOMPARE(main.SelectedRows(), QList<int>{});
        QVERIFY(main.window.isVisible());
    }

    void doubleClickOpensTheCarOfTheRow_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("on the id") << int(CarListModel::IdColumn);
        QTest::newRow("on the plate") << int(CarListModel::PlateColumn);
    }

    void doubleClickOpensTheCarOfTheRow()
    {
        QFETCH(int, column);
        Window main;
        QString shownPlate;
        SeenMessageBox question;
        // Two steps in the order the windows appear: the details dialog, then the question that
        // its delete button raises.
        ModalAnswerer answerer({ModalAnswerer::Drive<CarInfoDialog>([&shownPlate](CarInfoDialog& dialog) {
                                    shownPlate = Child<QLineEdit>(dialog, "plateEdit")->text();
                                    // Clicked once this step has returned, so the
                                    // answerer sees the question that follows.
                                    auto* deleteButton = Child<QPushButton>(dialog, "deleteButton");
                                    // The button is the timer's context object, so the click is
                                    // dropped if the button is gone before the timer fires.
                                    QTimer::singleShot(0, deleteButton, [deleteButton] {
                                        QTest::mouseClick(deleteButton, Qt::LeftButton);
                                    });
                                }),
                                ModalAnswerer::Press(QMessageBox::Yes, &question)});
        main.DoubleClick(main.CellCentre(1, column));

        QCOMPARE(shownPlate, QStringLiteral("SECOND"));
        // The rows below the deleted car move up.
        QCOMPARE(main.Plates(), (QStringList{"FIRST", "THIRD"}));
        // Row 1 was SECOND and is now THIRD, so the mapping from row to car has to move along with
        // the visible text.
        QCOMPARE(main.window.CarOfRow(1), theDatabase.cars[1].get());
    }

    void detailsClosedWithCancelRebuildTheList()
    {
        Window main;
        ModalAnswerer answerer({ModalAnswerer::Drive<CarInfoDialog>([](CarInfoDialog& dialog) {
            // Typed but never confirmed: Esc closes the dialog, and "TYPED" must not show up among
            // the plates.
            QTest::keyClicks(Child<QLineEdit>(dialog, "plateEdit"), "TYPED");
            QTest::keyClick(Child<QLineEdit>(dialog, "plateEdit"), Qt::Key_Escape);
        })});
        main.DoubleClick(main.CellCentre(2, CarListModel::BrandColumn));

        QCOMPARE(main.Plates(), (QStringList{"FIRST", "SECOND", "THIRD"}));
        QCOMPARE(main.SelectedRows(), QList<int>{});
    }

    void doubleClickWithoutARowOpensNothing_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("below the last row") << false;
        QTest::newRow("empty list") << true;
    }

    void doubleClickWithoutARowOpensNothing()
    {
        QFETCH(bool, empty);
        Window main;
        if (empty) {
            theDatabase.Clear();
            main.window.RefreshCarList();
        }
        ModalAnswerer none;
        const QWidget* viewport = CarList(main.window)->viewport();
        // Five pixels above the viewport's lower edge, which lies below three rows in a window of
        // the usual height.
        const QPoint belowRows(viewport->width() / 3, viewport->height() - 5);
        main.DoubleClick(belowRows);
        // Gives a dialog that opens with a delay time to appear while the answerer is still in
        // place.
        QTest::qWait(50);

        QCOMPARE(theDatabase.cars.size(), size_t(empty ? 0 : 3));
    }
};

QTEST_MAIN(MainWindowEditsTest)
#include "MainWindowEditsTest.moc"
