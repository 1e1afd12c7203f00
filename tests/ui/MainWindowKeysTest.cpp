// Keys on the window: the file commands' shortcuts, and Enter, which
// opens a car or presses a button but never ends the program.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "data/Database.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestInventory.h"
#include "ui/MainDialog.h"

// These tests wait for an active window, not just an exposed one, because keyboard focus and
// shortcuts work only in the active window.
class MainWindowKeysTest : public QObject {
    Q_OBJECT
private slots:
    void init() { theDatabase.Clear(); }

    void ctrlNRunsNewWithoutAQuestion()
    {
        // One car, so that the emptied inventory can be told from the starting one.
        AddTestCar(theDatabase, u"Volvo", u"240", 1990, u"A");
        MainDialog window;
        // A named file gives the caption something to lose: it must go from "cars.dat" back to
        // "Untitled".
        SetCurrentFile(window, "/tmp/cars.dat");
        window.RefreshCarList();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ModalAnswerer none;
        // Sent to the QWindow and not to a widget, so the key passes through Qt's shortcut
        // handling first.
        QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::ControlModifier);  // as the system delivers it
        QTRY_COMPARE(theDatabase.cars.size(), size_t(0));  // a shortcut presses the button visibly, briefly
        QCOMPARE(window.windowTitle(), QStringLiteral("Untitled - Ostrivan"));
    }

    void enterOnTheListOpensTheCurrentRowsCar_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("currentRow");
        // Qt has separate codes for the main Enter (Key_Return) and the keypad's (Key_Enter), and
        // both must work.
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
        MainDialog window;
        window.RefreshCarList();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        CarList(window)->setFocus();
        // The row decides which car opens; column 3 is just one cell in it.
        if (currentRow >= 0)
            CarList(window)->setCurrentIndex(CarList(window)->model()->index(currentRow, 3));
        else
            window.RefreshCarList();  // as after every dialog: no current row
        // QDialog emits finished when it is accepted or rejected, so a count of 0 means that Enter
        // did not end the main window.
        QSignalSpy finished(&window, &QDialog::finished);
        QString shownPlate;
        std::vector<ModalAnswerer::Step> steps;
        // Without a current row no dialog is expected, so no step is queued and shownPlate stays a
        // null string.
        if (currentRow >= 0)
            steps.push_back([&shownPlate](QWidget* modal) {
                shownPlate = modal->findChild<QLineEdit*>("plateEdit")->text();
                modal->close();
            });
        ModalAnswerer answerer(std::move(steps));
        // A real keypad Enter arrives with KeypadModifier set.
        const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(CarList(window), Qt::Key(key), modifiers);
        const QString expected[] = {"ZERO", "ONE", "TWO"};
        // Row 1 expects "ONE" and row 2 "TWO"; the array is not indexed for -1.
        QCOMPARE(shownPlate, currentRow >= 0 ? expected[currentRow] : QString());
        QCOMPARE(finished.count(), 0);
        QVERIFY(window.isVisible());
    }

    void enterOnAFocusedButtonPressesIt()
    {
        AddTestCar(theDatabase, u"Volvo", u"240", 1990, u"A");
        MainDialog window;
        window.RefreshCarList();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        NewButton(window)->setFocus();
        QSignalSpy finished(&window, &QDialog::finished);
        QTest::keyClick(NewButton(window), Qt::Key_Return);
        QCOMPARE(finished.count(), 0);
        // Checked at once, without polling: Enter on the button acts immediately, unlike the
        // shortcut's delayed press.
        QVERIFY(theDatabase.cars.empty());
    }
};

QTEST_MAIN(MainWindowKeysTest)
#include "MainWindowKeysTest.moc"
