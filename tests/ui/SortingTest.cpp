// Sorting the list by a click on a column heading: each column both ways
// and back to the file's order, with repeated values and non-ASCII names,
// together with the find bar, copying, saving, edits and undo.
#include "data/Database.h"
#include "tests/support/Bytes.h"
#include "tests/support/InventoryGenerator.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/WindowEdits.h"
#include "ui/CarListModel.h"
#include "ui/CarSorter.h"
#include "ui/FindBar.h"
#include "ui/MainDialog.h"
#include "ui/Parallel.h"
#include "ui/RankSort.h"

#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {
// Seven cars in file order: ids that sort apart as numbers and as texts,
// brands that differ only in case and diacritics, models named by digits,
// years and a plate held twice.
QByteArray Inventory()
{
    const char16_t* brands[] = {u"Volvo", u"\u0160koda", u"Audi", u"\u0161koda", u"Lada"};
    const struct {
        int brand;
        const char16_t* name;
    } models[] = {{0, u"240"}, {1, u"Octavia"}, {2, u"80"}, {0, u"740"}, {3, u"Fabia"}, {4, u"Niva"}};
    const struct {
        int id, model;
        const char16_t* plate;
        int year;
    } cars[] = {{10, 0, u"Z 2", 1990}, {9, 1, u"\u017E 1", 2005}, {100, 2, u"a 3", 1990}, {-1, 3, u"\u00C1 5", -1962},
                {2, 4, u"B 4", 2005},  {11, 5, u"b 4", 1977},     {3, 0, u"Z 2", 1990}};
    Bytes b;
    b.Int(5).Int(6).Int(101);
    b.Int(5);
    for (int i = 0; i < 5; ++i) b.Int(i).Str(brands[i]);
    b.Int(6);
    for (int i = 0; i < 6; ++i) b.Int(i).Int(models[i].brand).Str(models[i].name).Int(4);
    b.Int(7);
    for (const auto& car : cars) b.Int(car.id).Int(car.model).Str(car.plate).Int(car.year);
    return QByteArray(reinterpret_cast<const char*>(b.data.data()), qsizetype(b.data.size()));
}

// The ids the list shows, top to bottom.
QList<int> ShownIds(const MainDialog& window)
{
    QList<int> ids;
    const QAbstractItemModel* rows = CarList(window)->model();
    for (int row = 0; row < rows->rowCount(); ++row) ids << rows->index(row, CarListModel::IdColumn).data().toInt();
    return ids;
}

const QList<int> kFileOrder{10, 9, 100, -1, 2, 11, 3};

// How the ranks of a sort by wide ranks are spread.
enum class WideRanks { Spread, AlikeHigh, Few, Descending };
}  // namespace

class SortingTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QtScratchFolder> folder_;
    std::unique_ptr<MainDialog> window_;

    MainDialog& Open()
    {
        window_ = ShowMainWindow();
        if (!window_->OpenDatabaseFile(folder_->Write("cars.dat", Inventory()))) qFatal("not opened");
        return *window_;
    }

private slots:
    // The language decides the order of names; the tests' is German.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init()
    {
        folder_ = std::make_unique<QtScratchFolder>();
        theDatabase.Clear();
        QApplication::clipboard()->clear();
    }
    void cleanup() { window_.reset(); }

    void clicksSortUpDownAndBackToTheFile_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<int>>("ascending");
        QTest::addColumn<QList<int>>("descending");
        // Equal values keep the file's order both ways.
        QTest::newRow("ID, as numbers") << int(CarListModel::IdColumn) << QList<int>{-1, 2, 3, 9, 10, 11, 100}
                                        << QList<int>{100, 11, 10, 9, 3, 2, -1};
        QTest::newRow("year, as numbers") << int(CarListModel::YearColumn) << QList<int>{-1, 11, 10, 100, 3, 9, 2}
                                          << QList<int>{9, 2, 10, 100, 3, 11, -1};
        // Audi, Lada, škoda, Škoda, Volvo.
        QTest::newRow("brand") << int(CarListModel::BrandColumn) << QList<int>{100, 11, 2, 9, 10, -1, 3}
                               << QList<int>{10, -1, 3, 9, 2, 11, 100};
        // 240, 740, 80, Fabia, Niva, Octavia.
        QTest::newRow("model, as texts") << int(CarListModel::ModelColumn) << QList<int>{10, 3, -1, 100, 2, 11, 9}
                                         << QList<int>{9, 11, 2, 100, -1, 10, 3};
        // a 3, Á 5, b 4, B 4, ž 1, Z 2, Z 2.
        QTest::newRow("plate") << int(CarListModel::PlateColumn) << QList<int>{100, -1, 11, 2, 9, 10, 3}
                               << QList<int>{10, 3, 9, 2, 11, -1, 100};
    }
    void clicksSortUpDownAndBackToTheFile()
    {
        QFETCH(int, column);
        QFETCH(QList<int>, ascending);
        QFETCH(QList<int>, descending);
        MainDialog& window = Open();
        QHeaderView* header = CarList(window)->horizontalHeader();
        QCOMPARE(header->sortIndicatorSection(), -1);

        ClickHeading(window, column);
        QCOMPARE(ShownIds(window), ascending);
        QCOMPARE(header->sortIndicatorSection(), column);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        ClickHeading(window, column);
        QCOMPARE(ShownIds(window), descending);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);

        // Sorted, the file is saved in its own order, byte for byte.
        QTest::keyClick(CarList(window), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(folder_->Read("cars.dat"), Inventory());
        QVERIFY(!window.IsModified());

        ClickHeading(window, column);
        QCOMPARE(ShownIds(window), kFileOrder);
        QCOMPARE(header->sortIndicatorSection(), -1);
    }

    void findingAndCopyingKeepTheOrderShown()
    {
        MainDialog& window = Open();
        ClickHeading(window, CarListModel::PlateColumn);
        QTest::keyClick(CarList(window), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(FindBarOf(window)->findEdit, "volvo");
        QCOMPARE(ShownIds(window), (QList<int>{-1, 10, 3}));
        QTest::keyClick(FindBarOf(window)->findEdit, Qt::Key_Down);
        QTest::keyClick(CarList(window), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(CarList(window), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("ID\tBrand\tModel\tYear\tPlate no.\n-1\tVolvo\t740\t-1962\t\u00C1 5\n"
                                "10\tVolvo\t240\t1990\tZ 2\n3\tVolvo\t240\t1990\tZ 2\n"));
        // Esc ends finding; the order stays.
        QTest::keyClick(CarList(window), Qt::Key_Escape);
        QCOMPARE(ShownIds(window), (QList<int>{100, -1, 11, 2, 9, 10, 3}));
    }

    // A long list is sorted on another thread while the window goes on;
    // the order is the collator's, ties in the file's order.
    void aLongListIsSortedWhole_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("plate") << int(CarListModel::PlateColumn);
        QTest::newRow("model") << int(CarListModel::ModelColumn);
    }
    void aLongListIsSortedWhole()
    {
        QFETCH(int, column);
        GenerateInventory(theDatabase, 120'000);
        window_ = ShowMainWindow();
        MainDialog& window = *window_;
        ClickHeading(window, column);
        ClickHeading(window, column);
        const QCollator collator;
        const QAbstractItemModel* rows = CarList(window)->model();
        QCOMPARE(rows->rowCount(), 120'000);
        const auto textOf = [&](const Car& car) {
            return QString::fromStdU16String(column == CarListModel::PlateColumn ? Text(car.plate)
                                                                                 : Text(car.model->name));
        };
        int misplaced = 0;
        for (int row = 1; row < rows->rowCount(); ++row) {
            const Car& above = *window.CarOfRow(row - 1);
            const Car& below = *window.CarOfRow(row);
            const int order = collator.compare(textOf(above), textOf(below));
            if (order < 0 || (order == 0 && above.id > below.id)) ++misplaced;
        }
        QCOMPARE(misplaced, 0);
    }

    // Plates are ordered by their code units when the collator agrees on
    // every neighbour, else by the collator's keys: either way the order is
    // the collator's, ties in file order, in languages with contractions
    // (Czech "ch", Danish "aa"), letters out of place (Lithuanian "y"),
    // cases and accents, and the C locale. The code units are radix sorted
    // on their first ten, up to the first unit without a code of its own:
    // plates alike there (a shared stem, small letters, units past ASCII,
    // a unit of 0) are told apart in full, and plates the collator finds
    // equal but their units do not (a soft hyphen, a decomposed accent)
    // keep file order both ways.
    void platesSortAsTheCollatorOrdersThem_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("alphabet");
        QTest::addColumn<QString>("stem");  // in front of every plate
        QTest::addColumn<int>("longest");   // units after the stem, from 1
        const QString capitals = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -");
        QTest::newRow("English") << "en_US" << capitals << QString() << 4;
        QTest::newRow("Czech") << "cs_CZ" << capitals << QString() << 4;
        QTest::newRow("Danish") << "da_DK" << capitals << QString() << 4;
        QTest::newRow("Lithuanian") << "lt_LT" << capitals << QString() << 4;
        QTest::newRow("German, cases and accents")
            << "de_DE" << QStringLiteral("aA\u00E4\u00C40\u0100 -") << QString() << 4;
        QTest::newRow("C") << "C" << capitals + QStringLiteral("a\u00E9") << QString() << 4;
        // More places differ than 64 bits hold: the last are compared.
        QTest::newRow("sixteen places") << "en_US" << capitals << QString() << 16;
        QTest::newRow("alike in the first ten") << "en_US" << QStringLiteral("AB") << QStringLiteral("0123456789") << 3;
        QTest::newRow("small letters after capitals") << "en_US" << QStringLiteral("aAbB0") << QStringLiteral("X") << 5;
        QTest::newRow("past 0xFF") << "en_US" << QStringLiteral("\u0100\u0101A") << QStringLiteral("X") << 3;
        QTest::newRow("a unit of 0") << "en_US" << QStringLiteral("A") + QChar(0) << QString() << 3;
        QTest::newRow("equal to the collator, apart in units")
            << "de_DE" << QStringLiteral("E\u00C9\u0301\u00AD") << QString() << 3;
    }
    void platesSortAsTheCollatorOrdersThem()
    {
        QFETCH(QString, locale);
        QFETCH(QString, alphabet);
        QFETCH(QString, stem);
        QFETCH(int, longest);
        QLocale::setDefault(QLocale(locale));
        // Enough cars for the list to be sorted in parts and merged.
        constexpr int kCars = 70'000;
        GenerateInventory(theDatabase, kCars);
        uint32_t random = 12345;
        for (const auto& car : theDatabase.cars) {
            std::u16string plate = stem.toStdU16String();
            for (int length = 1 + int((random = random * 1103515245 + 12345) >> 16) % longest; length > 0; --length)
                plate += alphabet[qsizetype((random = random * 1103515245 + 12345) >> 16) % alphabet.size()].unicode();
            car->plate = plate;
        }
        std::vector<int32_t> all(kCars);
        for (int32_t i = 0; i < kCars; ++i) all[size_t(i)] = i;
        // The collator's comparisons, not its keys: those are no oracle
        // where Qt makes them apart from the system's comparison (Windows).
        const QCollator collator;
        std::vector<QString> plates;
        for (const auto& car : theDatabase.cars) plates.push_back(QString::fromStdU16String(Text(car->plate)));
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            std::vector<int32_t> expected = all;
            std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) {
                const int compared = collator.compare(plates[size_t(a)], plates[size_t(b)]);
                return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
            });
            QVERIFY(SortCars(theDatabase.cars, all, CarListModel::PlateColumn, order) == expected);
        }
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // Ids, years, brands and models are sorted by rank; the result is that
    // of a stable sort comparing cars two by two, both ways: names the
    // collator finds equal (an ignorable soft hyphen, a decomposed accent)
    // or apart by case and accents alone, contractions, and numbers at both
    // ends of their range or spread over all of it.
    void ranksSortAsComparisonsDo_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("numbers");  // none: any number
        const QList<int> extremes{INT_MIN, -1, 0, 1, INT_MAX, 1990};
        QTest::newRow("German") << "de_DE"
                                << QStringList{u"\u0161koda"_qs, u"\u0160koda"_qs, "Skoda",       "skoda", "Lada",
                                               u"La\u00ADda"_qs, u"\u00C9"_qs,     u"E\u0301"_qs, "E"}
                                << extremes;
        QTest::newRow("Czech") << "cs_CZ" << QStringList{"Ch", "H", "C", "ch", "CH", "I"} << QList<int>{};
        QTest::newRow("Danish") << "da_DK" << QStringList{"Aa", "Z", "A", "\u00C5", "aa"} << QList<int>{1990, 1991};
        QTest::newRow("one name, one number") << "en_US" << QStringList{"Lada"} << QList<int>{7};
    }
    void ranksSortAsComparisonsDo()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, numbers);
        QLocale::setDefault(QLocale(locale));
        // Enough cars for the list to be counted in parts.
        constexpr int kCars = 70'000;
        GenerateInventory(theDatabase, kCars);
        uint32_t random = 54321;
        const auto next = [&random] { return random = random * 1103515245 + 12345; };
        const auto name = [&] { return names[qsizetype(next() >> 16) % names.size()].toStdU16String(); };
        const auto number = [&] {
            return numbers.isEmpty() ? int32_t(next() ^ (next() >> 16))
                                     : numbers[qsizetype(next() >> 16) % numbers.size()];
        };
        for (const auto& brand : theDatabase.brands) brand->name = name();
        for (const auto& model : theDatabase.models) model->name = name();
        for (const auto& car : theDatabase.cars) {
            car->id = number();
            car->year = number();
        }
        // Every brand's and model's name as the collator compares it.
        const QCollator collator;
        std::unordered_map<const NameText*, QString> texts;
        for (const auto& brand : theDatabase.brands)
            texts.emplace(&brand->name, QString::fromStdU16String(Text(brand->name)));
        for (const auto& model : theDatabase.models)
            texts.emplace(&model->name, QString::fromStdU16String(Text(model->name)));
        const auto compareNames = [&](const NameText& a, const NameText& b) {
            return collator.compare(texts.at(&a), texts.at(&b));
        };
        const auto compareNumbers = [](int32_t x, int32_t y) { return x < y ? -1 : x > y ? 1 : 0; };
        const auto compare = [&](int column, const Car& a, const Car& b) {
            switch (column) {
                case CarListModel::IdColumn:
                    return compareNumbers(a.id, b.id);
                case CarListModel::YearColumn:
                    return compareNumbers(a.year, b.year);
                case CarListModel::BrandColumn:
                    return compareNames(a.model->brand->name, b.model->brand->name);
                default:
                    return compareNames(a.model->name, b.model->name);
            }
        };
        std::vector<int32_t> all(kCars);
        for (int32_t i = 0; i < kCars; ++i) all[size_t(i)] = i;
        for (int column :
             {CarListModel::IdColumn, CarListModel::YearColumn, CarListModel::BrandColumn, CarListModel::ModelColumn}) {
            for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                std::vector<int32_t> expected = all;
                std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) {
                    const int compared = compare(column, *theDatabase.cars[size_t(a)], *theDatabase.cars[size_t(b)]);
                    return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
                });
                QVERIFY2(SortCars(theDatabase.cars, all, column, order) == expected,
                         qPrintable(QStringLiteral("column %1, order %2").arg(column).arg(order)));
            }
        }
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // Wide ranks are cut by their highest digits, then each range sorted
    // in the cache or cut again: the result is a stable sort's, ranks
    // spread over all 64 bits, ranks alike in their high digits (every
    // range cut again), few distinct ranks, and lists short and empty.
    void wideRanksSortAsAStableSortDoes_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("kind");
        QTest::newRow("spread") << 200'000 << int(WideRanks::Spread);
        QTest::newRow("alike in their high digits") << 2'500'000 << int(WideRanks::AlikeHigh);
        QTest::newRow("few distinct") << 200'000 << int(WideRanks::Few);
        QTest::newRow("descending") << 100'000 << int(WideRanks::Descending);
        QTest::newRow("short") << 50 << int(WideRanks::Spread);
        QTest::newRow("empty") << 0 << int(WideRanks::Spread);
    }
    void wideRanksSortAsAStableSortDoes()
    {
        QFETCH(int, count);
        QFETCH(int, kind);
        uint64_t random = 88172645463325252u;
        const auto next = [&random] {
            random ^= random << 13;
            random ^= random >> 7;
            return random ^= random << 17;
        };
        std::vector<uint64_t> ranks(static_cast<size_t>(count));
        for (size_t i = 0; i < ranks.size(); ++i) {
            switch (WideRanks(kind)) {
                case WideRanks::Spread:
                    ranks[i] = next();
                    break;
                case WideRanks::AlikeHigh:  // 64 ranges of some 39,000 rows, each to be cut again
                    ranks[i] = (next() % 64) << 40 | (next() & 0xFFFFF);
                    break;
                case WideRanks::Few:
                    ranks[i] = next() % 5 * 0x0101010101010101u;
                    break;
                case WideRanks::Descending:
                    ranks[i] = uint64_t(count) - i / 2;
                    break;
            }
        }
        std::vector<int32_t> rows(ranks.size());
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = int32_t(i);
        std::vector<int32_t> expected = rows;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](int32_t a, int32_t b) { return ranks[size_t(a)] < ranks[size_t(b)]; });
        std::vector<uint64_t> sortedRanks;
        for (int32_t row : expected) sortedRanks.push_back(ranks[size_t(row)]);
        SortByRank(rows, ranks);
        QVERIFY(rows == expected);
        QVERIFY(ranks == sortedRanks);
    }

    // Sorting and finding start a thread per core the process may run on,
    // not per core of the machine (taskset, a container's share).
    void threadsAreAsManyAsTheCoresAllowed()
    {
#if defined(__linux__)
        cpu_set_t allowed;
        QCOMPARE(sched_getaffinity(0, sizeof allowed, &allowed), 0);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed)) {
                CPU_SET(cpu, &one);
                break;
            }
        QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);
        const size_t threads = ThreadsFor(size_t{1} << 30);
        QCOMPARE(sched_setaffinity(0, sizeof allowed, &allowed), 0);
        QCOMPARE(threads, size_t{1});
#else
        QSKIP("the cores a process may use are set on Linux here");
#endif
    }

    void editsAndUndoKeepTheListSorted()
    {
        MainDialog& window = Open();
        ClickHeading(window, CarListModel::IdColumn);
        ClickHeading(window, CarListModel::IdColumn);
        AddCarThroughWindow(window, "Lada", "Niva", "2020", "NEW");
        QCOMPARE(ShownIds(window), (QList<int>{101, 100, 11, 10, 9, 3, 2, -1}));
        // The row of id 9 (the 5th) is deleted, then the plate of id 100 changed.
        DeleteCarThroughWindow(window, 4, DeleteFrom::List);
        ChangeCarThroughWindow(window, 1, "1990", "C 1");
        QCOMPARE(ShownIds(window), (QList<int>{101, 100, 11, 10, 3, 2, -1}));
        ClickHeading(window, CarListModel::IdColumn);
        ClickHeading(window, CarListModel::PlateColumn);
        QCOMPARE(ShownIds(window), (QList<int>{-1, 11, 2, 100, 101, 10, 3}));
        QTest::keyClick(CarList(window), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(CarList(window), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ShownIds(window), (QList<int>{100, -1, 11, 2, 101, 9, 10, 3}));
        QTest::keyClick(CarList(window), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(ShownIds(window), (QList<int>{100, -1, 11, 2, 101, 10, 3}));
    }

    // An undo or a redo puts one car into the sorted list, or takes it out,
    // without sorting again: where a sort would put it, ties (equal plates,
    // years, brands the collator finds equal) in the file's order.
    void undoAndRedoPlaceTheCarWhereSortingWould_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("clicks");  // one: ascending, two: descending
        for (int column = 0; column < CarListModel::ColumnCount; ++column)
            for (int clicks : {1, 2}) QTest::addRow("%d-%s", column, clicks == 1 ? "up" : "down") << column << clicks;
    }
    void undoAndRedoPlaceTheCarWhereSortingWould()
    {
        QFETCH(int, column);
        QFETCH(int, clicks);
        MainDialog& window = Open();
        for (int click = 0; click < clicks; ++click) ClickHeading(window, column);
        const QList<int> sorted = ShownIds(window);
        for (int row = 0; row < sorted.size(); ++row) {
            DeleteCarThroughWindow(window, row, DeleteFrom::List);
            QList<int> without = sorted;
            without.removeAt(row);
            QCOMPARE(ShownIds(window), without);
            QTest::keyClick(CarList(window), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(ShownIds(window), sorted);
            QCOMPARE(CarList(window)->currentIndex().row(), row);
            QTest::keyClick(CarList(window), Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(ShownIds(window), without);
            QTest::keyClick(CarList(window), Qt::Key_Z, Qt::ControlModifier);
        }
    }
};

QTEST_MAIN(SortingTest)
#include "SortingTest.moc"
