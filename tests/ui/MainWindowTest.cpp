#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "CarListModel.h"
#include "Database.h"
#include "DisplayName.h"
#include "MainDialog.h"
#include "ModalAnswerer.h"
#include "TestInventory.h"

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { theDatabase.Clear(); }

    void startsEmptyWithFiveHeadersAndUntitledCaption()
    {
        MainDialog window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Untitled - Ostrivan"));
        QAbstractItemModel* rows = window.carList->model();
        QCOMPARE(rows->rowCount(), 0);
        const QStringList headings = {"ID", "Brand", "Model", "Year", "Plate no."};
        const int widths[] = {30, 100, 100, 100, 100};
        QCOMPARE(rows->columnCount(), headings.size());
        for (int column = 0; column < headings.size(); ++column) {
            QCOMPARE(rows->headerData(column, Qt::Horizontal).toString(), headings[column]);
            QCOMPARE(window.carList->horizontalHeader()->sectionSize(column), widths[column]);
            const auto alignment =
                rows->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
            QVERIFY(alignment & Qt::AlignLeft);
        }
        QCOMPARE(window.carList->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(window.carList->selectionMode(), QAbstractItemView::ExtendedSelection);
        QVERIFY(!window.carList->isSortingEnabled());
    }

    void captionNamesTheFileAfterTheLastSeparator_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no file") << ""
                                 << "Untitled - Ostrivan";
        QTest::newRow("in a folder") << "/home/ana/garage/cars.dat"
                                     << "cars.dat - Ostrivan";
        QTest::newRow("no separator") << "cars.dat"
                                      << "cars.dat - Ostrivan";
        QTest::newRow("no extension") << "/tmp/inventory"
                                      << "inventory - Ostrivan";
#ifndef Q_OS_WIN
        QTest::newRow("backslash is part of the name here") << "/tmp/a\\b.dat"
                                                            << "a\\b.dat - Ostrivan";
#else
        QTest::newRow("backslash separates here") << "C:\\cars\\b.dat"
                                                  << "b.dat - Ostrivan";
#endif
    }
    void captionNamesTheFileAfterTheLastSeparator()
    {
        QFETCH(QString, path);
        QFETCH(QString, caption);
        MainDialog window;
        window.currentPath = path;
        window.UpdateTitle();
        QCOMPARE(window.windowTitle(), caption);
        QCOMPARE(DisplayName(path) + " - Ostrivan", caption);
    }

    void rowsFollowTheCarsEachCarryingItsCar()
    {
        AddTestCar(theDatabase, u"Škoda", u"Octavia", 2019, u"AB 123 CD");
        Car* doomed = AddTestCar(theDatabase, u"Volvo", u"240", 0, u"XX-1");
        AddTestCar(theDatabase, u"Volvo", u"240", -1999, u"Z");
        AddTestCar(theDatabase, u"Tatra", u"603", 1962, u"T 603");
        QCOMPARE(theDatabase.cars.size(), size_t(4));
        MainDialog window;
        QAbstractItemModelTester tester(window.carList->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.RefreshCarList();
        window.carList->selectRow(1);
        theDatabase.DeleteCar(doomed);
        window.RefreshCarList();

        const QStringList expected[] = {
            {"0", "Škoda", "Octavia", "2019", "AB 123 CD"},
            {"2", "Volvo", "240", "-1999", "Z"},
            {"3", "Tatra", "603", "1962", "T 603"},
        };
        QAbstractItemModel* rows = window.carList->model();
        QCOMPARE(rows->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 5; ++column)
                QCOMPARE(rows->index(row, column).data().toString(), expected[row][column]);
            Car* car = theDatabase.cars[size_t(row)].get();
            QCOMPARE(rows->index(row, 0).data(CarListModel::CarRole).value<Car*>(), car);
            QCOMPARE(window.CarOfRow(row), car);
        }
        QCOMPARE(window.CarOfRow(3), nullptr);
        QVERIFY(!window.carList->selectionModel()->hasSelection());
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
        QCOMPARE(rows.rowCount(), 0);
        rows.Reload();
        QCOMPARE(rows.rowCount(), 3);
        db.DeleteCar(db.cars[2].get());
        QCOMPARE(rows.CarAt(2), nullptr);
        QVERIFY(!rows.index(2, CarListModel::PlateColumn).data().isValid());
        rows.Reload();
        QCOMPARE(rows.rowCount(), 2);
        db.Clear();
        rows.Reload();
        QCOMPARE(rows.rowCount(), 0);
        QCOMPARE(resets.count(), 3);
    }

    void zeroYearShowsZero()
    {
        AddTestCar(theDatabase, u"Lada", u"2101", 0, u"0");
        MainDialog window;
        window.RefreshCarList();
        QCOMPARE(window.carList->model()->index(0, CarListModel::YearColumn).data().toString(), QStringLiteral("0"));
    }

    void cannotShrinkBelowMinimumAndTheListTakesTheGrowth()
    {
        MainDialog window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.minimumSize(), QSize(496, 364));
        window.resize(100, 100);
        QCOMPARE(window.size(), QSize(496, 364));

        const QSize before = window.size();
        const QRect listBefore = window.carList->geometry();
        const QList<QPushButton*> buttons = {window.addCarButton, window.addModelButton, window.newButton,
                                             window.openButton,   window.saveButton,     window.saveAsButton};
        QList<QRect> buttonsBefore;
        for (QPushButton* button : buttons) buttonsBefore.append(button->geometry());

        window.resize(before + QSize(300, 200));
        QCOMPARE(window.carList->geometry(), listBefore.adjusted(0, 0, 300, 200));
        for (int i = 0; i < buttons.size(); ++i) QCOMPARE(buttons[i]->geometry(), buttonsBefore[i]);
        // The list keeps the template's margins: it fits inside the window.
        QVERIFY(window.rect().contains(window.carList->geometry()));
    }

    void buttonsSitTopLeftInTemplateOrder()
    {
        MainDialog window;
        const QList<QPushButton*> left_to_right = {window.newButton,    window.openButton,   window.saveButton,
                                                   window.saveAsButton, window.addCarButton, window.addModelButton};
        for (int i = 1; i < left_to_right.size(); ++i)
            QVERIFY(left_to_right[i - 1]->geometry().right() < left_to_right[i]->geometry().left());
        QVERIFY(left_to_right.last()->geometry().bottom() < window.carList->geometry().top());
        QCOMPARE(window.addCarButton->text(), QStringLiteral("Add car"));
        QCOMPARE(window.addModelButton->text(), QStringLiteral("Add model"));
        for (QPushButton* button : left_to_right) QVERIFY(!button->isDefault());
    }

    void fileButtonsHavePicturesNamesAndShortcuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("new") << "New" << QKeySequence(Qt::CTRL | Qt::Key_N);
        QTest::newRow("open") << "Open" << QKeySequence(Qt::CTRL | Qt::Key_O);
        QTest::newRow("save") << "Save" << QKeySequence(Qt::CTRL | Qt::Key_S);
        QTest::newRow("save as") << "Save As" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    }
    void fileButtonsHavePicturesNamesAndShortcuts()
    {
        QFETCH(QString, name);
        QFETCH(QKeySequence, shortcut);
        MainDialog window;
        QPushButton* button = nullptr;
        for (QPushButton* candidate : {window.newButton, window.openButton, window.saveButton, window.saveAsButton})
            if (candidate->accessibleName() == name) button = candidate;
        QVERIFY(button);
        QCOMPARE(button->toolTip(), name);
        QCOMPARE(button->shortcut(), shortcut);
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->icon().pixmap(16, 16).size(), QSize(16, 16));
    }

    void ctrlNRunsNewWithoutAQuestion()
    {
        AddTestCar(theDatabase, u"Volvo", u"240", 1990, u"A");
        MainDialog window;
        window.currentPath = "/tmp/cars.dat";
        window.RefreshCarList();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ModalAnswerer none;
        QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::ControlModifier);  // as the system delivers it
        QTRY_COMPARE(theDatabase.cars.size(), size_t(0));  // a shortcut presses the button visibly, briefly
        QCOMPARE(window.windowTitle(), QStringLiteral("Untitled - Ostrivan"));
    }

    void enterOnTheListEscAndCloseEndTheWindowAtOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter on the list") << "enter" << int(QDialog::Accepted);
        QTest::newRow("keypad Enter on the list") << "keypad" << int(QDialog::Accepted);
        QTest::newRow("Esc") << "esc" << int(QDialog::Rejected);
        QTest::newRow("close box") << "close" << int(QDialog::Rejected);
    }
    void enterOnTheListEscAndCloseEndTheWindowAtOnce()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        AddTestCar(theDatabase, u"Volvo", u"240", 1990, u"unsaved");
        MainDialog window;
        window.RefreshCarList();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.carList->setFocus();
        QSignalSpy finished(&window, &QDialog::finished);
        ModalAnswerer none;
        if (how == "enter")
            QTest::keyClick(window.carList, Qt::Key_Return);
        else if (how == "keypad")
            QTest::keyClick(window.carList, Qt::Key_Enter, Qt::KeypadModifier);
        else if (how == "esc")
            QTest::keyClick(window.carList, Qt::Key_Escape);
        else
            window.close();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), result);
        QVERIFY(!window.isVisible());
    }

    void enterOnAFocusedButtonPressesIt()
    {
        AddTestCar(theDatabase, u"Volvo", u"240", 1990, u"A");
        MainDialog window;
        window.RefreshCarList();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.newButton->setFocus();
        QSignalSpy finished(&window, &QDialog::finished);
        QTest::keyClick(window.newButton, Qt::Key_Return);
        QCOMPARE(finished.count(), 0);
        QVERIFY(theDatabase.cars.empty());
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
