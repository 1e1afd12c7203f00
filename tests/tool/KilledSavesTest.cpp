#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "tests/support/QtScratchFolder.h"
#include "tests/tool/ToolTestSupport.h"
#include "tool/InventoryFile.h"

// An import killed at each system call that changes files, on both paths a
// save takes: what is there after is the old inventory or the new one,
// never a torn one, and the next save leaves nothing hidden behind.
namespace {

constexpr const char* kStrace = "/usr/bin/strace";

// The calls through which a save changes what is on disk, and those it
// takes its locks and opens its files with.
const char* const kCalls[] = {"openat",   "write",  "pwrite64", "ftruncate", "fallocate", "fsync",
                              "renameat", "unlink", "unlinkat", "flock",     "fchown",    "fchmod"};

const QByteArray kRestored = "was being saved when its program stopped; its previous contents have been restored.";

QByteArray Csv(const char* plate)
{
    return QByteArray("Brand,Model,Door count,Year,Plate no.\r\nVolvo,240,4,1990,") + plate + "\r\n";
}

// Runs the import under strace, killed at the `n`-th call of `call`.
// Returns whether it was killed, that is whether there was an n-th call.
bool ImportKilledAt(const QString& csv, const QString& dat, const char* call, int n)
{
    QProcess process;
    process.start(QString::fromLatin1(kStrace),
                  {"-f", "-qq", "-o", "/dev/null", "-e", QStringLiteral("trace=%1").arg(call), "-e",
                   QStringLiteral("inject=%1:signal=KILL:when=%2").arg(call).arg(n), QStringLiteral(OSTRIVAN_DAT_PATH),
                   "import", csv, "--into", dat});
    process.waitForFinished(60000);
    return process.exitStatus() == QProcess::CrashExit || process.exitCode() != 0;
}

size_t CarsIn(const QString& dat)
{
    Database db;
    LoadInventory(db, dat, ExitCode::FileError);
    return db.cars.size();
}

// The hidden names in the folder, one after another.
std::string Hidden(const QtScratchFolder& dir)
{
    std::string names;
    for (const QString& name : dir.Files())
        if (name.startsWith(u'.')) names += name.toStdString() + ' ';
    return names;
}

TEST(KilledSaves, AKilledImportLeavesTheOldOrTheNewInventory)
{
    if (!QFile::exists(kStrace)) GTEST_SKIP() << "strace kills a run at a chosen system call; it is not installed";
    QtScratchFolder dir;
    const QString dat = dir.Path("cars.dat");
    const QString csv = dir.Write("row.csv", Csv("NEW-1"));
    const QString more = dir.Write("more.csv", Csv("NEW-2"));
    ASSERT_TRUE(RunTool({"import", dir.Write("first.csv", Csv("OLD-1")), "-o", dir.Path("old.dat")}).exitCode == 0);
    const QByteArray old = dir.Read("old.dat");

    for (const bool linked : {false, true}) {
        int killed = 0;
        int restored = 0;
        for (const char* call : kCalls) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(std::string(linked ? "in place, " : "rename, ") + call + " #" + std::to_string(n));
                dir.Write("cars.dat", old);
                QFile::remove(dir.Path("alias.dat"));
                if (linked)
                    ASSERT_TRUE(::link(QFile::encodeName(dat).constData(),
                                       QFile::encodeName(dir.Path("alias.dat")).constData()) == 0);
                if (!ImportKilledAt(csv, dat, call, n)) break;
                ++killed;
                const ToolRun check = RunToolProcess({"check", dat});
                ASSERT_EQ(check.exitCode, 0) << check.err.toStdString();
                restored += check.err.contains(kRestored);
                const size_t cars = CarsIn(dat);
                EXPECT_TRUE(cars == 1 || cars == 2) << cars;
                if (linked) EXPECT_EQ(dir.Read("alias.dat"), dir.Read("cars.dat"));

                const ToolRun next = RunToolProcess({"import", more, "--into", dat});
                ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
                EXPECT_EQ(CarsIn(dat), cars + 1);
                EXPECT_EQ(Hidden(dir), "");
            }
        }
        EXPECT_GT(killed, 20);
        // A save in place killed while it overwrote the file is rolled back.
        if (linked) EXPECT_GT(restored, 0);
    }
}

}  // namespace
