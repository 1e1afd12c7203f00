#include "tests/file/RealFiles.h"
#include "tests/support/FileNodes.h"
#include "tests/support/SampleInventory.h"
#include "tests/tool/ToolTestSupport.h"
#include "tool/InventoryFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// What the tool writes, where it may not write, and two runs at once: the
// built executable as a script would run it.
namespace {

QByteArray CsvOfPlates(const QString& prefix, int count)
{
    QByteArray csv = "Brand,Model,Door count,Year,Plate no.\r\n";
    for (int i = 0; i < count; ++i) csv += QStringLiteral("Volvo,240,4,1990,%1-%2\r\n").arg(prefix).arg(i).toUtf8();
    return csv;
}

// A sample inventory and a CSV of three rows, for runs that must fail.
class SafeWritesOfSample : public testing::Test {
protected:
    void SetUp() override
    {
        FillSampleInventory(sample);
        dat = dir.WriteInventory("sample.dat", sample);
        csv = dir.Write("rows.csv", CsvOfPlates("P", 3));
    }

    QtScratchFolder dir;
    Database sample;
    QString dat;
    QString csv;
};

// Both imports read, change and write the same inventory, through one
// name or through two names of it; the lock makes them take turns, so
// neither writes over the other's rows.
TEST(SafeWrites, TwoImportsIntoOneFileAtOnceKeepEveryRow)
{
    QtScratchFolder dir;
    const QString a = dir.Write("a.csv", CsvOfPlates("A", 400));
    const QString b = dir.Write("b.csv", CsvOfPlates("B", 400));
    const QString dat = dir.Path("inventory.dat");
    const QString second = dir.Path("second name.dat");
    const struct {
        const char* name;
        std::function<bool()> makeSecondName;
    } cases[] = {
        {"one name", [] { return true; }},
        {"hard link", [&] { return ::link(dat.toLocal8Bit().constData(), second.toLocal8Bit().constData()) == 0; }},
        {"symbolic link", [&] { return QFile::link(dat, second); }},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(c.name + std::string(", round ") + std::to_string(round));
            Database empty;
            QFile::remove(second);
            dir.WriteInventory("inventory.dat", empty);
            ASSERT_TRUE(c.makeSecondName());
            QProcess first;
            QProcess other;
            first.start(QStringLiteral(OSTRIVAN_DAT_PATH), {"import", a, "--into", dat});
            other.start(QStringLiteral(OSTRIVAN_DAT_PATH),
                        {"import", b, "--into", QFile::exists(second) ? second : dat});
            ASSERT_TRUE(first.waitForFinished(60000));
            ASSERT_TRUE(other.waitForFinished(60000));
            EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
            EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();

            Database result;
            LoadInventory(result, dat, ExitCode::FileError);
            EXPECT_EQ(result.cars.size(), 800u);
            EXPECT_EQ(result.models.size(), 1u);
        }
    }
}

// Every write to standard output is checked: a full device makes the run
// fail with status 3 and say so on standard error.
TEST_F(SafeWritesOfSample, AFullStandardOutputIsReportedWithStatus3)
{
    const QStringList runs[] = {{"export", dat},
                                {"export", dat, "-f", "csv"},
                                {"show", dat},
                                {"check", dat},
                                {"--help"},
                                {"--version"},
                                {"import", csv, "-o", dir.Path("out.dat")}};
    for (const QStringList& arguments : runs) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ToolRun run =
            RunToolProcess(arguments, [](QProcess& process) { process.setStandardOutputFile("/dev/full"); });
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err, "ostrivan-dat: standard output: cannot write: No space left on device\n");
    }
}

// `>> input` would append the output to a file the run reads: refused as a
// usage error before anything is written, through a second name too.
TEST_F(SafeWritesOfSample, StandardOutputIntoAnInputIsRefused)
{
    const QString alias = dir.Path("alias.dat");
    ASSERT_EQ(::link(dat.toLocal8Bit().constData(), alias.toLocal8Bit().constData()), 0);
    const QByteArray datBefore = dir.Read("sample.dat");
    const QByteArray csvBefore = dir.Read("rows.csv");
    const struct {
        QStringList arguments;
        QString stdoutFile;
        QString named;
    } cases[] = {
        {{"import", csv, "-o", "-"}, csv, csv},
        {{"export", dat}, dat, dat},
        {{"export", dat, "-f", "csv", "-o", "-"}, alias, dat},
        {{"import", csv, "--into", alias}, dat, alias},
        {{"check", dat}, alias, dat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ToolRun run = RunToolProcess(
            c.arguments, [&](QProcess& process) { process.setStandardOutputFile(c.stdoutFile, QIODevice::Append); });
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.toStdString(), QStringLiteral("ostrivan-dat: standard output would write into the input "
                                                        "file \"%1\" (see ostrivan-dat --help)\n")
                                             .arg(c.named)
                                             .toStdString());
        EXPECT_EQ(dir.Read("sample.dat"), datBefore);
        EXPECT_EQ(dir.Read("rows.csv"), csvBefore);
    }
}

// A tool started with its standard output closed says so as the system
// does, and what it writes to a file by name goes to that file alone.
TEST_F(SafeWritesOfSample, AClosedStandardOutputIsABadFileDescriptor)
{
    const auto closed = [](QProcess& process) { process.setChildProcessModifier([] { ::close(1); }); };
    const ToolRun show = RunToolProcess({"show", dat}, closed);
    EXPECT_EQ(show.exitCode, 3);
    EXPECT_EQ(show.err, "ostrivan-dat: standard output: cannot write: Bad file descriptor\n");

    const QString json = dir.Path("out.json");
    const ToolRun exported = RunToolProcess({"export", dat, "-o", json}, closed);
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(dir.Read("out.json"), RunTool({"export", dat}).out);
}

// A link that another user planted in a sticky folder everyone may write,
// at the file's name or at a folder's on the way to it, carries none of
// root's reads or writes: refused with status 3, naming it.
TEST_F(SafeWritesOfSample, AnotherUsersLinkInASharedFolderIsNotFollowed)
{
    if (!RunningAsRoot()) GTEST_SKIP() << "a link of another user needs root";
    ASSERT_TRUE(QDir(dir.Folder()).mkdir("shared"));
    ASSERT_TRUE(QDir(dir.Folder()).mkdir("private"));
    ASSERT_EQ(::chmod(dir.Path("shared").toLocal8Bit().constData(), 01777), 0);
    const QString link = dir.Path("shared/planted.dat");
    const QString folderLink = dir.Path("shared/folder");
    const QString victim = dir.WriteInventory("victim.dat", sample);
    dir.WriteInventory("private/victim.dat", sample);
    ASSERT_TRUE(QFile::link(victim, link));
    ASSERT_TRUE(QFile::link(dir.Path("private"), folderLink));
    for (const QString& planted : {link, folderLink})
        ASSERT_EQ(::lchown(planted.toLocal8Bit().constData(), 65534, 65534), 0);
    const QByteArray before = dir.Read("victim.dat");
    const QString throughFolder = folderLink + "/victim.dat";
    const QString created = folderLink + "/new.dat";
    const QString out = dir.Path("out.csv");
    const struct {
        QStringList arguments;
        QString named;
    } runs[] = {
        {{"export", dat, "-f", "csv", "-o", link}, link},
        {{"import", csv, "--into", link}, link},
        {{"show", link}, link},
        {{"check", link}, link},
        {{"export", link, "-f", "csv", "-o", out}, link},
        {{"import", csv, "--into", throughFolder}, throughFolder},
        {{"import", csv, "-o", created}, created},
        {{"show", throughFolder}, throughFolder},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.arguments.join(' ').toStdString());
        const ToolRun result = RunToolProcess(run.arguments);
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(
            result.err.toStdString(),
            (Said(run.named) + ": is another user's symbolic link in a shared folder; not followed\n").toStdString());
    }
    EXPECT_EQ(dir.Read("victim.dat"), before);
    EXPECT_EQ(dir.Read("private/victim.dat"), before);
    EXPECT_FALSE(QFile::exists(dir.Path("private/new.dat")));
    EXPECT_FALSE(QFile::exists(out));
}

// Another user points the name of the inventory now at root's file, now at
// a file of their own, as fast as they can, in their own folder, where
// links are followed. Root's imports into that name each load and replace
// one file, or refuse with nothing written: root's cars never reach the
// other user's file, and that file never takes the place of root's.
TEST(SafeWrites, AnImportIntoANameRepointedMeanwhileReplacesTheFileItLoadedOrNothing)
{
    if (!RunningAsRoot()) GTEST_SKIP() << "acting as another user needs root";
    QtScratchFolder dir;
    ASSERT_EQ(::chmod(Local(dir.Folder()).c_str(), 0711), 0);
    Database sample;
    FillSampleInventory(sample);
    ASSERT_TRUE(QDir(dir.Folder()).mkdir("private"));
    ASSERT_EQ(::chmod(Local(dir.Path("private")).c_str(), 0700), 0);
    const QString secret = dir.WriteInventory("private/secret.dat", sample);
    ASSERT_TRUE(QDir(dir.Folder()).mkdir("own"));
    ASSERT_EQ(::chown(Local(dir.Path("own")).c_str(), kNobody, kNobody), 0);
    Database none;
    const QString mine = dir.WriteInventory("own/mine.dat", none);
    ASSERT_EQ(::chown(Local(mine).c_str(), kNobody, kNobody), 0);
    const QString name = dir.Path("own/inventory.dat");
    ASSERT_TRUE(QFile::link(secret, name));

    int stop[2];
    ASSERT_EQ(::pipe(stop), 0);
    const pid_t attacker = ::fork();
    if (attacker == 0) {
        ::close(stop[1]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(1);
        const std::string planted = Local(dir.Path("own/.planted"));
        pollfd stopped{stop[0], POLLIN, 0};
        for (bool toSecret = false; ::poll(&stopped, 1, 0) == 0; toSecret = !toSecret) {
            (void)!::symlink(Local(toSecret ? secret : mine).c_str(), planted.c_str());
            (void)!::rename(planted.c_str(), Local(name).c_str());
        }
        ::_exit(0);
    }
    int refused = 0;
    for (int round = 0; round < 40; ++round) {
        const QString csv = dir.Write("rows.csv", CsvOfPlates(QStringLiteral("R%1").arg(round), 3));
        const ToolRun run = RunToolProcess({"import", csv, "--into", name});
        if (run.exitCode != 0) {
            EXPECT_EQ(run.exitCode, 3);
            EXPECT_EQ(run.err.toStdString(),
                      (Said(name) + ": was replaced while it was being saved; nothing was written\n").toStdString());
            ++refused;
        }
        Database theirs;
        Database roots;
        LoadInventory(theirs, mine, ExitCode::FileError);
        LoadInventory(roots, secret, ExitCode::FileError);
        ASSERT_LE(theirs.brands.size(), 1u) << "round " << round;
        ASSERT_GE(roots.brands.size(), 3u) << "round " << round;
    }
    ::close(stop[1]);
    ::waitpid(attacker, nullptr, 0);
    ::close(stop[0]);
    RecordProperty("refused", refused);
}

// Past the process's file size limit the tool reports a failed write and
// leaves no partial file; it is not killed by SIGXFSZ.
TEST(SafeWrites, AFileSizeLimitIsAFailedWrite)
{
    QtScratchFolder dir;
    Database many;
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(many.AddModel(u"Brand " + QString::number(i).toStdU16String(), u"4", u"Model"), AddResult::Added);
    const QString dat = dir.WriteInventory("many.dat", many);
    const auto limited = [](QProcess& process) {
        process.setChildProcessModifier([] {
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    };
    const ToolRun toFile = RunToolProcess({"export", dat, "-o", dir.Path("out.json")}, limited);
    EXPECT_EQ(toFile.exitCode, 3);
    EXPECT_EQ(toFile.err.toStdString(),
              (Said(dir.Path("out.json")) + ": cannot write: File too large\n").toStdString());
    EXPECT_FALSE(QFile::exists(dir.Path("out.json")));

    const ToolRun toStdout = RunToolProcess({"export", dat}, [&](QProcess& process) {
        limited(process);
        process.setStandardOutputFile(dir.Path("redirected.json"));
    });
    EXPECT_EQ(toStdout.exitCode, 3);
    EXPECT_EQ(toStdout.err, "ostrivan-dat: standard output: cannot write: File too large\n");
}

// Nothing that is not a regular file is read or written, and the refusal
// comes at once: a FIFO without a writer must not make the tool wait.
TEST_F(SafeWritesOfSample, FifosAndDevicesAreNeitherReadNorReplaced)
{
    for (const NodeKind kind : {NodeKind::Fifo, NodeKind::CharDevice, NodeKind::Folder}) {
        SCOPED_TRACE(NodeName(kind));
        const QString node = dir.Path(QString("node-%1").arg(static_cast<int>(kind)));
        const std::string why = MakeNode(node.toStdString(), kind);
        if (!why.empty()) {
            std::printf("skipped the %s: %s\n", NodeName(kind), why.c_str());
            continue;
        }
        const QStringList runs[] = {{"check", node},
                                    {"show", node},
                                    {"export", node},
                                    {"import", node, "-o", dir.Path("out.dat")},
                                    {"import", csv, "--into", node},
                                    {"import", csv, "-o", node},
                                    {"export", dat, "-o", node}};
        for (const QStringList& arguments : runs) {
            SCOPED_TRACE(arguments.join(' ').toStdString());
            const ToolRun run = RunToolProcess(arguments);
            EXPECT_EQ(run.exitCode, 3);
            EXPECT_EQ(run.err.toStdString(), (Said(node) + ": is not a regular file\n").toStdString());
            EXPECT_EQ(run.out, "");
        }
        EXPECT_EQ(NodeType(node.toStdString()), kind == NodeKind::Fifo         ? S_IFIFO
                                                : kind == NodeKind::CharDevice ? S_IFCHR
                                                                               : S_IFDIR);
    }
    EXPECT_FALSE(QFile::exists(dir.Path("out.dat")));

    // Into a pipe, /dev/stdout leads to no file either, only to the pipe.
    for (const QStringList& arguments :
         {QStringList{"export", dat, "-o", "/dev/stdout"}, QStringList{"import", csv, "-o", "/dev/stdout"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ToolRun run = RunToolProcess(arguments);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err, "ostrivan-dat: /dev/stdout: is not a regular file\n");
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
