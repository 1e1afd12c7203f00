#include "data/Database.h"
#include "file/DatabaseFile.h"
#include "file/InventoryLock.h"
#include "tests/support/FileContents.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/TestInventory.h"
#include "ui/MainDialog.h"

#include <QFile>
#include <QLockFile>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <memory>
#include <thread>

namespace {
// An inventory of one car, as another program would write it.
void WriteOtherInventory(const QString& path)
{
    Database other;
    AddTestCar(other, u"Other", u"Program", 2020, u"O 1");
    SaveDatabaseFile(path, other);
}

const QString kChangedText = QStringLiteral(
    "\u201ccars.dat\u201d has been changed by another program since it was opened or saved. Do you want to "
    "overwrite it?");
}  // namespace

// Save notices a file that another program changed or replaced since the
// window opened or saved it, and asks before overwriting it.
class ChangedFilesTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QtScratchFolder> folder_;

    // The window with cars.dat opened: two cars of its own.
    void OpenTwoCarFile(MainDialog& window)
    {
        Database db;
        AddTestCar(db, u"Volvo", u"240", 1988, u"V 240");
        AddTestCar(db, u"Tatra", u"603", 1962, u"T 603");
        SaveDatabaseFile(folder_->Path("cars.dat"), db);
        QVERIFY(window.OpenDatabaseFile(folder_->Path("cars.dat")));
    }

    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

private slots:
    void init()
    {
        folder_ = std::make_unique<QtScratchFolder>();
        theDatabase.Clear();
    }

    void saveAsksBeforeOverwritingAChangedFile_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("written in place") << false;
        QTest::newRow("replaced by another file") << true;
    }

    // No leaves the other program's file and the window's inventory alone;
    // Yes writes the inventory; after that save nothing is asked any more.
    void saveAsksBeforeOverwritingAChangedFile()
    {
        QFETCH(bool, replaced);
        MainDialog window;
        OpenTwoCarFile(window);
        const QString path = folder_->Path("cars.dat");
        if (replaced) {
            WriteOtherInventory(folder_->Path("other.dat"));
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(folder_->Path("other.dat"), path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.seek(file.size());
            file.write(QByteArray(4, '\0'));
        }
        const QByteArray theirs = Contents(path);

        SeenMessageBox seen;
        {
            ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::No, &seen)});
            Click(SaveButton(window));
        }
        QCOMPARE(seen.caption, QStringLiteral("File changed"));
        QCOMPARE(seen.text, kChangedText);
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(Contents(path), theirs);
        QCOMPARE(theDatabase.cars.size(), size_t(2));
        QCOMPARE(CurrentPath(window), path);

        {
            ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::Yes)});
            Click(SaveButton(window));
        }
        QCOMPARE(LoadDatabaseFile(path).cars.size(), size_t(2));

        ModalAnswerer none;
        Click(SaveButton(window));
    }

    // An import that holds the inventory's lock when Save starts and changes
    // the file before it lets go: Save waits for the lock, then notices the
    // change and asks, instead of writing over the import's rows.
    void saveAsksAboutAChangeMadeWhileItWaitedForTheLock()
    {
        MainDialog window;
        OpenTwoCarFile(window);
        const QString path = folder_->Path("cars.dat");
        Database other;
        AddTestCar(other, u"Other", u"Program", 2020, u"O 1");
        const QByteArray theirs = StoredContents(other);
        QLockFile importLock(InventoryLock::LockFilePath(path));
        QVERIFY(importLock.tryLock());
        QString importFailure;
        std::thread import([&] {
            // The pause lets Save reach the lock first; it passes either way.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            importFailure = WriteContents(path, theirs);
            importLock.unlock();
        });

        SeenMessageBox seen;
        {
            ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::No, &seen)});
            Click(SaveButton(window));
        }
        import.join();
        QCOMPARE(importFailure, QString());
        QCOMPARE(seen.caption, QStringLiteral("File changed"));
        QCOMPARE(seen.text, kChangedText);
        QCOMPARE(Contents(path), theirs);
    }

    // Nothing to ask: the file is as the window left it, it is gone, or the
    // user has just chosen to overwrite it in Save As.
    void saveAsksNothingWhenNoOneElseChangedTheFile()
    {
        MainDialog window;
        OpenTwoCarFile(window);
        AddTestCar(theDatabase, u"Saab", u"900", 1985, u"S 900");
        {
            ModalAnswerer none;
            Click(SaveButton(window));
            QCOMPARE(LoadDatabaseFile(folder_->Path("cars.dat")).cars.size(), size_t(3));

            QVERIFY(QFile::remove(folder_->Path("cars.dat")));
            Click(SaveButton(window));
            QCOMPARE(LoadDatabaseFile(folder_->Path("cars.dat")).cars.size(), size_t(3));
        }

        WriteOtherInventory(folder_->Path("cars.dat"));
        SeenMessageBox seen;
        ModalAnswerer answers(
            {ModalAnswerer::ChooseFile(folder_->Path("cars.dat")), ModalAnswerer::Press(QMessageBox::Yes, &seen)});
        Click(SaveAsButton(window));
        QCOMPARE(seen.caption, QStringLiteral("File already exists"));
        QCOMPARE(LoadDatabaseFile(folder_->Path("cars.dat")).cars.size(), size_t(3));
    }
};

QTEST_MAIN(ChangedFilesTest)
#include "ChangedFilesTest.moc"
