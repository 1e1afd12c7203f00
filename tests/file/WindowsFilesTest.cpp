// The file layer on Windows, on real files under Wine or Windows: saves
// replace the file whole, two processes take turns at the lock, a file
// held open without sharing is named in use at once, and long names and
// names beyond ASCII and the BMP work throughout.

#include "file/DatabaseFile.h"
#include "file/FileAccessError.h"
#include "file/FileReplacement.h"
#include "file/InventoryLock.h"
#include "file/RestoredSaves.h"
#include "file/internal/RealFile.h"
#include "file/internal/SaveSiblings.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/SameInventory.h"
#include "tests/support/SampleInventory.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <windows.h>

#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using Step = FileAccessError::Step;

class WindowsFiles : public ::testing::Test, protected QtScratchFolder {
protected:
    void SetUp() override { FillSampleInventory(sample); }

    // The step a save of the sample to `path` fails at; none when it succeeds.
    std::optional<FileAccessError> SaveFailure(const QString& path)
    {
        try {
            SaveDatabaseFile(path, sample);
        } catch (const FileAccessError& error) {
            return error;
        }
        return std::nullopt;
    }

    Database sample;
};

TEST_F(WindowsFiles, SaveReplacesTheWholeFileAndLeavesNothingBeside)
{
    const QString path = Path("cars.dat");
    Write("cars.dat", QByteArray(100000, 'x'));  // longer than the new contents
    SaveDatabaseFile(path, sample);
    EXPECT_EQ(Read("cars.dat"), StoredContents(sample));
    EXPECT_EQ(Files(), QStringList{"cars.dat"});
    Database loaded = LoadDatabaseFile(path);
    ExpectSameInventory(loaded, sample);
}

// Whatever refuses the save, the old contents stay and nothing is left.
TEST_F(WindowsFiles, RefusedSaveKeepsTheOldContents)
{
    const QString path = Write("cars.dat", "old");
    const wchar_t* name = reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16());
    ASSERT_TRUE(::SetFileAttributesW(name, FILE_ATTRIBUTE_READONLY));
    const std::optional<FileAccessError> readOnly = SaveFailure(path);
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(readOnly->step(), Step::Commit) << readOnly->what();
    ::SetFileAttributesW(name, FILE_ATTRIBUTE_NORMAL);

    const std::optional<FileAccessError> folder = SaveFailure(Folder());
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->step(), Step::NotRegular);

    // A write that fails half-way takes its new contents with it.
    EXPECT_THROW(ReplaceFileContents(path,
                                     [](QIODevice& file) {
                                         file.write("half");
                                         throw std::runtime_error("the disk is gone");
                                     }),
                 std::runtime_error);

    EXPECT_EQ(Read("cars.dat"), "old");
    EXPECT_EQ(Files(), QStringList{"cars.dat"});
}

TEST_F(WindowsFiles, DevicesAndFoldersAreNoInventories)
{
    // Nor a lock file: a folder there keeps every save out, naming it.
    const QString path = Path("cars.dat");
    ASSERT_TRUE(QDir().mkdir(InventoryLock::LockFilePath(path)));
    const std::optional<FileAccessError> locked = SaveFailure(path);
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->step(), Step::NotRegular);
    EXPECT_EQ(locked->path(), InventoryLock::LockFilePath(path));
    EXPECT_FALSE(QFile::exists(path));

    for (const QString& path : {QStringLiteral("NUL"), Folder()}) {
        SCOPED_TRACE(path.toStdString());
        try {
            LoadDatabaseFile(path);
            ADD_FAILURE() << "loaded";
        } catch (const FileAccessError& error) {
            EXPECT_EQ(error.step(), Step::NotRegular) << error.what();
        }
    }
}

// Another program that opened the file sharing nothing, or locked a part
// of it: a load says at once that it is in use, and so does a save of the
// file open unshared, which writes nothing.
TEST_F(WindowsFiles, FileHeldByAnotherProgramIsInUse)
{
    const QString path = WriteInventory("cars.dat", sample);
    const QByteArray before = Read("cars.dat");
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const HANDLE unshared = ::CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(unshared, INVALID_HANDLE_VALUE);
    const auto started = std::chrono::steady_clock::now();
    const auto expectInUse = [&] {
        try {
            LoadDatabaseFile(path);
            ADD_FAILURE() << "loaded";
        } catch (const FileAccessError& error) {
            EXPECT_EQ(error.step(), Step::Lock);
            EXPECT_TRUE(QString::fromStdString(error.what())
                            .endsWith(QStringLiteral("cars.dat\u201d is in use: another program has it open and "
                                                     "shares it with no one.")))
                << error.what();
        }
    };
    expectInUse();
    const std::optional<FileAccessError> save = SaveFailure(path);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->step(), Step::Lock) << save->what();
    ::CloseHandle(unshared);

    const HANDLE locker =
        ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, 0, nullptr);
    OVERLAPPED middle{};
    middle.Offset = 20;
    ASSERT_TRUE(::LockFileEx(locker, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &middle));
    expectInUse();
    ::CloseHandle(locker);

    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(Read("cars.dat"), before);
    EXPECT_EQ(Files(), QStringList{"cars.dat"});
}

// Past MAX_PATH, in folders and a name beyond ASCII and the BMP.
TEST_F(WindowsFiles, LongAndNonAsciiNamesWork)
{
    QString folder = Folder();
    for (const char16_t* part : {u"\u0410\u0432\u0442\u043e", u"\U0001F697 garage"})
        folder += u'/' + QString::fromUtf16(part) + QString(70, u'x');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/\u041C\u0430\u0448\u0438\u043D\u0438 \U0001F699 ") +
                         QString(60, u'y') + QStringLiteral(".dat");
    ASSERT_GT(QDir::toNativeSeparators(path).size(), MAX_PATH);

    SaveDatabaseFile(path, sample);
    SaveDatabaseFile(path, sample);
    Database loaded = LoadDatabaseFile(path);
    ExpectSameInventory(loaded, sample);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
}

// A save killed after the old contents made way, before the new ones took
// their place: the next load puts the old ones back, and says so.
TEST_F(WindowsFiles, LoadPutsBackWhatAKilledSaveMovedAway)
{
    const QString path = Path("cars.dat");
    const QString backup = BackupPath(RealFilePath(path));
    WriteContents(backup, StoredContents(sample));
    QString said;
    SetRestoredSaveNotice([&](const QString& sentence) { said = sentence; });
    Database loaded = LoadDatabaseFile(path);
    SetRestoredSaveNotice({});
    ExpectSameInventory(loaded, sample);
    EXPECT_TRUE(said.contains(QLatin1String("previous contents have been restored"))) << said.toStdString();
    EXPECT_EQ(Files(), QStringList{"cars.dat"});
}

// A process of its own holds the lock, as the program's Save or the tool's
// import would.
class LockHolder {
public:
    LockHolder(const QString& inventory, const QString& how)
    {
        process_.start(QStringLiteral(OSTRIVAN_LOCK_HOLDER), {inventory, how});
        EXPECT_TRUE(process_.waitForReadyRead(30000));
        EXPECT_EQ(process_.readAll().trimmed(), "held");
    }
    ~LockHolder() { Kill(); }
    // Killed, not let go: the system releases what it held.
    void Kill()
    {
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
};

std::optional<FileAccessError> LockFailure(const QString& inventory, InventoryLock::Mode mode)
{
    try {
        InventoryLock lock(inventory, 300ms, mode);
    } catch (const FileAccessError& error) {
        return error;
    }
    return std::nullopt;
}

TEST_F(WindowsFiles, TwoProcessesTakeTurnsAtTheLock)
{
    const QString inventory = WriteInventory("cars.dat", sample);
    InventoryLock::SetPatience(300ms);  // for the save that waits
    {
        LockHolder writer(inventory, QStringLiteral("exclusive"));
        for (const InventoryLock::Mode mode : {InventoryLock::Mode::Exclusive, InventoryLock::Mode::Shared}) {
            const std::optional<FileAccessError> refused = LockFailure(inventory, mode);
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->step(), Step::Lock);
            EXPECT_TRUE(refused->reason().contains(QLatin1String("(process "))) << refused->what();
        }
        EXPECT_TRUE(SaveFailure(inventory));
        writer.Kill();
        EXPECT_FALSE(LockFailure(inventory, InventoryLock::Mode::Exclusive));
    }
    {
        LockHolder reader(inventory, QStringLiteral("shared"));
        EXPECT_FALSE(LockFailure(inventory, InventoryLock::Mode::Shared));
        EXPECT_TRUE(LockFailure(inventory, InventoryLock::Mode::Exclusive));
    }
    InventoryLock::SetPatience(InventoryLock::kPatience);
    SaveDatabaseFile(inventory, sample);
    EXPECT_EQ(Files(), QStringList{"cars.dat"});
}

// A save killed half-way through its new contents leaves the old ones,
// and nothing beside them.
TEST_F(WindowsFiles, KilledSaveLeavesTheOldContentsAlone)
{
    const QString inventory = WriteInventory("cars.dat", sample);
    const QByteArray before = Read("cars.dat");
    LockHolder saving(inventory, QStringLiteral("saving"));
    EXPECT_EQ(Files().size(), 3);  // with the lock file and the new contents
    saving.Kill();
    EXPECT_EQ(Read("cars.dat"), before);
    SaveDatabaseFile(inventory, sample);
    EXPECT_EQ(Files(), QStringList{"cars.dat"});
}

}  // namespace
