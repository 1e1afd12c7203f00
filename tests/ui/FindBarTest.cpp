/*
 * Fills the global inventory with known cars, opens the main window on them and drives its find
 * bar with simulated keys and clicks. Tests go through Show, which adds the cars and then creates
 * the window, and Find, which opens the bar and types the query. They then compare the plates
 * shown, the count label and the car behind a row with expected values. The database is shared by
 * all tests, so it is cleared before each run, and the window is destroyed after it. A slot ending
 * in _data supplies rows for the slot of the same name.
 */
#include "data/Database.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestInventory.h"
#include "ui/CarListModel.h"
#include "ui/FindBar.h"
#include "ui/MainDialog.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {
// The fields stand in the order in which Show passes them to AddTestCar, and the braced lists of
// kGarage depend on that order too.
struct Row {
    std::u16string brand;
    std::u16string model;
    int32_t year;
    std::u16string plate;
};
using Inventory = std::vector<Row>;

// ids 0 to 5; "Volvo 240" and "Tatra 603" let a word that spans two columns
// be told from words that match one each.
const Inventory kGarage = {
    {u"Volvo", u"240", 1988, u"AB 123"}, {u"Tatra", u"603", 1962, u"T 603"},   {u"Škoda", u"Octavia", 2019, u"ŠK-1"},
    {u"Volvo", u"740", -1999, u"xy 77"}, {u"Lada", u"Niva", 1977, u"ΣΊΣΥΦΟΣ"}, {u"Deseret", u"𐐀", 2001, u"𐐨 1"},
};

}  // namespace

class FindBarTest : public QObject {
    Q_OBJECT
private:
    // A member rather than a local, so that cleanup destroys the window even when a failed check
    // leaves the test function early.
    std::unique_ptr<MainDialog> window_;

    // The returned reference stays valid until cleanup or another call of Show replaces the
    // window.
    MainDialog& Show(const Inventory& inventory)
    {
        // The cars must be in the database before the window is made, because nothing here
        // refreshes the list afterwards.
        for (const Row& row : inventory) AddTestCar(theDatabase, row.brand, row.model, row.year, row.plate);
        window_ = ShowMainWindow();
        return *window_;
    }

    // Ctrl+F, then the query typed key by key into the focused field.
    static void Find(MainDialog& window, const QString& query)
    {
        // Sent to the window handle rather than to a chosen widget, so the shortcut has to work
        // with whatever holds the focus at that moment.
        QTest::keyClick(window.windowHandle(), Qt::Key_F, Qt::ControlModifier);
        // A failed check in this helper returns from Find, not from the test that called it; the
        // failure is recorded and the caller goes on.
        QVERIFY(FindBarOf(window)->isVisible());
        QCOMPARE(QApplication::focusWidget(), FindBarOf(window)->findEdit);
        Type(FindBarOf(window)->findEdit, query);
    }

private slots:
    // Runs before each test function and again before each data row, so ids start afresh and the
    // tests do not depend on their order.
    void init() { theDatabase.Clear(); }
    void cleanup() { window_.reset(); }

    void barIsHiddenUntilAskedFor()
    {
        MainDialog& window = Show(kGarage);
        QVERIFY(FindBarOf(window)->isHidden());
        // Taken before the bar opens, to prove at the end that closing it gives the list back
        // exactly the space it had.
        const QRect list = CarList(window)->geometry();
        Find(window, "volvo");
        // The list has to end above the bar, which means that it shrinks and that the bar does not
        // cover its last rows.
        QVERIFY(CarList(window)->geometry().bottom() < FindBarOf(window)->geometry().top());
        QVERIFY(window.rect().contains(FindBarOf(window)->geometry()));
        QTest::keyClick(FindBarOf(window)->findEdit, Qt::Key_Escape);
        QCOMPARE(CarList(window)->geometry(), list);
    }

    // What a screen reader says for the field's clear button, which shows
    // once there is text; a click on it empties the field.
    void theClearButtonHasAName()
    {
        MainDialog& window = Show(kGarage);
        Find(window, "volvo");
        QLineEdit* field = FindBarOf(window)->findEdit;
        auto* clear = field->findChild<QToolButton*>();
        QVERIFY(clear);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(clear);
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Clear"));
        // Polled rather than checked once, since the button may become visible only after further
        // events are processed.
        QTRY_VERIFY(clear->isVisible());
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(field->text(), QString());
    }

    // Each row pairs a query with the plates expected, in inventory order. The queries are chosen
    // so that one wrong way of matching would add or lose a car.
    void showsTheCarsThatEveryWordMatches_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("plates");
        QTest::newRow("brand, any case") << "VOLVO" << QStringList{"AB 123", "xy 77"};
        QTest::newRow("blanks around") << "  tatra\t " << QStringList{"T 603"};
        QTest::newRow("model") << "octa" << QStringList{"ŠK-1"};
        QTest::newRow("year") << "1962" << QStringList{"T 603"};
        // The minus sign counts: "-19" is found in the year -1999 but not in 1988, and the plate
        // "ŠK-1" holds just "-1".
        QTest::newRow("negative year") << "-19" << QStringList{"xy 77"};
        // No other cell of the garage holds a 5, so the match can come only from the id of the
        // last car.
        QTest::newRow("id") << "5" << QStringList{"𐐨 1"};
        // The blank splits this into "b" and "12", and both are found in the plate "AB 123".
        QTest::newRow("plate") << "b 12" << QStringList{"AB 123"};
        QTest::newRow("accented capital") << "šKODA" << QStringList{"ŠK-1"};
        // The typed word ends in ς while the plate ends in Σ; case folding turns both into σ,
        // which plain lowercasing of single letters would not do.
        QTest::newRow("Greek final sigma folds") << "σίσυφος" << QStringList{"ΣΊΣΥΦΟΣ"};
        QTest::newRow("outside the BMP") << "𐐨" << QStringList{"𐐨 1"};
        // "volvo" fits cars 0 and 3 by brand, and "74" fits just the model 740, so car 3 remains.
        QTest::newRow("words in different columns") << "volvo 74" << QStringList{"xy 77"};
        QTest::newRow("every word must match") << "volvo tatra" << QStringList{};
        QTest::newRow("no word spans two columns") << "volvo240" << QStringList{};
        QTest::newRow("words in any order") << "603 t" << QStringList{"T 603"};
        QTest::newRow("no match") << "zaz" << QStringList{};
        // The plate "xy 77" holds a y and a 7, but with a blank between them, so the word as a
        // whole is not in it.
        QTest::newRow("a car's units, not the word") << "y7" << QStringList{};
        QTest::newRow("the end of a car") << "23" << QStringList{"AB 123"};
        // The plate of car 0 ends in "123" and the id of the next car is 1. A search through the
        // joined text of all cars would find "1231" there.
        QTest::newRow("no word spans two cars") << "1231" << QStringList{};
        // Blanks yield no words, and with no word to fail, each car matches.
        QTest::newRow("only blanks show all")
            << "   " << QStringList{"AB 123", "T 603", "ŠK-1", "xy 77", "ΣΊΣΥΦΟΣ", "𐐨 1"};
    }
    void showsTheCarsThatEveryWordMatches()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, plates);
        MainDialog& window = Show(kGarage);
        Find(window, query);
        QCOMPARE(ShownPlates(window), plates);
        QCOMPARE(FindBarOf(window)->countLabel->text(), QStringLiteral("%1 of 6 cars").arg(plates.size()));
        // The row numbers are those of the filtered list. For "VOLVO", rows 0 and 1 must lead to
        // cars 0 and 3.
        for (int row = 0; row < plates.size(); ++row)
            QCOMPARE(QString::fromStdU16String(window.CarOfRow(row)->plate), plates[row]);
    }

    // Typing and erasing: each state shows what a fresh search would.
    void typingAndErasingAgreeWithAFreshSearch()
    {
        // Enough cars for long and short results. For example i = 5 gives a Volvo 240 of 1955 with
        // the plate P35.
        Inventory many;
        for (int i = 0; i < 300; ++i)
            many.push_back({i % 3 ? u"Volvo" : u"Lada", i % 2 ? u"240" : u"Niva", 1950 + i % 70,
                            QStringLiteral("P%1").arg(i * 7).toStdU16String()});
        MainDialog& window = Show(many);
        Find(window, "");
        QLineEdit* field = FindBarOf(window)->findEdit;
        // A plain search to compare with: it folds the query, splits it at blanks and keeps a car
        // when each word lies within one of its five cells. It walks the cars in database order,
        // so the order of the rows is compared as well.
        const auto expect = [&](const QString& query) {
            QStringList plates;
            const QStringList words = query.toCaseFolded().split(' ', Qt::SkipEmptyParts);
            for (const auto& car : theDatabase.cars) {
                const QStringList cells = {QString::number(car->id), QString::fromStdU16String(car->model->brand->name),
                                           QString::fromStdU16String(car->model->name), QString::number(car->year),
                                           QString::fromStdU16String(car->plate)};
                // With an empty word list all_of is true, so an empty field expects all 300 cars.
                const bool all = std::all_of(words.begin(), words.end(), [&](const QString& word) {
                    return std::any_of(cells.begin(), cells.end(),
                                       [&](const QString& cell) { return cell.toCaseFolded().contains(word); });
                });
                if (all) plates << QString::fromStdU16String(car->plate);
            }
            return plates;
        };
        // A '+' types the digit 3. The field thus runs through p, p1, p13, p135, p13, p133, p13,
        // p132, p13, p1, p13 and ends as "p13 v3a", narrowing and widening the result in turn.
        const char* keys = "p1+5-+-2--+ vol--+-+a";  // '-' erases a character
        for (const char* key = keys; *key; ++key) {
            if (*key == '-')
                QTest::keyClick(field, Qt::Key_Backspace);
            else
                QTest::keyClicks(field, QString(QChar(*key == '+' ? '3' : *key)));
            // Checked after each key, so a result left over from the previous state shows at the
            // very key that caused it.
            QCOMPARE(ShownPlates(window), expect(field->text()));
        }
    }

    void closingShowsEveryCarAgain_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc in the field") << "esc";
        QTest::newRow("close button") << "button";
    }
    void closingShowsEveryCarAgain()
    {
        QFETCH(QString, how);
        MainDialog& window = Show(kGarage);
        Find(window, "volvo");
        QCOMPARE(CarList(window)->model()->rowCount(), 2);
        if (how == "esc")
            QTest::keyClick(FindBarOf(window)->findEdit, Qt::Key_Escape);
        else
            QTest::mouseClick(FindBarOf(window)->closeButton, Qt::LeftButton);
        QVERIFY(window.isVisible());  // Esc closed the bar, not the window
        QVERIFY(FindBarOf(window)->isHidden());
        QCOMPARE(CarList(window)->model()->rowCount(), 6);
        // Shown again, the bar starts empty.
        Find(window, "");
        QCOMPARE(FindBarOf(window)->findEdit->text(), QString());
        QCOMPARE(FindBarOf(window)->countLabel->text(), QStringLiteral("6 of 6 cars"));
    }

    void filteredRowsOpenTheirOwnCarAndRebuildsKeepTheFilter()
    {
        MainDialog& window = Show(kGarage);
        Find(window, "volvo");
        CarList(window)->setFocus();
        // Row 1 of the filtered list is car 3; in the full list row 1 would be the Tatra, so a
        // mix-up of the two numberings shows in the plate.
        CarList(window)->setCurrentIndex(CarList(window)->model()->index(1, 0));
        QString shown;
        // The details of "xy 77" (car 3): its plate changed, it still
        // matches by brand; then the first row's car deleted.
        {
            // Must exist before the key is pressed, because the details dialog is modal and has to
            // be answered while the key press is still being handled.
            ModalAnswerer edit({[&shown](QWidget* modal) {
                auto* plate = Child<QLineEdit>(*modal, "plateEdit");
                shown = plate->text();
                plate->setText("CHANGED");
                QTest::mouseClick(Child<QPushButton>(*modal, "okButton"), Qt::LeftButton);
            }});
            QTest::keyClick(CarList(window), Qt::Key_Return);
            QVERIFY(edit.AllAnswered());
            QCOMPARE(shown, QStringLiteral("xy 77"));
            QCOMPARE(ShownPlates(window), (QStringList{"AB 123", "CHANGED"}));
        }

        // Computed after the edit, when the list has been rebuilt, so that the clicks land on the
        // first row as it now stands.
        const QRect first = CarList(window)->visualRect(CarList(window)->model()->index(0, 2));
        QApplication::setActiveWindow(&window);
        ModalAnswerer remove({[&shown](QWidget* modal) {
                                  shown = Child<QLineEdit>(*modal, "plateEdit")->text();
                                  auto* button = Child<QPushButton>(*modal, "deleteButton");
                                  // The click waits for the event loop, so this step has returned
                                  // before the delete question comes up and the second step can
                                  // answer it. With the button as context, the timer is dropped if
                                  // the button is destroyed first.
                                  QTimer::singleShot(0, button, [button] { button->click(); });
                              },
                              ModalAnswerer::Press(QMessageBox::Yes)});
        QTest::mouseClick(CarList(window)->viewport(), Qt::LeftButton, {}, first.center());
        QTest::mouseDClick(CarList(window)->viewport(), Qt::LeftButton, {}, first.center());
        QTRY_VERIFY(remove.AllAnswered());
        QCOMPARE(shown, QStringLiteral("AB 123"));
        QCOMPARE(ShownPlates(window), QStringList{"CHANGED"});
        // Six cars less the deleted one make 5, of which the edited Volvo still matches.
        QCOMPARE(FindBarOf(window)->countLabel->text(), QStringLiteral("1 of 5 cars"));
        QCOMPARE(FindBarOf(window)->findEdit->text(), QStringLiteral("volvo"));
    }

    void downOrEnterInTheFieldGoesOnToTheFirstCarFound_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Down") << int(Qt::Key_Down);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void downOrEnterInTheFieldGoesOnToTheFirstCarFound()
    {
        QFETCH(int, key);
        MainDialog& window = Show(kGarage);
        // "74" leaves a single row, car 3, so row 0 of the list must lead to "xy 77" and not to
        // car 0.
        Find(window, "74");
        QTest::keyClick(FindBarOf(window)->findEdit, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), CarList(window));
        QCOMPARE(window.CarOfRow(CarList(window)->currentIndex().row())->plate, u"xy 77");
        QString opened;
        ModalAnswerer answerer({[&opened](QWidget* modal) {
            opened = Child<QLineEdit>(*modal, "plateEdit")->text();
            // Closing the dialog without pressing its OK button ends the modal loop, so that the
            // key press below can return.
            modal->close();
        }});
        QTest::keyClick(CarList(window), Qt::Key_Return);
        QCOMPARE(opened, QStringLiteral("xy 77"));
        QVERIFY(window.isVisible());
    }

    void newClearsTheFilter()
    {
        MainDialog& window = Show(kGarage);
        Find(window, "volvo");
        QTest::mouseClick(NewButton(window), Qt::LeftButton);
        QVERIFY(FindBarOf(window)->isHidden());
        // A Zaz does not match "volvo", so it appears in the list only if the old query no longer
        // filters.
        AddTestCar(theDatabase, u"Zaz", u"968", 1980, u"Z");
        // The car went straight into the database, past the window, so the list has to be told to
        // reread it.
        window.RefreshCarList();
        QCOMPARE(ShownPlates(window), QStringList{"Z"});
    }
};

// Supplies a main that creates the application and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(FindBarTest)
#include "FindBarTest.moc"
