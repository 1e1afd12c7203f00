#include "file/DatabaseFile.h"
#include "file/FileAccessError.h"
#include "file/FileReplacement.h"
#include "file/InventoryLock.h"
#include "file/WholeFiles.h"
#include "tests/support/QtScratchFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include <chrono>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Holds the inventory's lock file, written with `details` as a holder
// writes its own, and returns why a lock of the inventory is refused then.
QString ReasonTheLockIsRefused(const QString& inventory, const QByteArray& details)
{
    QFile lockFile(InventoryLock::LockFilePath(inventory));
    EXPECT_TRUE(lockFile.open(QIODevice::WriteOnly));
    lockFile.write(details);
    lockFile.flush();
    EXPECT_EQ(::flock(lockFile.handle(), LOCK_EX | LOCK_NB), 0);
    try {
        InventoryLock lock(inventory, 100ms);
        ADD_FAILURE() << "locked a held inventory";
    } catch (const FileAccessError& error) {
        return error.reason();
    }
    return {};
}

class InventoryLockTest : public ::testing::Test, protected QtScratchFolder {
protected:
    QStringList Listing() const { return Files(); }
};

// Another holder, here a QLockFile of its own on the same lock file: the
// wait runs out and the failure says who holds the lock and where.
TEST_F(InventoryLockTest, SecondWriterWaitsThenNamesTheHolder)
{
    const QString inventory = Path("cars.dat");
    QLockFile other(InventoryLock::LockFilePath(inventory));
    ASSERT_TRUE(other.tryLock());

    const auto started = std::chrono::steady_clock::now();
    try {
        InventoryLock lock(inventory, 300ms);
        ADD_FAILURE() << "locked a held inventory";
    } catch (const FileAccessError& error) {
        EXPECT_EQ(error.step(), FileAccessError::Step::Lock);
        const QString holder = QStringLiteral("%1 (process %2 on %3)")
                                   .arg(QCoreApplication::applicationName())
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(QSysInfo::machineHostName());
        EXPECT_TRUE(error.reason().startsWith(holder)) << error.reason().toStdString();
        EXPECT_TRUE(error.reason().contains(QDir::toNativeSeparators(Path(".cars.dat.lock"))))
            << error.reason().toStdString();
    }
    EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);

    other.unlock();
    InventoryLock lock(inventory, 300ms);
    EXPECT_EQ(Listing(), QStringList{".cars.dat.lock"});
}

// A process that died holding the lock leaves its lock file behind; the
// next writer takes it over at once, however young it is.
TEST_F(InventoryLockTest, LockOfAProcessThatDiedIsTakenOver)
{
    const QString inventory = Path("cars.dat");
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile lock(InventoryLock::LockFilePath(inventory));
        ::_exit(lock.tryLock() ? 0 : 1);  // dies without unlocking
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(Listing(), QStringList{".cars.dat.lock"});

    // Five seconds of patience would end in an exception: the lock is taken over at once.
    EXPECT_NO_THROW(InventoryLock(inventory, 5s));
    EXPECT_EQ(Listing(), QStringList{});
}

// A holder that could not write its details (another user's lock file,
// open for reading only) leaves those of a dead process in it: they are
// not taken for the holder's.
TEST_F(InventoryLockTest, DetailsOfADeadProcessNameNoHolder)
{
    const QString inventory = Path("cars.dat");
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const QString reason = ReasonTheLockIsRefused(
        inventory, QByteArray::number(dead) + "\nostrivan-dat\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    EXPECT_TRUE(reason.startsWith("another program has held its lock")) << reason.toStdString();
}

// The details in a lock file are anyone's writing: what a terminal or the
// window would act on is shown escaped.
TEST_F(InventoryLockTest, HolderDetailsShowTheirControlsEscaped)
{
    const QString inventory = Path("cars.dat");
    const QString reason = ReasonTheLockIsRefused(
        inventory, QByteArray::number(::getpid()) + "\nx\x1b]0;T\a\r\xE2\x80\xAE\xFF\nhost\x1b[2J\n");
    const QString holder =
        QStringLiteral("x\\x1b]0;T\\x07\\x0d\\u202e\\xff (process %1 on host\\x1b[2J)").arg(::getpid());
    EXPECT_TRUE(reason.startsWith(holder)) << reason.toStdString();
}

// Readers of an inventory go together; a reader waits for a writer and a
// writer for the readers, in whichever process they are, so that a load
// never sees a save half-way.
TEST_F(InventoryLockTest, LoadsShareTheLockAndWaitForASave)
{
    using Mode = InventoryLock::Mode;
    const QString inventory = Path("cars.dat");
    const QByteArray old = "old contents";
    QFile file(inventory);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old);
    file.close();
    const std::chrono::milliseconds patience = InventoryLock::Patience();
    InventoryLock::SetPatience(100ms);
    const struct {
        const char* name;
        Mode held;
        bool save;
        bool waits;
    } cases[] = {
        {"a load while another process saves", Mode::Exclusive, false, true},
        {"a save while another process loads", Mode::Shared, true, true},
        {"a load while another process loads", Mode::Shared, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int held[2];
        int release[2];
        ASSERT_EQ(::pipe(held), 0);
        ASSERT_EQ(::pipe(release), 0);
        const pid_t holder = ::fork();
        if (holder == 0) {
            ::close(release[1]);
            const InventoryLock lock(inventory, 1s, c.held);
            (void)!::write(held[1], "h", 1);
            char none;
            (void)!::read(release[0], &none, 1);
            ::_exit(0);
        }
        ::close(release[0]);
        ::close(held[1]);
        char reply;
        ASSERT_EQ(::read(held[0], &reply, 1), 1);
        try {
            if (c.save)
                ReplaceFileContents(inventory, [](QIODevice& device) { device.write("new contents"); });
            else
                EXPECT_EQ(ReadInventoryFile(inventory), old);
            EXPECT_FALSE(c.waits) << "went on while the other process held the lock";
        } catch (const FileAccessError& error) {
            EXPECT_TRUE(c.waits) << error.what();
            EXPECT_EQ(error.step(), FileAccessError::Step::Lock);
            // A reader writes no details, but the system tells who it is.
            if (c.held == Mode::Shared) {
                EXPECT_TRUE(error.reason().contains(QStringLiteral("(process %1 on ").arg(holder)))
                    << error.reason().toStdString();
            }
        }
        ::close(release[1]);
        ::close(held[0]);
        ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
        EXPECT_EQ(ReadInventoryFile(inventory), old);
    }
    InventoryLock::SetPatience(patience);
    EXPECT_EQ(Listing(), QStringList{"cars.dat"});
}

TEST_F(InventoryLockTest, ReentrantWithinTheProcessAndSharedThroughLinks)
{
    const QString inventory = Path("cars.dat");
    QFile(inventory).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(inventory, Path("link.dat")));
    const InventoryLock outer(inventory, 100ms);
    EXPECT_NO_THROW(InventoryLock(Path("link.dat"), 100ms));
    EXPECT_EQ(InventoryLock::LockFilePath(Path("link.dat")), InventoryLock::LockFilePath(inventory));
}

// The lock is beside the file a save writes, however the name reaches it:
// a link, a chain of links, a relative link into another folder, a link to
// a file that does not exist yet.
TEST_F(InventoryLockTest, LockIsBesideTheFileTheSaveWrites)
{
    ASSERT_TRUE(QDir(Folder()).mkdir("elsewhere"));
    ASSERT_TRUE(QFile::link(Path("real.dat"), Path("link.dat")));
    ASSERT_TRUE(QFile::link(Path("link.dat"), Path("chain.dat")));
    ASSERT_EQ(::symlink("elsewhere/missing.dat", QFile::encodeName(Path("dangling.dat")).constData()), 0);
    const struct {
        const char* name;
        const char* written;
    } cases[] = {{"real.dat", "real.dat"},
                 {"link.dat", "real.dat"},
                 {"chain.dat", "real.dat"},
                 {"dangling.dat", "elsewhere/missing.dat"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplaceFileContents(Path(c.name), [](QIODevice& file) { file.write("contents"); });
        const QFileInfo written(Path(c.written));
        EXPECT_TRUE(written.isFile() && !written.isSymLink());
        EXPECT_EQ(InventoryLock::LockFilePath(Path(c.name)),
                  written.absoluteDir().filePath(u'.' + written.fileName() + QStringLiteral(".lock")));
        if (QString(c.name) != c.written) {
            EXPECT_TRUE(QFileInfo(Path(c.name)).isSymLink()) << "the link was replaced";
        }
    }
}

// Lock names fit the limit with room for QLockFile's ".rmlock", and two
// long names that differ only at the end get two locks.
TEST_F(InventoryLockTest, LongNamesGetShortLocksOfTheirOwn)
{
    const QString a = Path(QString(125, u'\u017E') + "a.dat");
    const QString b = Path(QString(125, u'\u017E') + "b.dat");
    const QString lockA = QFileInfo(InventoryLock::LockFilePath(a)).fileName();
    const QString lockB = QFileInfo(InventoryLock::LockFilePath(b)).fileName();
    EXPECT_LE(QFile::encodeName(lockA).size(), 248);
    EXPECT_NE(lockA, lockB);
    EXPECT_TRUE(QString::fromUtf8(QFile::encodeName(lockA)) == lockA) << "cut inside a character";
    const InventoryLock first(a, 100ms);
    EXPECT_NO_THROW(InventoryLock(b, 100ms));
}

}  // namespace
