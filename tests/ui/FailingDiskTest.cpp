/*
 * Makes loads and saves fail and checks that the inventory in memory and the files on disk stay as
 * they were. Two tests call the load and save functions with a filter that wraps the file in a
 * FaultDevice, and move the fault one step further each time until a run completes. The other two
 * click the window's Save and read the message it shows, once for paths that cannot be written and
 * once on a small mounted filesystem that is nearly full.
 */
#include "data/Database.h"
#include "file/DatabaseFile.h"
#include "tests/support/Devices.h"
#include "tests/support/FileContents.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/TestInventory.h"
#include "tests/support/ThrownArchiveError.h"
#include "ui/MainDialog.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace {
using Fault = FaultDevice::Fault;

// A tmpfs of `bytes` mounted at `path` while it lives, where the system lets
// the test mount one.
class SmallFilesystem {
public:
    // A refused mount does not throw: the caller has to ask mounted() and finds the reason in
    // error(). For 64 * 1024 bytes the option reads "size=65536".
    SmallFilesystem(const QString& path, int bytes) : path_(path.toStdString())
    {
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = mount("ostrivan-test", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
        // errno is read at once, before another call can change it.
        if (!mounted_) error_ = std::strerror(errno);
    }
    ~SmallFilesystem()
    {
        // Only a mount made here is undone; after a refusal the path is still an ordinary folder.
        if (mounted_) umount(path_.c_str());
    }
    bool mounted() const { return mounted_; }
    QString error() const { return QString::fromStdString(error_); }

private:
    std::string path_;
    bool mounted_ = false;
    std::string error_;
};
}  // namespace

class FailingDiskTest : public QObject {
    Q_OBJECT
private:
    // emplace() in init() destroys the previous folder before it makes the next, so each test and
    // data row starts with an empty one.
    std::optional<QtScratchFolder> folder_;

    QString Path(const QString& name) const { return folder_->Path(name); }

    // Saves through the window's own Save and returns the message it showed.
    static QString SaveShowingFailure(MainDialog& window)
    {
        // The box is declared outside the inner block because the answerer writes to it through
        // the pointer and must be gone first. The click returns only after the message was
        // answered, so the text is complete by then.
        SeenMessageBox box;
        {
            ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::Ok, &box)});
            QTest::mouseClick(SaveButton(window), Qt::LeftButton);
        }
        return box.text;
    }

private slots:
    void init()
    {
        folder_.emplace();
        theDatabase.Clear();
    }

    // The open command reads into a fresh inventory and only a complete load
    // replaces theDatabase; here the load meets a failing disk or a file
    // that ends at every read it makes.
    void openFailsCleanlyAtEveryRead()
    {
        Database onDisk;
        AddTestCars(onDisk, 3000, u"Disk");  // the file takes many blocks of the archive
        const QString path = Path("cars.dat");
        SaveDatabaseFile(path, onDisk);
        AddTestCars(theDatabase, 5, u"Memory");
        const QByteArray before = StoredContents(theDatabase);
        // Equal bytes could also come from rebuilt cars; the address shows that the very same
        // object is still there.
        const Car* firstCar = theDatabase.cars[0].get();

        int points = 0;
        for (Fault fault : {Fault::FailRead, Fault::EndRead}) {
            // k says which read the fault strikes. Each round is a new load; once k lies beyond
            // the last read nothing strikes, the load completes and the loop ends. A load of n
            // reads thus takes n + 1 rounds for each fault.
            for (int k = 1;; ++k) {
                // The filter builds the device, but it lives out here: the load uses the returned
                // reference after the filter has ended, and the checks question the device after
                // the load.
                std::optional<FaultDevice> device;
                const DeviceFilter filter = [&](ByteDevice& file) -> ByteDevice& {
                    return device.emplace(file, fault, k);
                };
                // When the load throws, the assignment never takes place, which is why theDatabase
                // can be expected unchanged.
                if (const ThrownArchiveError error =
                        ArchiveErrorThrownBy([&] { theDatabase = LoadDatabaseFile(path, filter); })) {
                    ++points;
                    QVERIFY(device->struck());
                    QCOMPARE(error.cause, std::optional(fault == Fault::FailRead ? ArchiveCause::DeviceError
                                                                                 : ArchiveCause::EndOfFile));
                    // The error must name the place where the data stopped: the number of bytes
                    // the device had handed over before the fault.
                    QCOMPARE(error.offset, std::optional<uint64_t>(device->delivered()));
                    QCOMPARE(StoredContents(theDatabase), before);
                    QCOMPARE(theDatabase.cars[0].get(), firstCar);  // the list's rows still point at live cars
                    continue;
                }
                QVERIFY(!device->struck());
                QCOMPARE(StoredContents(theDatabase), StoredContents(onDisk));
                // The completed load replaced the five cars, so they are built anew for the next
                // fault. They must store to the same bytes as `before`, and firstCar has to be
                // read again because the old car is gone.
                theDatabase.Clear();
                AddTestCars(theDatabase, 5, u"Memory");
                firstCar = theDatabase.cars[0].get();
                break;
            }
        }
        qInfo("load fault points tried: %d", points);
        // Guards against a test that passes because the faults hardly ever struck.
        QVERIFY(points > 20);
    }

    // The save writes a new file beside the old one; at every write that
    // fails the old file stays byte for byte and nothing is left beside it.
    void saveFailsCleanlyAtEveryWrite()
    {
        Database old;
        AddTestCars(old, 50, u"Old");
        const QString path = Path("cars.dat");
        SaveDatabaseFile(path, old);
        const QByteArray before = Contents(path);
        Database larger;
        AddTestCars(larger, 3000, u"New");

        int points = 0;
        for (int k = 1;; ++k) {
            std::optional<FaultDevice> device;
            const DeviceFilter filter = [&](ByteDevice& file) -> ByteDevice& {
                return device.emplace(file, Fault::FailWrite, k);
            };
            // The larger inventory goes over the old file, so a save that wrote in place would
            // show as changed bytes.
            if (const ThrownArchiveError error =
                    ArchiveErrorThrownBy([&] { SaveDatabaseFile(path, larger, filter); })) {
                ++points;
                QCOMPARE(error.cause, std::optional(ArchiveCause::DeviceError));
                QVERIFY(QString::fromStdString(error.message).contains(FaultDevice::kWriteReason));
                QCOMPARE(Contents(path), before);
                QCOMPARE(folder_->Files(), QStringList{"cars.dat"});
                continue;
            }
            // This save got through and replaced the file, so `before` no longer holds and the
            // loop must stop here.
            QVERIFY(!device->struck());
            QCOMPARE(Contents(path), StoredContents(larger));
            break;
        }
        qInfo("store fault points tried: %d", points);
        QVERIFY(points > 20);
    }

    void saveWhereNoFileCanBeShowsTheSystemsReason_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder gone") << "gone/cars.dat"
                                     << "No such file or directory";
        QTest::newRow("parent is a file") << "plain/cars.dat"
                                          << "Not a directory";
    }

    void saveWhereNoFileCanBeShowsTheSystemsReason()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // The window saved there once; then the folder went away or became a file.
        QVERIFY(QDir().mkdir(Path("gone")));
        QVERIFY(QDir().mkdir(Path("plain")));
        MainDialog window;
        AddTestCar(theDatabase, u"Saab", u"900", 1985, u"S 900");
        window.RefreshCarList();
        SetCurrentFile(window, Path(name));
        // This save has to succeed, so both folders must still be standing; they are removed only
        // afterwards.
        SaveDatabaseFile(CurrentPath(window), theDatabase);
        QVERIFY(QDir(Path("gone")).removeRecursively());
        QVERIFY(QDir(Path("plain")).removeRecursively());
        // WriteContents() returns an empty text on success. The plain file now stands where a
        // folder was, so a path through it fails with "Not a directory". Both rows do all of this,
        // and so both expect "plain" as the only file left.
        QCOMPARE(WriteContents(Path("plain"), {}), QString());
        const QByteArray before = StoredContents(theDatabase);

        const QString text = SaveShowingFailure(window);
        QVERIFY2(text.startsWith("Failed to save database\n\n"), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QCOMPARE(StoredContents(theDatabase), before);
        QCOMPARE(CurrentPath(window), Path(name));
        QCOMPARE(folder_->Files(), QStringList{"plain"});
    }

    void saveOntoANearlyFullFilesystemKeepsTheOldFile()
    {
        const QString mountPoint = Path("small");
        QVERIFY(QDir().mkdir(mountPoint));
        // Declared before the window and so destroyed after it: unmounting is refused while
        // something in the filesystem is still in use.
        const SmallFilesystem small(mountPoint, 64 * 1024);
        // Mounting usually needs root, so a refusal skips the test instead of failing it.
        if (!small.mounted())
            QSKIP(
                qPrintable("cannot mount a small tmpfs here (" + small.error() + "); run as root to try a full disk"));

        MainDialog window;
        AddTestCars(theDatabase, 20, u"Old");
        SetCurrentFile(window, mountPoint + "/cars.dat");
        SaveDatabaseFile(CurrentPath(window), theDatabase);
        const QByteArray before = Contents(CurrentPath(window));
        // Most of the disk goes to another file; the old one fits, the new one will not.
        QCOMPARE(WriteContents(mountPoint + "/filler", QByteArray(40 * 1024, 'x')), QString());

        // Of the 65536 bytes the filler takes 40960, which leaves at most 24576 for the old file
        // and the new one together.
        AddTestCars(theDatabase, 2000, u"Many");
        window.RefreshCarList();
        const QByteArray inMemory = StoredContents(theDatabase);
        const QString text = SaveShowingFailure(window);
        QVERIFY2(text.startsWith("Failed to save database\n\n"), qPrintable(text));
        QVERIFY2(text.contains("No space left on device"), qPrintable(text));
        QCOMPARE(Contents(CurrentPath(window)), before);
        // Hidden files are listed too, so a leftover whose name starts with a dot would be
        // noticed.
        QCOMPARE(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden), (QStringList{"cars.dat", "filler"}));
        QCOMPARE(StoredContents(theDatabase), inMemory);
    }
};

QTEST_MAIN(FailingDiskTest)
#include "FailingDiskTest.moc"
