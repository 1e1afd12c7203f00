/*
 * Tests the main window through its own members: the start state, column widths, captions, row
 * contents, resizing, buttons and keys. The tests of the window share the global theDatabase,
 * emptied before each run; where rows are wanted, they add cars and then call RefreshCarList(),
 * because the list does not follow the database by itself. One test leaves the window out and runs
 * a CarListModel on a Database of its own, to count exactly when its rows change. Tests that press
 * keys first wait for the window to become active, and those that may open a dialog set up a
 * ModalAnswerer before the key.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "ui/CarListModel.h"
#include "data/Database.h"
#include "ui/DisplayName.h"
#include "ui/MainDialog.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtScratchFolder.h"
#include "ui/platform/DialogUnits.h"
#include "tests/support/TestInventory.h"

namespace {
// Gives the application a font of `points` (0: the standard size) until the
// returned guard goes.
auto UseFontOfSize(int points)
{
    // Copied into the guard, so the old font can be restored after this function has returned.
    // Callers have to keep the guard in a variable for as long as the new font should last.
    const QFont standard = QApplication::font();
    QFont font = standard;
    // Zero skips the change, since a QFont needs a point size above 0.
    if (points > 0) font.setPointSize(points);
    QApplication::setFont(font);
    return qScopeGuard([standard] { QApplication::setFont(standard); });
}

// The width the view itself finds the ID cells need, measuring every row.
int IdColumnRowsNeed(const MainDialog& window)
{
    // The base class offers sizeHintForColumn() publicly, while QTableView makes it protected;
    // hence the pointer to QAbstractItemView.
    const QAbstractItemView* view = window.carList;
    return view->sizeHintForColumn(CarListModel::IdColumn);
}
}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again for each of its data rows, so no car
    // survives from an earlier run.
    void init() { theDatabase.Clear(); }

    void startsEmptyWithFiveHeadersAndUntitledCaption()
    {
        MainDialog window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Untitled - Ostrivan"));
        QAbstractItemModel* rows = window.carList->model();
        // No refresh has run yet: a new window over an empty database must show no rows.
        QCOMPARE(rows->rowCount(), 0);
        const QStringList headings = {"ID", "Brand", "Model", "Year", "Plate no."};
        QCOMPARE(rows->columnCount(), headings.size());
        for (int column = 0; column < headings.size(); ++column) {
            QCOMPARE(rows->headerData(column, Qt::Horizontal).toString(), headings[column]);
            // A value of some other type that does not convert would come out as no flags at all
            // and fail below.
            const auto alignment =
                rows->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
            QVERIFY(alignment & Qt::AlignLeft);
        }
        QCOMPARE(window.carList->selectionBehavior(), QAbstractItemView::SelectRows);
        // Several rows can be selected together with Ctrl or Shift.
        QCOMPARE(window.carList->selectionMode(), QAbstractItemView::ExtendedSelection);
        // CarOfRow(n) is expected to be cars[n], an order that sorting in the view would upset.
        QVERIFY(!window.carList->isSortingEnabled());
    }

    // The Windows edition's column widths (30, then 100 pixels for its 8-point
    // dialog font) keep their share of the window at any font, so names
    // that fit at the default font fit at a larger one too.
    void columnsScaleWithTheFont_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("default font") << 0;
        QTest::newRow("12 points") << 12;
        QTest::newRow("16 points") << 16;
    }
    void columnsScaleWithTheFont()
    {
        QFETCH(int, points);
        // Set before the window is built, so that the window is laid out with this font, and
        // undone only after the window is destroyed.
        const auto restore = UseFontOfSize(points);

        MainDialog window;
        const QHeaderView* header = window.carList->horizontalHeader();
        int total = 0;
        for (int column = 0; column < header->count(); ++column) total += header->sectionSize(column);
        // 430 of the 469.5 pixels that the list's 313 dialog units are wide
        // with that font.
        const double share = total / (313 * DialogUnits(&window).ToPixelsX(4) / 4.0);
        QVERIFY2(share > 0.90 && share < 0.935, qPrintable(QString::number(share)));
        // Starts at 2 because column 1 is the measure for the others, and column 0, the ID, is
        // narrower on purpose.
        for (int column = 2; column < header->count(); ++column)
            QCOMPARE(header->sectionSize(column), header->sectionSize(1));
        // Three times a wide column should equal ten times the ID column, as 3 * 100 = 10 * 30. A
        // rounding error of one pixel in the ID column counts 10 here, and that much is allowed.
        QVERIFY(qAbs(header->sectionSize(1) * 3 - header->sectionSize(0) * 10) <= 10);

        const QFontMetrics metrics(QApplication::font());
        // Both frame margins and 8 more pixels, so each text must fit with room around it.
        const int padding = 2 * window.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
        // The widest kind of text for each sort of column: brand, model and plate.
        for (const char* text : {"Volkswagen", "Octavia Combi", "AB 123 CD"})
            QVERIFY2(metrics.horizontalAdvance(text) + padding <= header->sectionSize(1), text);
    }

    // The ID column grows to show the longest id whole when a file is opened
    // (or the list otherwise rebuilt); an inventory of short ids keeps the
    // usual width, and New brings it back.
    void idColumnShowsTheLongestIdWhole_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("longest");  // empty: the usual width fits
        QTest::newRow("ids below 100") << 0 << QList<int>{1, 42, 99, 0} << QString();
        QTest::newRow("ids below 100, 12 points") << 12 << QList<int>{99, 7} << QString();
        // The long id sits between two short ones, so looking only at the first or the last row
        // would miss it.
        QTest::newRow("seven digits") << 0 << QList<int>{1, 1234567, 12} << QStringLiteral("1234567");
        QTest::newRow("seven digits, 12 points") << 12 << QList<int>{1234567} << QStringLiteral("1234567");
        // INT32_MIN has ten digits and a minus sign, one character more than INT32_MAX, so the
        // longest text is not that of the largest number.
        QTest::newRow("largest and most negative")
            << 0 << QList<int>{INT32_MAX, INT32_MIN, 5} << QStringLiteral("-2147483648");
    }
    void idColumnShowsTheLongestIdWhole()
    {
        QFETCH(int, points);
        QFETCH(QList<int>, ids);
        QFETCH(QString, longest);
        const auto restore = UseFontOfSize(points);

        QtScratchFolder dir;
        for (int id : ids) {
            // Each plate carries its car's id, which keeps the plates of one inventory apart.
            Car* car =
                AddTestCar(theDatabase, u"Volkswagen", u"Golf", 2001, u"AB " + QString::number(id).toStdU16String());
            QVERIFY(car);
            // Overwrites the id the car came with, before the inventory is written to the file.
            car->id = id;
        }
        const QString path = dir.WriteInventory("ids.dat", theDatabase);
        // Emptied so that the window starts at its usual width and the ids arrive through
        // OpenDatabaseFile().
        theDatabase.Clear();

        MainDialog window;
        const QHeaderView* header = window.carList->horizontalHeader();
        // 30 pixels of the dialog font converted to the font in use; the starting width must be
        // exactly this.
        const int usual = DialogUnits(&window).FromDialogFontPixelsX(30);
        QCOMPARE(header->sectionSize(CarListModel::IdColumn), usual);
        QVERIFY(window.OpenDatabaseFile(path));
        const int width = header->sectionSize(CarListModel::IdColumn);
        if (longest.isEmpty()) {
            // Short ids must leave the width untouched, not merely large enough.
            QCOMPARE(width, usual);
        } else {
            // A cell's text has the focus frame margin and one more pixel on either side in Qt's
            // styles: a margin of 2 gives 6 in all.
            const int margins = 2 * (window.carList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            QVERIFY2(width >= window.carList->fontMetrics().horizontalAdvance(longest) + margins,
                     qPrintable(QString::number(width)));
        }
        // A second measure, taken from the view itself, which must agree that no id is cut off.
        QVERIFY(width >= IdColumnRowsNeed(window));

        // Removes the rows, and with them the reason for the wider column.
        window.OnNewDatabase();
        QCOMPARE(header->sectionSize(CarListModel::IdColumn), usual);
    }

    // A width the user gave the ID column stays through rebuilds, and grows
    // only where an id would not fit.
    void idColumnKeepsTheUsersWidthWhileIdsFit()
    {
        MainDialog window;
        QHeaderView* header = window.carList->horizontalHeader();
        const int usual = header->sectionSize(CarListModel::IdColumn);
        // Has the effect of the user dragging the column wider. The refresh below finds an id that
        // fits and must keep all 40 extra pixels.
        header->resizeSection(CarListModel::IdColumn, usual + 40);
        AddTestCar(theDatabase, u"Lada", u"Niva", 1990, u"A 1");
        window.RefreshCarList();
        QCOMPARE(header->sectionSize(CarListModel::IdColumn), usual + 40);

        // As narrow as the header permits, to show that a width below the usual one is respected
        // as well.
        const int narrow = header->minimumSectionSize();
        // Without this difference the test could not tell a kept width from a restored one.
        QVERIFY(narrow < usual);
        header->resizeSection(CarListModel::IdColumn, narrow);
        window.RefreshCarList();
        QCOMPARE(header->sectionSize(CarListModel::IdColumn), narrow);
        // Changes the id directly in the database to ten digits, which the narrow column cannot
        // hold; the following refresh has to widen it.
        theDatabase.cars[0]->id = 1'000'000'000;
        window.RefreshCarList();
        QVERIFY(header->sectionSize(CarListModel::IdColumn) >= IdColumnRowsNeed(window));
    }

    void headerRightOfTheLastColumnIsDrawnAsHeader()
    {
        MainDialog window;
        // Widens the window beyond its columns, which keep their widths, so that part of the
        // header has no column under it.
        window.resize(window.width() + 200, window.height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QHeaderView* header = window.carList->horizontalHeader();
        const int end = header->length();
        // Guarantees a bare strip of more than 20 pixels, so the midpoint used below is well clear
        // of the last column.
        QVERIFY(end + 20 < header->width());
        const QImage picture = header->grab().toImage();
        // Half the height keeps the samples away from lines along the top and bottom edges.
        const int middle = picture.height() / 2;
        // The last column is wider than its heading: its right end is bare
        // header, as the area beyond it must be.
        const QColor section = picture.pixelColor(end - 6, middle);
        // The point lies midway between the last column's end and the header's right end.
        QCOMPARE(picture.pixelColor((end + header->width()) / 2, middle), section);
        // Rules out that the two samples match only because both show the list's background.
        QVERIFY(section != window.carList->palette().color(QPalette::Base));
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
        // In C++ source the doubled backslash is a single character, so the expected name is
        // a\b.dat.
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
        // Storing the path does not touch the caption; this call has to follow it.
        window.UpdateTitle();
        QCOMPARE(window.windowTitle(), caption);
        // The caption is the display name with the program's name behind it, also when there is no
        // path.
        QCOMPARE(DisplayName(path) + " - Ostrivan", caption);
    }

    void rowsFollowTheCarsEachCarryingItsCar()
    {
        // The accented letter checks that text passes from UTF-16 in the database to the cell
        // unharmed.
        AddTestCar(theDatabase, u"Škoda", u"Octavia", 2019, u"AB 123 CD");
        // The second car added, so it has id 1 and stands in row 1, between cars that must stay.
        Car* doomed = AddTestCar(theDatabase, u"Volvo", u"240", 0, u"XX-1");
        AddTestCar(theDatabase, u"Volvo", u"240", -1999, u"Z");
        AddTestCar(theDatabase, u"Tatra", u"603", 1962, u"T 603");
        QCOMPARE(theDatabase.cars.size(), size_t(4));
        MainDialog window;
        // Attached before the first refresh, so it watches both rebuilds, including the one after
        // the deletion.
        QAbstractItemModelTester tester(window.carList->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.RefreshCarList();
        // Selects the very car that is deleted next, so the refresh has to cope with a selection
        // on a row that no longer has its car.
        window.carList->selectRow(1);
        theDatabase.DeleteCar(doomed);
        window.RefreshCarList();

        // Ids are not handed out anew after a deletion: id 1 is missing, and row 1 now shows the
        // car with id 2. A negative year is shown as it is.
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
            // CarRole gives the address of the car owned by the database, not a copy, so the
            // pointers themselves can be compared.
            QCOMPARE(rows->index(row, 0).data(CarListModel::CarRole).value<Car*>(), car);
            QCOMPARE(window.CarOfRow(row), car);
        }
        // Three rows are left, so row 3 is one past the end and has no car.
        QCOMPARE(window.CarOfRow(3), nullptr);
        // The rebuild drops the selection and does not move it to the car that took over row 1.
        QVERIFY(!window.carList->selectionModel()->hasSelection());
    }

    // The model contract, checked by Qt's own tester on every change: rows
    // come and go only through Reload, and a car deleted before it is no
    // row the view can reach.
    void carListKeepsTheModelContractThroughReloads()
    {
        // A separate database, so no window or view reloads the model behind the test's back. It
        // is declared before the model, which works on its cars and so must be destroyed first.
        Database db;
        CarListModel rows(db.cars);
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Counts the resets, to show that nothing but Reload() causes one.
        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        for (int i = 0; i < 3; ++i) AddTestCar(db, u"Volvo", u"240", 1990 + i, QString("V %1").arg(i).toStdU16String());
        // Three cars are stored, yet the model still reports none: its row count changes only in
        // Reload().
        QCOMPARE(rows.rowCount(), 0);
        rows.Reload();
        QCOMPARE(rows.rowCount(), 3);
        // Removes the last car while the model still counts three rows. Row 2 is then stale, and
        // must give a null car and an invalid value instead of reading past the end of cars.
        db.DeleteCar(db.cars[2].get());
        QCOMPARE(rows.CarAt(2), nullptr);
        QVERIFY(!rows.index(2, CarListModel::PlateColumn).data().isValid());
        // Only now does the count fall to 2, announced to views by a reset.
        rows.Reload();
        QCOMPARE(rows.rowCount(), 2);
        db.Clear();
        rows.Reload();
        QCOMPARE(rows.rowCount(), 0);
        // One reset for each of the three Reload() calls; adding, deleting and clearing caused
        // none.
        QCOMPARE(resets.count(), 3);
    }

    void zeroYearShowsZero()
    {
        AddTestCar(theDatabase, u"Lada", u"2101", 0, u"0");
        MainDialog window;
        window.RefreshCarList();
        // A year of 0 is shown as a number like any other, not as an empty cell.
        QCOMPARE(window.carList->model()->index(0, CarListModel::YearColumn).data().toString(), QStringLiteral("0"));
    }

    void cannotShrinkBelowMinimumAndTheListTakesTheGrowth()
    {
        MainDialog window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.minimumSize(), QSize(496, 364));
        // Asks for far less than the minimum; Qt limits the request, and the next line checks that
        // neither side went below it.
        window.resize(100, 100);
        QCOMPARE(window.size(), QSize(496, 364));

        // The window is at its minimum now, so the positions recorded here are those of the
        // smallest layout.
        const QSize before = window.size();
        const QRect listBefore = window.carList->geometry();
        const QList<QPushButton*> buttons = {window.addCarButton, window.addModelButton, window.newButton,
                                             window.openButton,   window.saveButton,     window.saveAsButton};
        QList<QRect> buttonsBefore;
        for (QPushButton* button : buttons) buttonsBefore.append(button->geometry());

        window.resize(before + QSize(300, 200));
        // Only the right and bottom edges move, by the same 300 and 200 pixels that the window
        // gained.
        QCOMPARE(window.carList->geometry(), listBefore.adjusted(0, 0, 300, 200));
        // Compares whole rectangles, so a button that kept its place but changed its size would
        // fail too.
        for (int i = 0; i < buttons.size(); ++i) QCOMPARE(buttons[i]->geometry(), buttonsBefore[i]);
        // The list keeps the template's margins: it fits inside the window.
        QVERIFY(window.rect().contains(window.carList->geometry()));
    }

    void buttonsSitTopLeftInTemplateOrder()
    {
        MainDialog window;
        const QList<QPushButton*> left_to_right = {window.newButton,    window.openButton,   window.saveButton,
                                                   window.saveAsButton, window.addCarButton, window.addModelButton};
        // Since QRect::right() is the last pixel that belongs to the button, buttons side by side
        // without a gap pass, and overlapping ones fail.
        for (int i = 1; i < left_to_right.size(); ++i)
            QVERIFY(left_to_right[i - 1]->geometry().right() < left_to_right[i]->geometry().left());
        QVERIFY(left_to_right.last()->geometry().bottom() < window.carList->geometry().top());
        // The letter after the ampersand is underlined and works with Alt, so the two add buttons
        // need different ones.
        QCOMPARE(window.addCarButton->text(), QStringLiteral("&Add car"));
        QCOMPARE(window.addModelButton->text(), QStringLiteral("Add &model"));
        // A default button would take the Enter meant for the list, because QDialog passes an
        // unhandled Enter to it.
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
        // The accessible name picks the button, so a wrong or missing name leaves the pointer null
        // and fails just below.
        for (QPushButton* candidate : {window.newButton, window.openButton, window.saveButton, window.saveAsButton})
            if (candidate->accessibleName() == name) button = candidate;
        QVERIFY(button);
        QCOMPARE(button->toolTip(), name);
        QCOMPARE(button->shortcut(), shortcut);
        QVERIFY(!button->icon().isNull());
        // QIcon may return a smaller picture than asked for but does not enlarge one, so the exact
        // size matters.
        QCOMPARE(button->icon().pixmap(16, 16).size(), QSize(16, 16));
        // Drawn again for a screen scaled to 200 %, not blown up.
        QCOMPARE(button->icon().pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32));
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
        // Goes in at the QWindow, so that Qt looks for a matching shortcut before any widget gets
        // the key.
        QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::ControlModifier);  // as the system delivers it
        QTRY_COMPARE(theDatabase.cars.size(), size_t(0));  // a shortcut presses the button visibly, briefly
        QCOMPARE(window.windowTitle(), QStringLiteral("Untitled - Ostrivan"));
    }

    void enterOnTheListOpensTheCurrentRowsCar_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("currentRow");
        QTest::newRow("Enter on row 1") << int(Qt::Key_Return) << 1;
        QTest::newRow("keypad Enter on row 2") << int(Qt::Key_Enter) << 2;
        // A row of -1 stands for the case without a current row, in which Enter must do nothing.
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
        // The list must hold the focus before its current row is set, as it would for a user at
        // the keyboard.
        window.carList->setFocus();
        // Any column would do, since the car is found by its row.
        if (currentRow >= 0)
            window.carList->setCurrentIndex(window.carList->model()->index(currentRow, 3));
        else
            window.RefreshCarList();  // as after every dialog: no current row
        // Watches for the main window ending, which a QDialog reports through this signal when it
        // is accepted or rejected.
        QSignalSpy finished(&window, &QDialog::finished);
        QString shownPlate;
        std::vector<ModalAnswerer::Step> steps;
        // The step reads the plate while the dialog is still open and then closes it. Without a
        // current row there is no step, and shownPlate remains empty.
        if (currentRow >= 0)
            steps.push_back([&shownPlate](QWidget* modal) {
                shownPlate = modal->findChild<QLineEdit*>("plateEdit")->text();
                modal->close();
            });
        ModalAnswerer answerer(std::move(steps));
        // Matches what a real keyboard sends: the keypad's Enter carries this modifier, the main
        // one none.
        const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(window.carList, Qt::Key(key), modifiers);
        const QString expected[] = {"ZERO", "ONE", "TWO"};
        // For row 2 the dialog must have shown "TWO"; for -1 the array is left alone and a null
        // string is expected.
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
        // With the focus on the button itself, Enter belongs to that button and not to the dialog
        // around it.
        window.newButton->setFocus();
        QSignalSpy finished(&window, &QDialog::finished);
        QTest::keyClick(window.newButton, Qt::Key_Return);
        QCOMPARE(finished.count(), 0);
        // The one car is gone as soon as the key has been handled, so there is nothing to wait for
        // here.
        QVERIFY(theDatabase.cars.empty());
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
