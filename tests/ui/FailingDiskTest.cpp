#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "Archive.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "Devices.h"
#include "MainDialog.h"
#include "MemoryDevice.h"
#include "ModalAnswerer.h"
#include "TestInventory.h"

namespace {
using Fault = FaultDevice::Fault;

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The inventory as its file would hold it: compares counters and records.
QByteArray Stored(Database& db)
{
    MemoryDevice memory;
    Archive archive(memory, Archive::Direction::Store);
    db.Serialize(archive);
    archive.Close();
    return QByteArray(reinterpret_cast<const char*>(memory.bytes().data()), qsizetype(memory.bytes().size()));
}

// Enough cars that the file takes many blocks of the archive.
void FillWithCars(Database& db, int count, const char16_t* brand)
{
    for (int i = 0; i < count; ++i)
        AddTestCar(db, brand, u"Model " + std::u16string(1, char16_t(u'A' + i % 7)), 1960 + i % 60,
                   QString("%1-%2").arg(i).arg(i * 7919 % 1000).toStdU16String());
}

// A tmpfs of `bytes` mounted at `path` while it lives, where the system lets
// the test mount one.
class SmallFilesystem {
public:
    SmallFilesystem(const QString& path, int bytes) : path_(path.toStdString())
    {
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = mount("ostrivan-test", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!mounted_) error_ = std::strerror(errno);
    }
    ~SmallFilesystem()
    {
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
    std::optional<QTemporaryDir> folder_;

    QString Path(const QString& name) const { return folder_->filePath(name); }
    QStringList FilesInFolder() const { return QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden); }

    // Saves through the window's own Save and returns the message it showed.
    static QString SaveShowingFailure(MainDialog& window)
    {
        SeenMessageBox box;
        ModalAnswerer answers({ModalAnswerer::Press(QMessageBox::Ok, &box)});
        QTest::mouseClick(window.saveButton, Qt::LeftButton);
        if (answers.unanswered() != 0) return QString();
        return box.text;
    }

private slots:
    void init()
    {
        folder_.emplace();
        QVERIFY(folder_->isValid());
        theDatabase.Clear();
    }

    // The open command reads into a fresh inventory and only a complete load
    // replaces theDatabase; here the load meets a failing disk or a file
    // that ends at every read it makes.
    void openFailsCleanlyAtEveryRead()
    {
        Database onDisk;
        FillWithCars(onDisk, 3000, u"Disk");
        const QString path = Path("cars.dat");
        SaveDatabaseFile(path, onDisk);
        FillWithCars(theDatabase, 5, u"Memory");
        const QByteArray before = Stored(theDatabase);
        const Car* firstCar = theDatabase.cars[0].get();

        int points = 0;
        for (Fault fault : {Fault::FailRead, Fault::EndRead}) {
            for (int k = 1;; ++k) {
                std::optional<FaultDevice> device;
                const DeviceFilter filter = [&](ByteDevice& file) -> ByteDevice& {
                    return device.emplace(file, fault, k);
                };
                try {
                    theDatabase = LoadDatabaseFile(path, filter);
                } catch (const ArchiveError& error) {
                    ++points;
                    QVERIFY(device->struck());
                    QCOMPARE(error.cause(),
                             fault == Fault::FailRead ? ArchiveCause::DeviceError : ArchiveCause::EndOfFile);
                    QCOMPARE(error.offset(), std::optional<uint64_t>(device->delivered()));
                    QCOMPARE(Stored(theDatabase), before);
                    QCOMPARE(theDatabase.cars[0].get(), firstCar);  // the list's rows still point at live cars
                    continue;
                }
                QVERIFY(!device->struck());
                QCOMPARE(Stored(theDatabase), Stored(onDisk));
                theDatabase.Clear();
                FillWithCars(theDatabase, 5, u"Memory");
                firstCar = theDatabase.cars[0].get();
                break;
            }
        }
        qInfo("load fault points tried: %d", points);
        QVERIFY(points > 20);
    }

    // The save writes a new file beside the old one; at every write that
    // fails the old file stays byte for byte and nothing is left beside it.
    void saveFailsCleanlyAtEveryWrite()
    {
        Database old;
        FillWithCars(old, 50, u"Old");
        const QString path = Path("cars.dat");
        SaveDatabaseFile(path, old);
        const QByteArray before = Contents(path);
        Database larger;
        FillWithCars(larger, 3000, u"New");

        int points = 0;
        for (int k = 1;; ++k) {
            std::optional<FaultDevice> device;
            const DeviceFilter filter = [&](ByteDevice& file) -> ByteDevice& {
                return device.emplace(file, Fault::FailWrite, k);
            };
            try {
                SaveDatabaseFile(path, larger, filter);
            } catch (const ArchiveError& error) {
                ++points;
                QCOMPARE(error.cause(), ArchiveCause::DeviceError);
                QVERIFY(QString(error.what()).contains(FaultDevice::kWriteReason));
                QCOMPARE(Contents(path), before);
                QCOMPARE(FilesInFolder(), QStringList{"cars.dat"});
                continue;
            }
            QVERIFY(!device->struck());
            QCOMPARE(Contents(path), Stored(larger));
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
        QVERIFY(QDir(folder_->path()).mkdir("gone"));
        QVERIFY(QDir(folder_->path()).mkdir("plain"));
        MainDialog window;
        AddTestCar(theDatabase, u"Saab", u"900", 1985, u"S 900");
        window.RefreshCarList();
        window.currentPath = Path(name);
        SaveDatabaseFile(window.currentPath, theDatabase);
        QVERIFY(QDir(Path("gone")).removeRecursively());
        QVERIFY(QDir(Path("plain")).removeRecursively());
        QFile plain(Path("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QByteArray before = Stored(theDatabase);

        const QString text = SaveShowingFailure(window);
        QVERIFY2(text.startsWith("Failed to save database\n\n"), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QCOMPARE(Stored(theDatabase), before);
        QCOMPARE(window.currentPath, Path(name));
        QCOMPARE(FilesInFolder(), QStringList{"plain"});
    }

    void saveOntoANearlyFullFilesystemKeepsTheOldFile()
    {
        const QString mountPoint = Path("small");
        QVERIFY(QDir(folder_->path()).mkdir("small"));
        const SmallFilesystem small(mountPoint, 64 * 1024);
        if (!small.mounted())
            QSKIP(
                qPrintable("cannot mount a small tmpfs here (" + small.error() + "); run as root to try a full disk"));

        MainDialog window;
        FillWithCars(theDatabase, 20, u"Old");
        window.currentPath = mountPoint + "/cars.dat";
        SaveDatabaseFile(window.currentPath, theDatabase);
        const QByteArray before = Contents(window.currentPath);
        // Most of the disk goes to another file; the old one fits, the new one will not.
        QFile filler(mountPoint + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        QCOMPARE(filler.write(QByteArray(40 * 1024, 'x')), qint64(40 * 1024));
        filler.close();

        FillWithCars(theDatabase, 2000, u"Many");
        window.RefreshCarList();
        const QByteArray inMemory = Stored(theDatabase);
        const QString text = SaveShowingFailure(window);
        QVERIFY2(text.startsWith("Failed to save database\n\n"), qPrintable(text));
        QVERIFY2(text.contains("No space left on device"), qPrintable(text));
        QCOMPARE(Contents(window.currentPath), before);
        QCOMPARE(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden), (QStringList{"cars.dat", "filler"}));
        QCOMPARE(Stored(theDatabase), inMemory);
    }
};

QTEST_MAIN(FailingDiskTest)
#include "FailingDiskTest.moc"
