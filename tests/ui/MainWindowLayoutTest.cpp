// The window as it opens and as it is resized: the list's columns and
// their widths, the buttons, the header's colour, the caption.
#include "data/Database.h"
#include "file/SystemPaths.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/TestInventory.h"
#include "ui/CarListModel.h"
#include "ui/DisplayName.h"
#include "ui/MainDialog.h"
#include "ui/platform/DialogUnits.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <algorithm>

namespace {
// Gives the application a font of `points` (0: the standard size) until the
// returned guard goes.
auto UseFontOfSize(int points)
{
    // Copied before the change and held by value in the guard, so the old font can be set again at
    // the end of the caller's scope. The caller must keep the guard in a named variable; a dropped
    // result would restore the font at once.
    const QFont standard = QApplication::font();
    QFont font = standard;
    if (points > 0) font.setPointSize(points);
    QApplication::setFont(font);
    return qScopeGuard([standard] { QApplication::setFont(standard); });
}

// The width the view itself finds the ID cells need, measuring every row.
int IdColumnRowsNeed(const MainDialog& window)
{
    // Called through the base class because QTableView declares its own override protected; the
    // call is virtual, so the table's version still runs.
    const QAbstractItemView* view = CarList(window);
    return view->sizeHintForColumn(CarListModel::IdColumn);
}
}  // namespace

// Most of these tests read sizes from a window that is never shown; the ones that depend on real
// layout or painting show it and wait until it is exposed. A test that changes the font does so
// before it builds the MainDialog, so the window takes its measures from the new font.
class MainWindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void init() { theDatabase.Clear(); }

    void startsEmptyWithFiveHeadersAndUntitledCaption()
    {
        MainDialog window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Untitled - Ostrivan"));
        QAbstractItemModel* rows = CarList(window)->model();
        QCOMPARE(rows->rowCount(), 0);
        const QStringList headings = {"ID", "Brand", "Model", "Year", "Plate no."};
        QCOMPARE(rows->columnCount(), headings.size());
        for (int column = 0; column < headings.size(); ++column) {
            QCOMPARE(rows->headerData(column, Qt::Horizontal).toString(), headings[column]);
            const auto alignment =
                rows->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
            // Tested with & because the value may hold a vertical flag as well.
            QVERIFY(alignment & Qt::AlignLeft);
        }
        QCOMPARE(CarList(window)->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(CarList(window)->selectionMode(), QAbstractItemView::ExtendedSelection);
        QVERIFY(!CarList(window)->isSortingEnabled());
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
        const auto restore = UseFontOfSize(points);

        MainDialog window;
        const QHeaderView* header = CarList(window)->horizontalHeader();
        int total = 0;
        // The sum covers the ID column and the four others: 30 + 4 * 100 = 430 pixels at the
        // Windows font.
        for (int column = 0; column < header->count(); ++column) total += header->sectionSize(column);
        // 430 of the 469.5 pixels that the list's 313 dialog units are wide
        // with that font.
        const double share = total / (313 * DialogUnits(&window).ToPixelsX(4) / 4.0);
        // At that font 4 units are 6 pixels, so the list is 313 * 6 / 4 = 469.5 wide and the share
        // is 430 / 469.5, about 0.916. The bounds leave room for widths rounded to whole pixels at
        // other fonts.
        QVERIFY2(share > 0.90 && share < 0.935, qPrintable(QString::number(share)));
        // Starts at 2 because column 0 is the narrow one and column 1 is the measure for the rest.
        for (int column = 2; column < header->count(); ++column)
            QCOMPARE(header->sectionSize(column), header->sectionSize(1));
        // The ID column is 30 to the others' 100, unless the style's
        // narrowest section (Windows': the widest letter and margins) is wider.
        const int idWidth = std::max((header->sectionSize(1) * 3 + 5) / 10, header->minimumSectionSize());
        // The + 5 rounds to the nearest pixel: a width of 155 gives (465 + 5) / 10 = 47 for the
        // exact 46.5. One pixel of difference is allowed because the window may round from its own
        // unrounded value.
        QVERIFY2(qAbs(header->sectionSize(0) - idWidth) <= 1, qPrintable(QString::number(header->sectionSize(0))));

        const QFontMetrics metrics(QApplication::font());
        // The focus margin on both sides and 8 pixels to spare, so that a name which only just
        // fits does not pass.
        const int padding = 2 * window.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
        for (const char* text : {"Volkswagen", "Octavia Combi", "AB 123 CD"})
            QVERIFY2(metrics.horizontalAdvance(text) + padding <= header->sectionSize(1), text);
    }

    // The ID column grows to show the longest id whole when a file is opened
    // (or the list otherwise rebuilt); an inventory of short ids keeps the
    // usual width, and New brings it back.
    void idColumnShowsTheLongestIdWhole_data()
    {
        QTest::addColumn<int>("points");
        // The ids are given to the cars in this order; the longest one is placed first, in the
        // middle or alone, so its position must not matter.
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("longest");  // empty: the usual width fits
        QTest::newRow("ids below 100") << 0 << QList<int>{1, 42, 99, 0} << QString();
        QTest::newRow("ids below 100, 12 points") << 12 << QList<int>{99, 7} << QString();
        QTest::newRow("seven digits") << 0 << QList<int>{1, 1234567, 12} << QStringLiteral("1234567");
        QTest::newRow("seven digits, 12 points") << 12 << QList<int>{1234567} << QStringLiteral("1234567");
        // Longest as text, not by value: INT32_MIN has ten digits and a sign, one character more
        // than INT32_MAX.
        QTest::newRow("largest and most negative")
            << 0 << QList<int>{INT32_MAX, INT32_MIN, 5} << QStringLiteral("-2147483648");
    }
    void idColumnShowsTheLongestIdWhole()
    {
        QFETCH(int, points);
        QFETCH(QList<int>, ids);
        QFETCH(QString, longest);
        // Has to come before the MainDialog below, which takes its usual width from the font, and
        // stays in force until the test ends.
        const auto restore = UseFontOfSize(points);

        QtScratchFolder dir;
        for (int id : ids) {
            Car* car =
                AddTestCar(theDatabase, u"Volkswagen", u"Golf", 2001, u"AB " + QString::number(id).toStdU16String());
            QVERIFY(car);
            // Set after the car is added, since AddTestCar takes no id; this is how 0 and negative
            // ids get into the file.
            car->id = id;
        }
        const QString path = dir.WriteInventory("ids.dat", theDatabase);
        // Emptied after writing, so the new window starts without cars and the ids can only come
        // back by opening the file.
        theDatabase.Clear();

        MainDialog window;
        const QHeaderView* header = CarList(window)->horizontalHeader();
        // Worked out apart from the window: 30 pixels of the dialog font scaled to the current
        // one, but never less than the header's narrowest section.
        const int usual = std::max(DialogUnits(&window).FromDialogFontPixelsX(30), header->minimumSectionSize());
        QCOMPARE(header->sectionSize(CarListModel::IdColumn), usual);
        QVERIFY(window.OpenDatabaseFile(path));
        const int width = header->sectionSize(CarListModel::IdColumn);
        if (longest.isEmpty()) {
            QCOMPARE(width, usual);
        } else {
            // Qt's item delegate leaves the style's focus margin plus one pixel on each side of
            // the text. With a margin of 2 that makes 2 * (2 + 1) = 6 pixels.
            const int margins = 2 * (CarList(window)->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            QVERIFY2(width >= CarList(window)->fontMetrics().horizontalAdvance(longest) + margins,
                     qPrintable(QString::number(width)));
        }
        // Holds for short ids too: the usual width must already be enough for them.
        QVERIFY(width >= IdColumnRowsNeed(window));

        // The same window shrinks back, so the width grown for a long id does not outlive the
        // inventory that needed it.
        window.OnNewDatabase();
        QCOMPARE(header->sectionSize(CarListModel::IdColumn), usual);
    }

    // A width the user gave the ID column stays through rebuilds, and grows
    // only where an id would not fit.
    void idColumnKeepsTheUsersWidthWhileIdsFit()
    {
        MainDialog window;
        QHeaderView* header = CarList(window)->horizontalHeader();
        const int usual = header->sectionSize(CarListModel::IdColumn);
        // Stands in for the user dragging the border; the 40 extra pixels must survive the rebuild
        // although the id needs far less.
        header->resizeSection(CarListModel::IdColumn, usual + 40);
        AddTestCar(theDatabase, u"Lada", u"Niva", 1990, u"A 1");
        window.RefreshCarList();
        QCOMPARE(header->sectionSize(CarListModel::IdColumn), usual + 40);

        // The Windows style's narrowest section may be the usual width itself.
        const int narrow = header->minimumSectionSize();
        QVERIFY(narrow <= usual);
        // The opposite case, a column made as narrow as the header allows: the one short id still
        // fits, so the rebuild must not widen it.
        header->resizeSection(CarListModel::IdColumn, narrow);
        window.RefreshCarList();
        QCOMPARE(header->sectionSize(CarListModel::IdColumn), narrow);
        // Ten digits, still below the int limit of 2147483647, and too long for the narrowest
        // section, so this rebuild has to overrule the user's width.
        theDatabase.cars[0]->id = 1'000'000'000;
        window.RefreshCarList();
        QVERIFY(header->sectionSize(CarListModel::IdColumn) >= IdColumnRowsNeed(window));
    }

    // The plate column reaches the list's right edge in a window made
    // wider, and so does a selected row's highlight; in one made narrower
    // it keeps its width and the list scrolls.
    void theLastColumnAndItsHighlightReachTheRightEdge()
    {
        AddTestCar(theDatabase, u"Volvo", u"240", 1990, u"A");
        MainDialog window;
        // Taken before the window is widened, as the lower limit for the check after shrinking.
        const int usual = CarList(window)->horizontalHeader()->sectionSize(CarListModel::PlateColumn);
        window.resize(window.width() + 200, window.height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTableView* list = CarList(window);
        list->selectRow(0);
        QHeaderView* header = list->horizontalHeader();
        // length() is the sum of all sections, so equality means no gap at the right and nothing
        // to scroll.
        QCOMPARE(header->length(), list->viewport()->width());
        // The viewport as painted, so the highlight is checked by its pixels and not by the
        // selection model.
        const QImage rows = list->viewport()->grab().toImage();
        const int middle = list->rowViewportPosition(0) + list->rowHeight(0) / 2;
        // Compares a point 3 pixels from the right edge with one 3 pixels into the second column,
        // both at half the height of the selected row.
        QCOMPARE(rows.pixelColor(rows.width() - 3, middle),
                 rows.pixelColor(header->sectionViewportPosition(1) + 3, middle));
        // Without this the comparison above would also pass if neither point were highlighted.
        QVERIFY(rows.pixelColor(rows.width() - 3, middle) != list->palette().color(QPalette::Base));

        window.resize(window.minimumSize());
        // Retried because the header may take its new widths only when later events are handled.
        QTRY_VERIFY(header->sectionSize(CarListModel::PlateColumn) >= usual);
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
        // Only "/" separates folders here, so the part after it, backslash included, is the whole
        // name.
        QTest::newRow("backslash is part of the name here") << "/tmp/a\\b.dat"
                                                            << "a\\b.dat - Ostrivan";
        // The lone byte E9 cannot be decoded as UTF-8; it goes through FromSystemPath and has to
        // come out in the caption as the four characters \xe9.
        QTest::newRow("a byte that is no UTF-8 shown escaped")
            << FromSystemPath("/tmp/caf\xE9.dat") << "caf\\xe9.dat - Ostrivan";
        // The escape (1b), the bell (07) and the override (202e) are spelled out as text, so they
        // can neither act on the caption nor reverse the order in which the name's end is read.
        QTest::newRow("controls and a right-to-left override shown escaped")
            << QStringLiteral("/tmp/x\x1b]0;T\a\u202Etad.exe") << "x\\x1b]0;T\\x07\\u202etad.exe - Ostrivan";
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
        SetCurrentFile(window, path);
        QCOMPARE(window.windowTitle(), caption);
        // DisplayName must agree with the caption in each row; for the empty path it has to give
        // "Untitled" itself.
        QCOMPARE(DisplayName(path) + " - Ostrivan", caption);
    }

    void cannotShrinkBelowMinimumAndTheListTakesTheGrowth()
    {
        MainDialog window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.minimumSize(), QSize(496, 364));
        window.resize(100, 100);
        // The request for 100 by 100 is held at the minimum in both directions.
        QCOMPARE(window.size(), QSize(496, 364));

        const QSize before = window.size();
        // Geometries are taken at the minimum size, after the clamped resize, so the growth below
        // is measured from a known state.
        const QRect listBefore = CarList(window)->geometry();
        const QList<QPushButton*> buttons = {AddCarButton(window), AddModelButton(window), NewButton(window),
                                             OpenButton(window),   SaveButton(window),     SaveAsButton(window)};
        QList<QRect> buttonsBefore;
        for (QPushButton* button : buttons) buttonsBefore.append(button->geometry());

        window.resize(before + QSize(300, 200));
        // Only the right and bottom edges move, by the full 300 and 200 pixels: the list's top
        // left corner stays and no other widget takes a share.
        QCOMPARE(CarList(window)->geometry(), listBefore.adjusted(0, 0, 300, 200));
        for (int i = 0; i < buttons.size(); ++i) QCOMPARE(buttons[i]->geometry(), buttonsBefore[i]);
        // The list keeps the template's margins: it fits inside the window.
        QVERIFY(window.rect().contains(CarList(window)->geometry()));
    }

    void buttonsSitTopLeftInTemplateOrder()
    {
        MainDialog window;
        const QList<QPushButton*> left_to_right = {NewButton(window),    OpenButton(window),   SaveButton(window),
                                                   SaveAsButton(window), AddCarButton(window), AddModelButton(window)};
        // Each button is compared with its left neighbour, hence the start at 1. The strict
        // comparison rules out even one shared pixel column.
        for (int i = 1; i < left_to_right.size(); ++i)
            QVERIFY(left_to_right[i - 1]->geometry().right() < left_to_right[i]->geometry().left());
        QVERIFY(left_to_right.last()->geometry().bottom() < CarList(window)->geometry().top());
        // The letter after & is the one that works with Alt: A here, M for the model button.
        QCOMPARE(AddCarButton(window)->text(), QStringLiteral("&Add car"));
        QCOMPARE(AddModelButton(window)->text(), QStringLiteral("Add &model"));
        // A default button would be pressed by Enter from elsewhere in the dialog.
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
        // Found by accessible name because the picture says nothing to a screen reader; if no
        // button has the name, the pointer stays null and the next check fails.
        for (QPushButton* candidate : {NewButton(window), OpenButton(window), SaveButton(window), SaveAsButton(window)})
            if (candidate->accessibleName() == name) button = candidate;
        QVERIFY(button);
        QCOMPARE(button->toolTip(), name);
        QCOMPARE(button->shortcut(), shortcut);
        QVERIFY(!button->icon().isNull());
        // QIcon hands out a smaller pixmap when it has none of the size asked for, so the exact
        // size shows that a 16-pixel picture exists.
        QCOMPARE(button->icon().pixmap(16, 16).size(), QSize(16, 16));
        // Drawn again for a screen scaled to 200 %, not blown up.
        QCOMPARE(button->icon().pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32));
    }
};

// Supplies main() with a QApplication. The moc file is included after it because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_MAIN(MainWindowLayoutTest)
#include "MainWindowLayoutTest.moc"
