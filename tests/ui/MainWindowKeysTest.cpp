// Keys on the window: the file commands' shortcuts, Enter, which opens a
// car or presses a button but never ends the program, Home and End on the
// list, Esc while finding, and F1.
#include "data/Database.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestInventory.h"
#include "ui/FindBar.h"
#include "ui/MainDialog.h"
#include "version/Version.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

// Keys sent to the window's handle enter like input from the system and find the shortcut or the
// focused widget themselves; keys sent to a widget reach it whether or not it has the focus. Where
// a key might end the program, a QSignalSpy on QDialog::finished counts it, since the main window
// is itself a dialog.
class MainWindowKeysTest : public QObject {
    Q_OBJECT
private slots:
    void init() { theDatabase.Clear(); }

    void ctrlNRunsNewWithoutAQuestion()
    {
        // Nothing marks the inventory as changed, so New is expected to drop this car without
        // asking.
        AddTestCar(theDatabase, u"Volvo", u"240", 1990, u"A");
        // The path gives the window a caption other than "Untitled", so the last check can tell
        // that New let go of the file.
        std::unique_ptr<MainDialog> window = ShowMainWindow("/tmp/cars.dat");
        ModalAnswerer none;
        QTest::keyClick(window->windowHandle(), Qt::Key_N, Qt::ControlModifier);  // as the system delivers it
        QTRY_COMPARE(theDatabase.cars.size(), size_t(0));  // a shortcut presses the button visibly, briefly
        QCOMPARE(window->windowTitle(), QStringLiteral("Untitled - Ostrivan"));
    }

    // F1, and the list's menu, show the version and what the program runs on.
    void f1ShowsTheAboutBox()
    {
        std::unique_ptr<MainDialog> window = ShowMainWindow();
        // Declared outside the block because the step writes to them by reference and they are
        // checked after the answerer is gone.
        QString caption;
        QString text;
        {
            // Caption and text are copied before accept() closes the box; the casts rely on the
            // modal window being a QMessageBox.
            ModalAnswerer answers({[&](QWidget* modal) {
                caption = modal->windowTitle();
                text = static_cast<QMessageBox*>(modal)->text();
                static_cast<QMessageBox*>(modal)->accept();
            }});
            QTest::keyClick(window->windowHandle(), Qt::Key_F1);
            QTRY_VERIFY(answers.AllAnswered());
        }
        QCOMPARE(caption, QStringLiteral("About Ostrivan"));
        // Only parts of the text are compared. The names with a trailing space require that
        // something follows but leave the library's version open, while qVersion() is the version
        // of the Qt that is running.
        for (const QString& part : {QStringLiteral("Ostrivan %1 (%2)").arg(kOstrivanVersion, kOstrivanReleaseDate),
                                    QStringLiteral("Licence: MIT"), QStringLiteral("Qt %1").arg(qVersion()),
                                    QStringLiteral("SQLite "), QStringLiteral("RapidJSON "), QStringLiteral("libpq ")})
            QVERIFY2(text.contains(part), qPrintable(text));
    }

    void enterOnTheListOpensTheCurrentRowsCar_data()
    {
        QTest::addColumn<int>("key");
        // The value -1 means that no row is current, so no dialog may open and no plate is seen.
        QTest::addColumn<int>("currentRow");
        QTest::newRow("Enter on row 1") << int(Qt::Key_Return) << 1;
        QTest::newRow("keypad Enter on row 2") << int(Qt::Key_Enter) << 2;
        QTest::newRow("Enter without a current row") << int(Qt::Key_Return) << -1;
    }
    void enterOnTheListOpensTheCurrentRowsCar()
    {
        QFETCH(int, key);
        QFETCH(int, currentRow);
        AddTestCar(theDatabase, u"Volvo", u"240", 1990, u"ZERO");
        AddTestCar(theDatabase, u"Volvo", u"240", 1991, u"ONE");
        AddTestCar(theDatabase, u"Lada", u"Niva", 1992, u"TWO");
        std::unique_ptr<MainDialog> shown = ShowMainWindow();
        MainDialog& window = *shown;
        if (currentRow >= 0)
            CarList(window)->setCurrentIndex(CarList(window)->model()->index(currentRow, 3));
        else
            window.RefreshCarList();  // as after every dialog: no current row
        // Enter in a QDialog can press a default button or close the dialog, so the count must
        // stay 0 for all three rows of data.
        QSignalSpy finished(&window, &QDialog::finished);
        QString shownPlate;
        // Stays empty without a current row: the answerer then has no step for a dialog.
        std::vector<ModalAnswerer::Step> steps;
        if (currentRow >= 0)
            steps.push_back([&shownPlate](QWidget* modal) {
                shownPlate = modal->findChild<QLineEdit*>("plateEdit")->text();
                modal->close();
            });
        ModalAnswerer answerer(std::move(steps));
        // A real keypad Enter arrives with KeypadModifier, so the simulated one carries it too.
        const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(CarList(window), Qt::Key(key), modifiers);
        const QString expected[] = {"ZERO", "ONE", "TWO"};
        // Row 2 expects "TWO". For -1 the array is not touched and the plate must still be the
        // empty string it began as.
        QCOMPARE(shownPlate, currentRow >= 0 ? expected[currentRow] : QString());
        QCOMPARE(finished.count(), 0);
        QVERIFY(window.isVisible());
    }

    void homeAndEndGoToTheFirstAndTheLastRow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("row");
        QTest::newRow("Home") << int(Qt::Key_Home) << int(Qt::NoModifier) << 0;
        QTest::newRow("End") << int(Qt::Key_End) << int(Qt::NoModifier) << 4;
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << int(Qt::ControlModifier) << 0;
        QTest::newRow("Ctrl+End") << int(Qt::Key_End) << int(Qt::ControlModifier) << 4;
    }
    void homeAndEndGoToTheFirstAndTheLastRow()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, row);
        // Five cars make rows 0 to 4, hence the 4 expected for End.
        AddTestCars(theDatabase, 5, u"Volvo");
        std::unique_ptr<MainDialog> window = ShowMainWindow();
        QTableView* list = CarList(*window);
        // Starting in the middle, at row 2, makes both directions a real move. Column 3 is neither
        // first nor last, so a jump sideways would show.
        list->setCurrentIndex(list->model()->index(2, 3));
        QTest::keyClick(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(list->currentIndex().row(), row);
        // QTableView by itself takes plain Home and End to the first and last column of the same
        // row; here the row changes and the column stays.
        QCOMPARE(list->currentIndex().column(), 3);
        const QModelIndexList selected = list->selectionModel()->selectedRows();
        // Exactly one row is selected, so the highlight moves with the current cell and does not
        // leave row 2 behind.
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.front().row(), row);
    }

    // Esc has two stages: the first press hides the find bar and brings all cars back, the second
    // finishes the dialog. The spy's count goes from 0 to 1 only at the second.
    void escInTheListEndsFindingBeforeItClosesTheWindow()
    {
        AddTestCar(theDatabase, u"Volvo", u"240", 1990, u"A");
        AddTestCar(theDatabase, u"Lada", u"Niva", 1991, u"B");
        std::unique_ptr<MainDialog> window = ShowMainWindow();
        QSignalSpy finished(window.get(), &QDialog::finished);
        QTest::keyClick(CarList(*window), Qt::Key_F, Qt::ControlModifier);
        // Lower case on purpose: "lada" has to find "Lada", which leaves only plate B in the list.
        QTest::keyClicks(FindBarOf(*window)->findEdit, "lada");
        QTest::keyClick(FindBarOf(*window)->findEdit, Qt::Key_Down);  // on to the cars found
        QCOMPARE(ShownPlates(*window), QStringList{"B"});
        ModalAnswerer none;
        // Sent to the list and not to the find field, so the list's own handling of Esc is what is
        // tested.
        QTest::keyClick(CarList(*window), Qt::Key_Escape);
        QVERIFY(FindBarOf(*window)->isHidden());
        QCOMPARE(ShownPlates(*window), (QStringList{"A", "B"}));
        QCOMPARE(finished.count(), 0);
        QTest::keyClick(CarList(*window), Qt::Key_Escape);
        QCOMPARE(finished.count(), 1);
    }

    void altAndTheUnderlinedLetterOpenTheAddDialogs_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Alt+A") << int(Qt::Key_A) << "AddCarDialog";
        QTest::newRow("Alt+M") << int(Qt::Key_M) << "AddCarModelDialog";
    }
    void altAndTheUnderlinedLetterOpenTheAddDialogs()
    {
        QFETCH(int, key);
        QFETCH(QString, dialog);
        std::unique_ptr<MainDialog> window = ShowMainWindow();
        QString opened;
        ModalAnswerer answerer({[&opened](QWidget* modal) {
            // The class name comes from the meta-object, so the test can tell the two dialogs
            // apart without including their headers.
            opened = modal->metaObject()->className();
            modal->close();
        }});
        QTest::keyClick(window->windowHandle(), Qt::Key(key), Qt::AltModifier);
        // Waits, since the dialog may open only after the key press has returned.
        QTRY_VERIFY(answerer.AllAnswered());
        QCOMPARE(opened, dialog);
    }

    void enterOnAFocusedButtonPressesIt()
    {
        AddTestCar(theDatabase, u"Volvo", u"240", 1990, u"A");
        std::unique_ptr<MainDialog> shown = ShowMainWindow();
        MainDialog& window = *shown;
        NewButton(window)->setFocus();
        QSignalSpy finished(&window, &QDialog::finished);
        QTest::keyClick(NewButton(window), Qt::Key_Return);
        // Both checks are needed: the empty inventory shows that New was pressed, the count that
        // Enter did not also end the dialog.
        QCOMPARE(finished.count(), 0);
        QVERIFY(theDatabase.cars.empty());
    }
};

QTEST_MAIN(MainWindowKeysTest)
#include "MainWindowKeysTest.moc"
