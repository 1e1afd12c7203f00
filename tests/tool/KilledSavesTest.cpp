#include "tests/support/QtScratchFolder.h"
#include "tests/tool/ToolTestSupport.h"
#include "tool/InventoryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// An import killed at each system call that changes files, on both paths a
// save takes: what is there after is the old inventory or the new one,
// never a torn one, and the next save leaves nothing hidden behind. Also
// an import whose disk fails for good half-way, run under strace too.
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

struct TracedRun {
    QProcess::ExitStatus status;
    int exitCode;
    QByteArray err;
};

// Starts the import of `csv` into `dat` under strace with `options`.
void StartImportTraced(QProcess& process, const QStringList& options, const QString& csv, const QString& dat)
{
    // The leak checker of a sanitized build cannot run under a tracer.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    process.setProcessEnvironment(environment);
    process.start(QString::fromLatin1(kStrace),
                  QStringList{"-f", "-qq"} + options +
                      QStringList{QStringLiteral(OSTRIVAN_DAT_PATH), "import", csv, "--into", dat});
}

// Runs it to its end.
TracedRun ImportTraced(const QStringList& options, const QString& csv, const QString& dat)
{
    QProcess process;
    StartImportTraced(process, options, csv, dat);
    process.waitForFinished(60000);
    return {process.exitStatus(), process.exitCode(), process.readAllStandardError()};
}

// Which calls of `call` the import makes on files whose names hold
// `place`, counted as strace's `when=` counts them (1 for the first call of
// `call` at all): killing it while it starts up would only repeat one case.
std::vector<int> CallsOn(const char* call, const QString& place, const QString& csv, const QString& dat)
{
    const QString log = QFileInfo(dat).absolutePath() + ".strace";
    ImportTraced({"-y", "-o", log, "-e", QStringLiteral("trace=%1").arg(call)}, csv, dat);
    QFile file(log);
    file.open(QIODevice::ReadOnly);
    std::vector<int> calls;
    int index = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.contains("resumed>")) continue;
        ++index;
        if (line.contains(QFile::encodeName(place))) calls.push_back(index);
    }
    file.remove();
    return calls;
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

// Puts `old` back as cars.dat in `dir`; `linked` gives it the second name
// alias.dat, which makes a save overwrite it in place.
void PutBack(const QtScratchFolder& dir, const QByteArray& old, bool linked)
{
    dir.Write("cars.dat", old);
    QFile::remove(dir.Path("alias.dat"));
    if (linked) {
        ASSERT_EQ(::link(QFile::encodeName(dir.Path("cars.dat")).constData(),
                         QFile::encodeName(dir.Path("alias.dat")).constData()),
                  0);
    }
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
        const auto reset = [&] { PutBack(dir, old, linked); };
        for (const char* call : kCalls) {
            reset();
            for (const int n : CallsOn(call, dir.Folder(), csv, dat)) {
                SCOPED_TRACE(std::string(linked ? "in place, " : "rename, ") + call + " #" + std::to_string(n));
                reset();
                killed += ImportTraced({"-o", "/dev/null", "-e", QStringLiteral("trace=%1").arg(call), "-e",
                                        QStringLiteral("inject=%1:signal=KILL:when=%2").arg(call).arg(n)},
                                       csv, dat)
                              .status == QProcess::CrashExit;
                const ToolRun check = RunToolProcess({"check", dat});
                ASSERT_EQ(check.exitCode, 0) << check.err.toStdString();
                restored += check.err.contains(kRestored);
                const size_t cars = CarsIn(dat);
                EXPECT_TRUE(cars == 1 || cars == 2) << cars;
                if (linked) {
                    EXPECT_EQ(dir.Read("alias.dat"), dir.Read("cars.dat"));
                }
                EXPECT_EQ(Hidden(dir), "") << "left by the load";

                const ToolRun next = RunToolProcess({"import", more, "--into", dat});
                ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
                EXPECT_EQ(CarsIn(dat), cars + 1);
                EXPECT_EQ(Hidden(dir), "");
            }
        }
        RecordProperty(linked ? "killed_in_place" : "killed_rename", killed);
        RecordProperty(linked ? "restored_in_place" : "restored_rename", restored);
        EXPECT_GT(killed, 20);
        // A save in place killed while it overwrote the file is rolled back.
        if (linked) {
            EXPECT_GT(restored, 0);
        }
    }
}

// A disk that fails for good once the overwrite in place has begun: the
// old contents cannot be put back either, and the backup that keeps them
// has the file's owner and mode, so that its owner can read it.
TEST(KilledSaves, ABackupKeptByRootHasTheFilesOwnerAndMode)
{
    if (!QFile::exists(kStrace)) GTEST_SKIP() << "strace fails a run's system calls; it is not installed";
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user's needs root";
    QtScratchFolder dir;
    const QString dat = dir.Path("cars.dat");
    const QString csv = dir.Write("row.csv", Csv("NEW-1"));
    ASSERT_EQ(RunTool({"import", dir.Write("first.csv", Csv("OLD-1")), "-o", dat}).exitCode, 0);
    const QByteArray old = dir.Read("cars.dat");
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(QFile::encodeName(dat).constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dat).constData(), 0640), 0);
    // A second name makes the save overwrite the file in place.
    ASSERT_EQ(::link(QFile::encodeName(dat).constData(), QFile::encodeName(dir.Path("alias.dat")).constData()), 0);

    const std::vector<int> overwrites = CallsOn("pwrite64", dat + u'>', csv, dat);
    ASSERT_FALSE(overwrites.empty()) << "the save did not overwrite the file in place";
    dir.Write("cars.dat", old);  // in place, under both names: the run above saved it

    const TracedRun run = ImportTraced({"-o", "/dev/null", "-e", "trace=pwrite64", "-e",
                                        QStringLiteral("inject=pwrite64:error=EIO:when=%1+").arg(overwrites.front())},
                                       csv, dat);
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    const QStringList kept = QDir(dir.Folder()).entryList({".cars.dat.old-*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(kept.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QFile::encodeName(kept.front()))) << run.err.toStdString();
    struct stat backup {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.Path(kept.front())).constData(), &backup), 0);
    EXPECT_EQ(backup.st_uid, kNobody);
    EXPECT_EQ(backup.st_gid, kNobody);
    EXPECT_EQ(backup.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Read(kept.front()), old);
}

// The journal's removal fails, once or for good: it would put the old
// contents back at the next load, so the save is no save.
TEST(KilledSaves, AJournalThatCannotBeRemovedFailsTheSave)
{
    if (!QFile::exists(kStrace)) GTEST_SKIP() << "strace fails a run's system calls; it is not installed";
    QtScratchFolder dir;
    const QString dat = dir.Path("cars.dat");
    const QString csv = dir.Write("row.csv", Csv("NEW-1"));
    ASSERT_EQ(RunTool({"import", dir.Write("first.csv", Csv("OLD-1")), "-o", dat}).exitCode, 0);
    const QByteArray old = dir.Read("cars.dat");
    // A second name makes the save overwrite the file in place.
    ASSERT_EQ(::link(QFile::encodeName(dat).constData(), QFile::encodeName(dir.Path("alias.dat")).constData()), 0);
    const std::vector<int> removals = CallsOn("unlinkat", ".cars.dat.old-", csv, dat);
    ASSERT_EQ(removals.size(), 1u) << "the save did not keep a journal";

    for (const char* when : {"", "+"}) {
        SCOPED_TRACE(*when ? "for good" : "once");
        dir.Write("cars.dat", old);
        const TracedRun run = ImportTraced(
            {"-o", "/dev/null", "-e", "trace=unlinkat", "-e",
             QStringLiteral("inject=unlinkat:error=EIO:when=%1%2").arg(removals.front()).arg(QLatin1String(when))},
            csv, dat);
        EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Input/output error")) << run.err.toStdString();
        EXPECT_EQ(CarsIn(dat), 1u);
        EXPECT_EQ(dir.Read("alias.dat"), old);
        EXPECT_EQ(Hidden(dir), "");
    }
}

// The folder's sync after a rename, a backup or a journal's removal: a
// failing disk fails the save; a folder that cannot be synced at all does
// not.
TEST(KilledSaves, AFolderSyncThatFailsFailsTheSave)
{
    if (!QFile::exists(kStrace)) GTEST_SKIP() << "strace fails a run's system calls; it is not installed";
    QtScratchFolder dir;
    const QString dat = dir.Path("cars.dat");
    const QString csv = dir.Write("row.csv", Csv("NEW-1"));
    ASSERT_EQ(RunTool({"import", dir.Write("first.csv", Csv("OLD-1")), "-o", dir.Path("old.dat")}).exitCode, 0);
    const QByteArray old = dir.Read("old.dat");

    for (const bool linked : {false, true}) {
        const auto reset = [&] { PutBack(dir, old, linked); };
        reset();
        const std::vector<int> syncs = CallsOn("fsync", dir.Folder() + u'>', csv, dat);
        EXPECT_EQ(syncs.size(), linked ? 2u : 1u);
        for (const int n : syncs) {
            for (const char* error : {"EIO", "EINVAL"}) {
                SCOPED_TRACE(std::string(linked ? "in place, " : "rename, ") + error + " at #" + std::to_string(n));
                reset();
                const bool fails = std::string(error) == "EIO";
                const TracedRun run = ImportTraced({"-o", "/dev/null", "-e", "trace=fsync", "-e",
                                                    QStringLiteral("inject=fsync:error=%1:when=%2").arg(error).arg(n)},
                                                   csv, dat);
                EXPECT_EQ(run.exitCode, fails ? 3 : 0) << run.err.toStdString();
                if (fails) {
                    EXPECT_TRUE(run.err.contains("Input/output error")) << run.err.toStdString();
                } else {
                    EXPECT_EQ(CarsIn(dat), 2u);
                }
                EXPECT_EQ(Hidden(dir), "");
            }
        }
    }
}

// A save in place killed while it overwrites the file is rolled back by
// a load through another hard link of it, in a folder of its own, which
// knows no journal beside its own name.
TEST(KilledSaves, AKilledSaveInPlaceIsRolledBackThroughAnotherName)
{
    if (!QFile::exists(kStrace)) GTEST_SKIP() << "strace kills a run at a chosen system call; it is not installed";
    QtScratchFolder dir;
    QtScratchFolder elsewhere;
    const QString dat = dir.Path("cars.dat");
    const QString alias = elsewhere.Path("alias.dat");
    const QString csv = dir.Write("row.csv", Csv("NEW-1"));
    ASSERT_EQ(RunTool({"import", dir.Write("first.csv", Csv("OLD-1")), "-o", dir.Path("old.dat")}).exitCode, 0);
    const QByteArray old = dir.Read("old.dat");
    const auto reset = [&] {
        dir.Write("cars.dat", old);
        QFile::remove(alias);
        ASSERT_EQ(::link(QFile::encodeName(dat).constData(), QFile::encodeName(alias).constData()), 0);
    };
    reset();
    const std::vector<int> overwrites = CallsOn("pwrite64", dat + u'>', csv, dat);
    ASSERT_FALSE(overwrites.empty()) << "the save did not overwrite the file in place";
    for (const int n : overwrites) {
        SCOPED_TRACE("pwrite64 #" + std::to_string(n));
        reset();
        ASSERT_EQ(ImportTraced({"-o", "/dev/null", "-e", "trace=pwrite64", "-e",
                                QStringLiteral("inject=pwrite64:signal=KILL:when=%1").arg(n)},
                               csv, dat)
                      .status,
                  QProcess::CrashExit);
        const ToolRun check = RunToolProcess({"check", alias});
        EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
        EXPECT_TRUE(check.err.contains(kRestored)) << check.err.toStdString();
        EXPECT_EQ(elsewhere.Read("alias.dat"), old);
        EXPECT_EQ(Hidden(dir), "") << "the journal stays beside the name saved";
    }
}

// A load while another process overwrites the file in place, held up at
// each call that changes the file: the load waits for the save's lock and
// sees the old inventory or the new one, never a torn one.
TEST(KilledSaves, ALoadDuringASaveInPlaceSeesTheOldOrTheNewInventory)
{
    if (!QFile::exists(kStrace)) GTEST_SKIP() << "strace holds a run up at a chosen system call; it is not installed";
    QtScratchFolder dir;
    const QString dat = dir.Path("cars.dat");
    const QString csv = dir.Write("row.csv", Csv("NEW-1"));
    ASSERT_EQ(RunTool({"import", dir.Write("first.csv", Csv("OLD-1")), "-o", dir.Path("old.dat")}).exitCode, 0);
    const QByteArray old = dir.Read("old.dat");
    int raced = 0;
    for (const char* call : {"pwrite64", "ftruncate", "fsync"}) {
        PutBack(dir, old, true);  // a second name: the save overwrites the file in place
        for (const int n : CallsOn(call, dat + u'>', csv, dat)) {
            SCOPED_TRACE(std::string(call) + " #" + std::to_string(n));
            PutBack(dir, old, true);
            QProcess save;
            StartImportTraced(save,
                              {"-o", "/dev/null", "-e", QStringLiteral("trace=%1").arg(call), "-e",
                               QStringLiteral("inject=%1:delay_enter=300000:when=%2").arg(call).arg(n)},
                              csv, dat);
            ASSERT_TRUE(save.waitForStarted());
            // Loads through both names while the save is held up.
            for (int i = 0; i < 3; ++i) {
                ::usleep(60000);
                for (const QString& name : {dat, dir.Path("alias.dat")}) {
                    const ToolRun check = RunToolProcess({"check", name});
                    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
                    const size_t cars = CarsIn(name);
                    EXPECT_TRUE(cars == 1 || cars == 2) << cars;
                }
            }
            save.waitForFinished(60000);
            EXPECT_EQ(save.exitCode(), 0) << save.readAllStandardError().toStdString();
            ++raced;
        }
    }
    EXPECT_GT(raced, 2);
}

}  // namespace
