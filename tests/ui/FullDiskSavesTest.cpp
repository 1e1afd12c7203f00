/*
 * Makes saves fail by limiting the size of files to less than the inventory needs, then compares
 * the message, the file's bytes, the folder's listing and the window's state with what they should
 * be. The limit lives in an inner block together with the answers to the dialogs, so it has ended
 * before the files are read back or a save is tried again.
 */
#include "data/Database.h"
#include "exchange/JsonExport.h"
#include "file/DatabaseFile.h"
#include "tests/support/ExportedBytes.h"
#include "tests/support/FileContents.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/TestInventory.h"
#include "ui/MainDialog.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

#include <optional>

// A save that fails on a full disk (a file size limit, as POSIX sets it)
// leaves the old file as it was and nothing beside it, and says why.
class FullDiskSavesTest : public QObject {
    Q_OBJECT
private:
    std::optional<QtScratchFolder> folder_;  // a fresh one for each test

    QString Path(const QString& name) const { return folder_->Path(name); }

    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

private slots:
    void init()
    {
        // Destroys the folder of the previous test and makes a new one, so that the listings
        // checked below hold nothing from earlier tests.
        folder_.emplace();
        theDatabase.Clear();
    }

    void failedSaveLeavesTheOldFileIntact()
    {
        const QString path = Path("cars.dat");
        Database two;
        AddTestCars(two, 2, u"Volvo");
        SaveDatabaseFile(path, two);
        const QByteArray before = Contents(path);
        MainDialog window;
        SetCurrentFile(window, path);
        FillInventory(window, 500);  // far beyond the limit below

        SeenMessageBox box;
        {
            // The old file would fit with 100 bytes to spare, but 500 cars do not, so the write
            // fails part of the way.
            const FileSizeLimit limit(before.size() + 100);
            ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::Ok, &box)});
            Click(SaveButton(window));
        }
        QCOMPARE(box.caption, QStringLiteral("Error"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY2(box.text.startsWith("Failed to save database\n\n"), qPrintable(box.text));
        QVERIFY2(box.text.contains("File too large"), qPrintable(box.text));  // the system's reason
        QCOMPARE(Contents(path), before);
        QCOMPARE(folder_->Files(), QStringList{"cars.dat"});  // no leftovers
        // The failed save must not touch the inventory in memory either, or the user would have
        // nothing left to save again.
        QCOMPARE(theDatabase.cars.size(), size_t(500));
        QCOMPARE(CurrentPath(window), path);
    }

    void failedSaveAsStillNamesTheNewFileAndSaveRetriesIt()
    {
        MainDialog window;
        FillInventory(window, 500);
        SeenMessageBox box;
        {
            const FileSizeLimit limit(1000);
            ModalAnswerer answers(
                {ModalAnswerer::ChooseFile(Path("big.dat")), ModalAnswerer::Press(QMessageBox::Ok, &box)});
            Click(SaveAsButton(window));
        }
        QVERIFY2(box.text.startsWith("Failed to save database\n\n"), qPrintable(box.text));
        // The window keeps the chosen name although no such file exists yet; the plain Save
        // further down relies on it.
        QCOMPARE(CurrentPath(window), Path("big.dat"));
        QCOMPARE(window.windowTitle(), QStringLiteral("big.dat - Ostrivan"));
        QVERIFY(!QFile::exists(Path("big.dat")));

        // No answers are prepared, since the retry has its name already and should bring up no
        // dialog.
        ModalAnswerer none;
        Click(SaveButton(window));
        QCOMPARE(LoadDatabaseFile(Path("big.dat")).cars.size(), size_t(500));
    }

    // A JSON file is saved back as safely as an inventory data file.
    void failedJsonSaveLeavesTheFileAsItWas()
    {
        Database two;
        AddTestCars(two, 2, u"Volvo");
        const QByteArray before = ExportedBytes(two, WriteJson);
        const QString path = folder_->Write("cars.json", before);
        MainDialog window;
        // Opened through the window rather than just named, so that the later Save goes back to
        // the file in the format it was read in.
        QVERIFY(window.OpenDatabaseFile(path));
        FillInventory(window, 500);

        SeenMessageBox error;
        {
            const FileSizeLimit limit(before.size() + 100);
            ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::Ok, &error)});
            Click(SaveButton(window));
        }
        // The whole text is compared here: the file's name without its folder, then the reason the
        // system gives.
        QCOMPARE(error.text, QStringLiteral("Failed to save database\n\ncars.json: cannot write: File too large"));
        QCOMPARE(Contents(path), before);
        QCOMPARE(folder_->Files(), QStringList{"cars.json"});
    }
};

QTEST_MAIN(FullDiskSavesTest)
#include "FullDiskSavesTest.moc"
