/*
 * Clicks New, Open, Save and Save As in the main window, answers the dialogs they raise, and then
 * compares the files, the current path, the caption, the list and theDatabase. The answers are
 * queued in a ModalAnswerer before the click, in the order the dialogs must appear, because a
 * modal dialog keeps the click from returning. Sample files come from the program's own save into
 * a scratch folder, which init() renews along with the global theDatabase. Cancelled and failed
 * commands must leave everything as it was.
 */
#include "data/Database.h"
#include "file/DatabaseFile.h"
#include "file/SystemPaths.h"
#include "tests/support/FileContents.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/TestInventory.h"
#include "ui/MainDialog.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include <optional>

namespace {
using Step = ModalAnswerer::Step;

// Comparing two such lists compares the car objects themselves: an inventory rebuilt from equal
// data would differ. The pointers own nothing and dangle once the cars are gone, so they serve for
// comparison only.
std::vector<Car*> CarsOf(const Database& db)
{
    std::vector<Car*> cars;
    for (const auto& car : db.cars) cars.push_back(car.get());
    return cars;
}
}  // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT
private:
    std::optional<QtScratchFolder> folder_;  // a fresh one for each test

    QString Path(const QString& name) const { return folder_->Path(name); }

    // A file of two cars, written by the program's own save.
    QString MakeTwoCarFile(const QString& name)
    {
        // A local inventory is used, so making a file leaves theDatabase alone. The order matters
        // to callers: the Tatra comes second and is expected in row 1.
        Database db;
        AddTestCar(db, u"Volvo", u"240", 1988, u"V 240");
        AddTestCar(db, u"Tatra", u"603", 1962, u"T 603");
        SaveDatabaseFile(Path(name), db);
        return Path(name);
    }

    // Returns only when the command has finished, its modal dialogs included, so the answers must
    // be queued before this call.
    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

private slots:
    void init()
    {
        folder_.emplace();
        theDatabase.Clear();
    }

    void openShowsTheFileAndNamesIt()
    {
        const QString path = MakeTwoCarFile("cars.dat");
        MainDialog window;
        // Three cars to begin with, so the two of the file can only appear if the old ones were
        // replaced.
        FillInventory(window, 3);
        // Watches the model while the list goes from three rows to two and reports inconsistent
        // signals or indexes as test failures.
        QAbstractItemModelTester tester(CarList(window)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        SeenFileDialog seen;
        ModalAnswerer answers({ModalAnswerer::ChooseFile(path, &seen)});
        Click(OpenButton(window));

        QVERIFY(!seen.saving);
        QCOMPARE(seen.nameFilters, (QStringList{"Inventory data files (*.dat)", "JSON inventory (*.json)",
                                                "SQLite inventory (*.sqlite *.sqlite3 *.db)", "CSV table (*.csv)"}));
        QCOMPARE(CurrentPath(window), path);
        QCOMPARE(window.windowTitle(), QStringLiteral("cars.dat - Ostrivan"));
        QCOMPARE(CarList(window)->model()->rowCount(), 2);
        // Row 1, column 4 is the plate of the second car in the file.
        QCOMPARE(CarList(window)->model()->index(1, 4).data().toString(), QStringLiteral("T 603"));
        // The row must lead to the car now in theDatabase, not to one of the inventory that was
        // replaced.
        QCOMPARE(window.CarOfRow(1), theDatabase.cars[1].get());
    }

    void cancelledDialogsChangeNothing()
    {
        const QString path = MakeTwoCarFile("cars.dat");
        const QByteArray before = Contents(path);
        MainDialog window;
        FillInventory(window, 2);
        SetCurrentFile(window, path);
        const auto cars = CarsOf(theDatabase);
        // Each button gets its own answerer with a single cancel, so neither can use up the
        // other's answer.
        for (QPushButton* button : {OpenButton(window), SaveAsButton(window)}) {
            ModalAnswerer answers({ModalAnswerer::CancelFileDialog()});
            Click(button);
        }
        QCOMPARE(CarsOf(theDatabase), cars);
        QCOMPARE(CurrentPath(window), path);
        QCOMPARE(window.windowTitle(), QStringLiteral("cars.dat - Ostrivan"));
        QCOMPARE(Contents(path), before);
    }

    // Failed opens, each with the message it must show; all leave the
    // inventory, the path, the caption, the list and its selection alone.
    void failedOpenLeavesEverythingAsItWas_data()
    {
        // The damage is either "gone" or "cut:" followed by how much of the file to keep: a number
        // of bytes, "half", or "last" for all but the last byte.
        QTest::addColumn<QString>("damage");
        QTest::newRow("file gone after it was chosen") << "gone";
        QTest::newRow("cut inside the counters") << "cut:5";
        QTest::newRow("cut inside a record") << "cut:half";
        QTest::newRow("last byte missing") << "cut:last";
    }
    void failedOpenLeavesEverythingAsItWas()
    {
        QFETCH(QString, damage);
        const QString good = MakeTwoCarFile("good.dat");
        const QString path = MakeTwoCarFile("damaged.dat");
        const QByteArray bytes = Contents(path);
        if (damage.startsWith("cut:")) {
            // mid(4) skips "cut:", so "cut:5" keeps 5 bytes. A word other than "half" and "last"
            // goes to toInt(), which gives 0 for what is no number.
            const QString where = damage.mid(4);
            const qsizetype keep = where == "half"   ? bytes.size() / 2
                                   : where == "last" ? bytes.size() - 1
                                                     : where.toInt();
            QCOMPARE(WriteContents(path, bytes.left(keep)), QString());
        }

        MainDialog window;
        FillInventory(window, 3);
        SetCurrentFile(window, good);
        CarList(window)->selectRow(2);
        const auto cars = CarsOf(theDatabase);
        // The counter is compared as well, because a load that got halfway could leave the cars
        // alone and still change the id the next car gets.
        const int nextCarId = theDatabase.nextCarId;

        SeenMessageBox box;
        Step choose = ModalAnswerer::ChooseFile(path);
        // The file has to exist while it is chosen and be gone when it is read, so the removal is
        // attached to the end of the choosing step. `choose` is captured by value: the new step
        // calls the old one, whereas a reference would make it call itself without end.
        if (damage == "gone")
            choose = [choose, path](QWidget* modal) {
                choose(modal);
                QFile::remove(path);
            };
        ModalAnswerer answers({choose, ModalAnswerer::Press(QMessageBox::Ok, &box)});
        Click(OpenButton(window));

        QCOMPARE(box.caption, QStringLiteral("Error"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY2(box.text.startsWith("Failed to load database\n\n"), qPrintable(box.text));
        // The headline and its empty line take 25 characters, so more than 30 means that a reason
        // follows.
        QVERIFY2(box.text.size() > 30, qPrintable(box.text));  // and says why
        QCOMPARE(CarsOf(theDatabase), cars);
        QCOMPARE(theDatabase.nextCarId, nextCarId);
        QCOMPARE(CurrentPath(window), good);
        QCOMPARE(window.windowTitle(), QStringLiteral("good.dat - Ostrivan"));
        QCOMPARE(CarList(window)->model()->rowCount(), 3);
        QCOMPARE(CarList(window)->selectionModel()->selectedRows().size(), 1);
        // Row 2 was selected before the click; a list that was reset would have lost the
        // selection.
        QCOMPARE(CarList(window)->selectionModel()->selectedRows().first().row(), 2);
    }

    void saveWritesTheOpenedFileBackWithoutADialog()
    {
        const QString path = MakeTwoCarFile("cars.dat");
        MainDialog window;
        ModalAnswerer open({ModalAnswerer::ChooseFile(path)});
        Click(OpenButton(window));
        QCOMPARE(CurrentPath(window), path);
        // The car goes straight into theDatabase and the list is not refreshed, so finding it in
        // the file shows that Save writes the inventory itself.
        AddTestCar(theDatabase, u"Dacia", u"1300", 1975, u"D 1300");

        // No steps: saving to a known file must raise no dialog.
        ModalAnswerer none;
        Click(SaveButton(window));
        QCOMPARE(CurrentPath(window), path);
        QCOMPARE(window.windowTitle(), QStringLiteral("cars.dat - Ostrivan"));
        // Read into an inventory of its own, so the check looks at the file and not at what is
        // still in memory.
        const Database reread = LoadDatabaseFile(path);
        QCOMPARE(reread.cars.size(), size_t(3));
        QVERIFY(reread.cars.back()->plate == u"D 1300");
    }

    void saveWithoutAFileAsksForANameLikeSaveAs()
    {
        MainDialog window;
        FillInventory(window, 2);
        SeenFileDialog seen;
        // Only the file dialog: a new name asks nothing more.
        ModalAnswerer answers({ModalAnswerer::ChooseFile(Path("inventory"), &seen)});
        Click(SaveButton(window));

        QVERIFY(seen.saving);
        QCOMPARE(seen.initialName, QStringLiteral("Untitled"));
        QCOMPARE(seen.defaultSuffix, QStringLiteral("dat"));
        // Unlike the filters of Open, these have no CSV entry: a table can be opened but is not
        // offered for saving.
        QCOMPARE(seen.nameFilters, (QStringList{"Inventory data files (*.dat)", "JSON inventory (*.json)",
                                                "SQLite inventory (*.sqlite *.sqlite3 *.db)"}));
        // The name was chosen without a suffix, and the default one completes it: "inventory"
        // becomes "inventory.dat".
        QCOMPARE(CurrentPath(window), Path("inventory.dat"));
        QCOMPARE(window.windowTitle(), QStringLiteral("inventory.dat - Ostrivan"));
        QCOMPARE(LoadDatabaseFile(Path("inventory.dat")).cars.size(), size_t(2));
    }

    // Both dialogs start in the current file's folder, Save As with its
    // name; without a file, in the user's documents (home while there is
    // no such folder).
    void dialogsStartWhereTheFileIs_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::addColumn<bool>("named");
        QTest::newRow("Open, a file") << false << true;
        QTest::newRow("Open, Untitled") << false << false;
        QTest::newRow("Save As, a file") << true << true;
        QTest::newRow("Save As, Untitled") << true << false;
    }
    void dialogsStartWhereTheFileIs()
    {
        QFETCH(bool, saving);
        QFETCH(bool, named);
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));  // the tests drive Qt's dialog
        MainDialog window;
        if (named) SetCurrentFile(window, MakeTwoCarFile("cars.dat"));
        SeenFileDialog seen;
        ModalAnswerer answers({ModalAnswerer::CancelFileDialog(&seen)});
        Click(saving ? SaveAsButton(window) : OpenButton(window));
        // Without this check a dialog that never opened would leave `seen` unfilled, and the
        // comparisons below would say nothing about it.
        QVERIFY(answers.AllAnswered());
        QCOMPARE(seen.saving, saving);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // writableLocation() may name a folder that does not exist, hence the check before it is
        // expected.
        const QString untitledFolder = QDir(documents).exists() ? documents : QDir::homePath();
        QCOMPARE(seen.folder, QDir(named ? QFileInfo(Path("cars.dat")).absolutePath() : untitledFolder).absolutePath());
        // Only Save As proposes a name, so for Open there is none to compare.
        if (saving) QCOMPARE(seen.initialName, named ? QStringLiteral("cars.dat") : QStringLiteral("Untitled"));
    }

    void saveAsOntoAnExistingFileAsksFirst_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("Yes overwrites") << true;
        QTest::newRow("No leaves it") << false;
    }
    void saveAsOntoAnExistingFileAsksFirst()
    {
        QFETCH(bool, overwrite);
        const QString existing = MakeTwoCarFile("existing.dat");
        const QByteArray before = Contents(existing);
        MainDialog window;
        // Five cars against the two in the file, so the count tells which inventory the file holds
        // afterwards.
        FillInventory(window, 5);
        SetCurrentFile(window, Path("mine.dat"));

        SeenMessageBox box;
        // The order is part of the test: the question comes after the file was chosen, for only
        // then is it known that the name is taken.
        ModalAnswerer answers({ModalAnswerer::ChooseFile(existing),
                               ModalAnswerer::Press(overwrite ? QMessageBox::Yes : QMessageBox::No, &box)});
        Click(SaveAsButton(window));

        QCOMPARE(box.caption, QStringLiteral("File already exists"));
        QCOMPARE(box.text, QStringLiteral("File already exists. Do you want to overwrite it?"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        if (overwrite) {
            QCOMPARE(CurrentPath(window), existing);
            QCOMPARE(window.windowTitle(), QStringLiteral("existing.dat - Ostrivan"));
            QCOMPARE(LoadDatabaseFile(existing).cars.size(), size_t(5));
        } else {
            QCOMPARE(CurrentPath(window), Path("mine.dat"));
            QCOMPARE(window.windowTitle(), QStringLiteral("mine.dat - Ostrivan"));
            QCOMPARE(Contents(existing), before);
            // mine.dat is only the current name and was never written. Were it there now, No would
            // have led to a save under the old name.
            QVERIFY(!QFile::exists(Path("mine.dat")));
        }
    }

    // A name that is no UTF-8 is proposed as it is and looked for by its
    // bytes: Save As asks before it overwrites that file, and writes no other.
    // Save As offers the current name as the system holds it: on POSIX
    // bytes that are no UTF-8, on Windows (UTF-16 names) a letter beyond
    // the BMP, whose surrogate pair must not be cut.
    void saveAsFindsANameOfTheSystemsOwn()
    {
#ifdef Q_OS_WIN
        const QString name = QStringLiteral("\U0001F697.dat");
#else
        const QString name = FromSystemPath("caf\xE9.dat");
#endif
        const QString existing = MakeTwoCarFile(name);
        MainDialog window;
        FillInventory(window, 5);
        SetCurrentFile(window, existing);

        SeenFileDialog dialog;
        SeenMessageBox box;
        // Choosing the existing file must bring up the question. If the name were altered on the
        // way, the file would not be found, no question would come, and a second file would be
        // written.
        ModalAnswerer answers(
            {ModalAnswerer::ChooseFile(existing, &dialog), ModalAnswerer::Press(QMessageBox::No, &box)});
        Click(SaveAsButton(window));

        QCOMPARE(dialog.initialName, name);
        QCOMPARE(box.caption, QStringLiteral("File already exists"));
        // Still the two cars it was made with and not the window's five, so No left the file
        // alone.
        QCOMPARE(LoadDatabaseFile(existing).cars.size(), size_t(2));
#ifndef Q_OS_WIN
        QVERIFY(!QFile::exists(Path("caf\\xe9.dat")));  // the name as messages show it
#endif
    }

    void saveIntoAMissingFolderSaysWhy()
    {
        MainDialog window;
        FillInventory(window, 1);
        // Save has a name to write to and so opens no file dialog; the error box is the only one
        // to answer. The folder was never made.
        SetCurrentFile(window, Path("no such folder/cars.dat"));
        SeenMessageBox box;
        ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::Ok, &box)});
        Click(SaveButton(window));
        QVERIFY2(box.text.startsWith("Failed to save database\n\n"), qPrintable(box.text));
        QVERIFY2(box.text.size() > 30, qPrintable(box.text));
        QCOMPARE(theDatabase.cars.size(), size_t(1));
    }

    void newDropsTheInventoryWithoutAsking()
    {
        MainDialog window;
        FillInventory(window, 3);
        SetCurrentFile(window, Path("cars.dat"));
        // Checks the model's signals while all of its rows are removed.
        QAbstractItemModelTester tester(CarList(window)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // No steps: New must raise no dialog here.
        ModalAnswerer none;
        Click(NewButton(window));
        QVERIFY(CurrentPath(window).isEmpty());
        QCOMPARE(window.windowTitle(), QStringLiteral("Untitled - Ostrivan"));
        QCOMPARE(CarList(window)->model()->rowCount(), 0);
        QVERIFY(theDatabase.cars.empty() && theDatabase.models.empty() && theDatabase.brands.empty());
        // Empty lists alone would not show that the id counters started over. The first car, brand
        // and model added after New must each get id 0 again.
        QCOMPARE(AddTestCar(theDatabase, u"Volvo", u"240", 1990, u"N")->id, 0);
        QCOMPARE(theDatabase.brands.front()->id, 0);
        QCOMPARE(theDatabase.models.front()->id, 0);
    }
};

QTEST_MAIN(FileCommandsTest)
#include "FileCommandsTest.moc"
