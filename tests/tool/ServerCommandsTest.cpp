/*
 * Runs the push, pull and inventories commands against a real PostgreSQL server and checks what a
 * user or a script would see: exit status, standard output, standard error, the files written and
 * the rows left on the server. The fixture drops the tool's schema and writes a sample inventory
 * before each test, so revisions are counted from 1 and one test's pushes do not reach the next.
 * Tests that need a special environment, a terminal or a quiet pipe start the tool as a process of
 * its own; the server is then queried directly to confirm what was stored. Status 2 stands for a
 * usage error, status 3 for a run that failed.
 */
#include "tests/support/InventoryGenerator.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/SampleInventory.h"
#include "tests/tool/Terminal.h"
#include "tests/tool/ToolTestSupport.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>

// push, pull and inventories as a user runs them, against a server of the
// test's own.
namespace {

// All tests here share one server, reached through TestServer(), while the folder, the sample and
// its file are new for each test. Tests may therefore state exact revisions and table contents,
// but must not run side by side against the same server.
class ServerCommands : public testing::Test {
protected:
    void SetUp() override
    {
        // Dropping the schema also takes the revisions with it; without this, the "revision 1"
        // expected below would depend on which tests ran earlier. The first push of a test has to
        // work on a server that has no such schema.
        TestServer().Query("DROP SCHEMA IF EXISTS ostrivan CASCADE");
        FillSampleInventory(sample);
        dat = dir.WriteInventory("sample.dat", sample);
    }

    // The text serves twice: as the connection argument, and as the label with which the tool
    // begins its messages, so the expected output is built from it. Some tests append "
    // password=..." to it, which needs the keyword=value form.
    static QString Server(const std::string& user = PostgresServer::kSuperuser)
    {
        return QString::fromStdString(TestServer().ConnInfo(user));
    }

    QtScratchFolder dir;
    Database sample;
    QString dat;
};

TEST_F(ServerCommands, APulledInventoryIsTheFileThatWasPushed)
{
    // The push reports on standard output. The counts 3, 2 and 3 are those of FillSampleInventory,
    // so a change to the sample must be made here too.
    const ToolRun pushed = RunTool({"push", dat, "--to", Server(), "--as", "north"});
    EXPECT_EQ(pushed.exitCode, 0) << pushed.err.toStdString();
    EXPECT_EQ(pushed.out, Server() + ": \u201Cnorth\u201D at revision 1: 3 brands, 2 models, 3 cars\n");
    EXPECT_EQ(pushed.err, "");

    const QString copy = dir.Path("copy.dat");
    const ToolRun pulled = RunTool({"pull", Server(), "--as", "north", "-o", copy});
    EXPECT_EQ(pulled.exitCode, 0) << pulled.err.toStdString();
    EXPECT_EQ(pulled.out, "");
    // Unlike a push, a pull reports on standard error, because its standard output may be carrying
    // the inventory itself, as with "-o -" below.
    EXPECT_EQ(pulled.err,
              copy + ": \u201Cnorth\u201D at revision 1 from " + Server() + ": 3 brands, 2 models, 3 cars\n");
    // The files are compared byte for byte, so the trip through the server's tables has to keep
    // order and every stored value, not just the counts.
    EXPECT_EQ(dir.Read("copy.dat"), dir.Read("sample.dat"));

    const ToolRun toStandardOutput = RunToolProcess({"pull", Server(), "--as", "north", "-o", "-", "-q"});
    EXPECT_EQ(toStandardOutput.exitCode, 0) << toStandardOutput.err.toStdString();
    EXPECT_EQ(toStandardOutput.out, dir.Read("sample.dat"));
    EXPECT_EQ(toStandardOutput.err, "");
}

TEST_F(ServerCommands, AStaleRevisionIsRefusedWithExitStatus3)
{
    // Pushing an unchanged file still raises the revision, so eight pushes lead to revision 8 and
    // make 7 stale by exactly one.
    for (int i = 0; i < 8; ++i) ASSERT_EQ(RunTool({"push", dat, "--to", Server(), "--as", "north", "-q"}).exitCode, 0);
    const ToolRun refused = RunTool({"push", dat, "--to", Server(), "--as", "north", "--if-revision", "7"});
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, Said(Server()) +
                               ": \u201Cnorth\u201D is at revision 8 on the server, not 7: someone pushed since "
                               "you pulled\n");
    // Succeeding with 8 shows that the refused push did not raise the revision on the server.
    const ToolRun taken = RunTool({"push", dat, "--to", Server(), "--as", "north", "--if-revision", "8"});
    EXPECT_EQ(taken.exitCode, 0) << taken.err.toStdString();
}

TEST_F(ServerCommands, InventoriesListsNamesRevisionsAndCarCounts)
{
    // With the schema dropped and nothing pushed yet, the listing is a success with only its
    // heading, not an error. The columns are then as wide as their titles.
    const ToolRun empty = RunTool({"inventories", Server()});
    EXPECT_EQ(empty.exitCode, 0) << empty.err.toStdString();
    EXPECT_EQ(empty.out, "Inventory  Revision  Pushed (UTC)  By  Cars\n");
    RunTool({"push", dat, "--to", Server(), "--as", "north", "-q"});
    RunTool({"push", dat, "--to", Server(), "--as", "north", "-q"});
    Database none;
    // An empty inventory is pushed as well, for a count of 0 cars. Its name begins with a letter
    // of two bytes in UTF-8, which tells padding by characters from padding by bytes.
    RunTool({"push", dir.WriteInventory("none.dat", none), "--to", Server(), "--as", "\u0160umperk", "-q"});
    const ToolRun listed = RunTool({"inventories", Server()});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const QStringList lines = QString::fromUtf8(listed.out).split(QLatin1Char('\n'));
    // Heading, two inventories, and the empty text that split() yields after the last line end:
    // four parts.
    ASSERT_EQ(lines.size(), 4);
    // Columns grow to their widest cell plus two spaces: the 19 characters of a time put 9 spaces
    // after the 12 of "Pushed (UTC)", and the 8 of "ostrivan" put 8 after "By".
    EXPECT_EQ(lines[0], "Inventory  Revision  Pushed (UTC)         By        Cars");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^north      2         \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  "
                                                  "ostrivan  3$"))
                    .match(lines[1])
                    .hasMatch())
        << lines[1].toStdString();
    // Seven characters and four spaces fill the same 11 columns as "north" with six, or
    // "Inventory" with two.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\u0160umperk    1  "))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("  ostrivan  0"))) << lines[2].toStdString();
}

TEST_F(ServerCommands, FailuresWriteNothingAndExitWithStatus3)
{
    const QString copy = dir.Path("copy.dat");
    struct Case {
        QStringList arguments;
        QString error;  // the start of the one line on standard error
    };
    // Each case fails at a different point: an unknown name, a refused password, an unreachable
    // server for pull and for push, a connection given as a URI, and a local file that cannot be
    // loaded. The password is expected as *** in both the keyword and the URI form. In the last
    // case the server is reachable, so the message must name the file.
    const Case cases[] = {
        {{"pull", Server(), "--as", "absent", "-o", copy},
         Server() + ": \u201C"
                    "absent\u201D is not on the server"},
        {{"pull", Server(PostgresServer::kPasswordUser) + " password=wrong", "--as", "north", "-o", copy},
         Server(PostgresServer::kPasswordUser) + " password=***: cannot connect: "},
        {{"pull", "host=/nonexistent dbname=x", "--as", "north", "-o", copy},
         "host=/nonexistent dbname=x: cannot connect: "},
        {{"push", dat, "--to", "host=/nonexistent dbname=x", "--as", "north"},
         "host=/nonexistent dbname=x: cannot connect: "},
        {{"inventories",
          "postgresql://desk:wrong@/ostrivan_test?host=" + QString::fromStdString(TestServer().SocketFolder())},
         "postgresql://desk:***@/ostrivan_test?host="},
        {{"push", dir.Path("missing.dat"), "--to", Server(), "--as", "north"}, dir.Path("missing.dat") + ": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.out, "");
        const QString err = QString::fromUtf8(run.err);
        // Only the start is compared, since the rest is the reason given by libpq or the system,
        // whose wording may differ between machines.
        EXPECT_TRUE(err.startsWith(Said(c.error))) << err.toStdString();
        // libpq's hint below its reason is a line of the tool's own.
        for (const QString& line : err.trimmed().split(QLatin1Char('\n')))
            EXPECT_TRUE(line.startsWith(Said(""))) << err.toStdString();
        // Looks at the whole of standard error, so a password repeated in libpq's own reason would
        // be caught too, not just one in the label.
        EXPECT_FALSE(err.contains(QLatin1String("wrong")));
        EXPECT_FALSE(QFile::exists(copy));
    }
}

TEST_F(ServerCommands, WithoutTheClientLibraryEachCommandSaysSoAndWritesNothing)
{
    // Pushed while the library can still be loaded, so that the pull below has an inventory to ask
    // for and can fail only for want of the library.
    ASSERT_EQ(RunTool({"push", dat, "--to", Server(), "--as", "north", "-q"}).exitCode, 0);
    // The changed copy is handed to the child processes alone; the test's own process keeps its
    // environment and can still query the server at the end.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_PRELOAD", QStringLiteral(OSTRIVAN_HIDDEN_LIBPQ));
    // The hiding library comes before a sanitized build's runtime.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    const QString copy = dir.Path("copy.dat");
    const QStringList cases[] = {
        {"push", dat, "--to", Server(), "--as", "south"},
        {"pull", Server(), "--as", "north", "-o", copy},
        {"inventories", Server()},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ToolRun run =
            RunToolProcess(arguments, [&](QProcess& process) { process.setProcessEnvironment(environment); });
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.out, "");
        const QString err = QString::fromUtf8(run.err);
        EXPECT_TRUE(
            err.startsWith(QStringLiteral("ostrivan-dat: PostgreSQL's client library (libpq) could not be loaded: ")))
            << err.toStdString();
        // This is the dynamic loader's own reason, which the tool has to pass on within its single
        // line.
        EXPECT_TRUE(err.contains(QLatin1String("cannot open shared object file"))) << err.toStdString();
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
        EXPECT_FALSE(QFile::exists(copy));
    }
    // The refused push used the name "south"; had it reached the server, this would list two
    // names.
    EXPECT_EQ(TestServer().Query("SELECT string_agg(name, ',') FROM ostrivan.inventories"), "north");
}

TEST_F(ServerCommands, TheConnectionComesFromThePostgresEnvironmentAsWithPsql)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // libpq takes a PGHOST that begins with a slash as the folder of a Unix socket. The argument
    // below gives only the database, so host, user and password must all come from these
    // variables.
    environment.insert("PGHOST", QString::fromStdString(TestServer().SocketFolder()));
    environment.insert("PGUSER", PostgresServer::kPasswordUser);
    environment.insert("PGPASSWORD", PostgresServer::kPassword);
    const ToolRun run = RunToolProcess({"push", dat, "--to", "dbname=ostrivan_test", "--as", "from-env"},
                                       [&](QProcess& process) { process.setProcessEnvironment(environment); });
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The name stored with the push is that of PGUSER, which shows that the variable was used
    // rather than the name of the system user.
    EXPECT_EQ(TestServer().Query("SELECT pushed_by FROM ostrivan.inventories WHERE name = 'from-env'"),
              PostgresServer::kPasswordUser);
}

// The environment of a desk whose password is asked for: neither
// PGPASSWORD nor a password file gives it.
QProcessEnvironment WithoutPassword()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("PGPASSWORD");
    // Removing PGPASSWORD is not enough: without this variable libpq would look for a password
    // file in the home folder, and a developer's own entry could answer in place of the prompt.
    environment.insert("PGPASSFILE", "/nonexistent");
    return environment;
}

// As psql asks: on the terminal, without echo, then the connection is made
// with what was typed; without a terminal the server's reason ends the run
// at once.
TEST_F(ServerCommands, APasswordTheServerWantsIsAskedOnTheTerminal)
{
    const QString desk = Server(PostgresServer::kPasswordUser);
    const QByteArray prompt = QByteArray("Password for user ") + PostgresServer::kPasswordUser + ": ";
    struct Case {
        const char* typed;
        int exitCode;
        QString err;  // the start of standard error
    };
    // The right password comes first, so its push is the one the query after the loop finds; the
    // wrong one must end like any other failed connection.
    const Case cases[] = {
        {PostgresServer::kPassword, 0, ""},
        {"wrong", 3, Said(desk + ": cannot connect: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Terminal terminal;
        QProcess process;
        process.setProcessEnvironment(WithoutPassword());
        // The terminal and the environment must be set before start(), as they apply to the child
        // when it is created. Standard error stays a pipe, so the prompt seen on the terminal
        // cannot come from there.
        terminal.BecomeControllingTerminalOf(process);
        process.start(OSTRIVAN_DAT_PATH, {"push", dat, "--to", desk, "--as", "north", "-q"});
        ASSERT_TRUE(process.waitForStarted());
        // Typing has to wait for the prompt: sent earlier, the password could arrive while the
        // terminal still echoes and would then be shown.
        const QByteArray asked = terminal.ShownUntil(prompt, std::chrono::seconds(30));
        EXPECT_TRUE(asked.endsWith(prompt)) << asked.toStdString();
        terminal.Type(QByteArray(c.typed) + '\n');
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), c.exitCode);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(err.left(c.err.size()), c.err) << err.toStdString();
        EXPECT_FALSE(err.contains(QLatin1String(c.typed))) << err.toStdString();
        // Only the line end after it: the password itself was not shown.
        EXPECT_EQ(terminal.Shown(), "\r\n");
    }
    EXPECT_EQ(TestServer().Query("SELECT pushed_by FROM ostrivan.inventories WHERE name = 'north'"),
              PostgresServer::kPasswordUser);

    // Ctrl+C at the prompt leaves the terminal showing what is typed again.
    {
        Terminal terminal;
        QProcess asking;
        asking.setProcessEnvironment(WithoutPassword());
        terminal.BecomeControllingTerminalOf(asking);
        asking.start(OSTRIVAN_DAT_PATH, {"inventories", desk});
        ASSERT_TRUE(asking.waitForStarted());
        EXPECT_TRUE(terminal.ShownUntil(prompt, std::chrono::seconds(30)).endsWith(prompt));
        // Checked while the tool is still waiting for input; otherwise the echo found after the
        // signal would prove nothing about its being restored.
        EXPECT_FALSE(terminal.Echoes());
        ::kill(pid_t(asking.processId()), SIGINT);
        ASSERT_TRUE(asking.waitForFinished(30000));
        // QProcess reports a process ended by a signal as CrashExit. The tool must thus restore
        // the echo and still die of SIGINT, so that a calling shell sees the interruption, rather
        // than exit with a status.
        EXPECT_EQ(asking.exitStatus(), QProcess::CrashExit);
        EXPECT_TRUE(terminal.Echoes());
    }

    QProcess process;
    process.setProcessEnvironment(WithoutPassword());
    // With no terminal to ask on, the run must end by itself. The inventory "north" exists by now,
    // so the missing password is the only reason for the pull to fail.
    RunWithoutTerminal(process);
    process.start(OSTRIVAN_DAT_PATH, {"pull", desk, "--as", "north", "-o", dir.Path("copy.dat")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 3);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.startsWith(Said(desk + ": cannot connect: "))) << err.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String("no password supplied"))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.Path("copy.dat")));
}

// Push and pull on a terminal say how far they have come, the load and
// the save of the file included, and clear the line; -q and a pipe show
// nothing.
TEST_F(ServerCommands, PushAndPullShowTheirProgressOnATerminal)
{
    Database large;
    // The patterns below want at least one progress display for each step, so the inventory must
    // be large enough for loading, pushing, pulling and saving to show one.
    GenerateInventory(large, 70'000);
    const QString largeDat = dir.WriteInventory("large.dat", large);
    const QString copy = dir.Path("copy.dat");
    // Each display returns to the line's start with \r, writes its text and erases the rest with
    // ESC [K; the final \r and ESC [K leave the line empty. Only %1 is filled in by arg(): the %
    // after the digits is followed by no digit and stays as it is.
    const QString percent = QStringLiteral(R"((\rostrivan-dat: %1: \d+%\x1b\[K)+\r\x1b\[K)");
    const QString count = QStringLiteral(R"((\rostrivan-dat: pulling: \d+ rows\x1b\[K)+\r\x1b\[K)");
    struct Case {
        QStringList arguments;  // in order: the push puts "large" there
        QString shown;          // a pattern of all the terminal shows
    };
    // The commands run in this order because the pulls need the inventory that the first push
    // stores. After the progress exactly one line may follow, as "." does not match a line end.
    // The empty patterns of the -q cases match only a terminal on which nothing was shown.
    const Case cases[] = {
        {{"push", largeDat, "--to", Server(), "--as", "large"},
         percent.arg("loading") + percent.arg("pushing") + QRegularExpression::escape(Server()) + ".*\r\n"},
        {{"pull", Server(), "--as", "large", "-o", copy},
         count + percent.arg("saving") + QRegularExpression::escape(copy) + ".*\r\n"},
        {{"push", largeDat, "--to", Server(), "--as", "large", "-q"}, ""},
        {{"pull", Server(), "--as", "large", "-o", copy, "-q"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const TerminalRun run = RunOnATerminal(c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        // Anchored, so the pattern must account for everything shown; a stray character before,
        // between or after the steps fails the test.
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(c.shown)).match(run.shown).hasMatch())
            << run.shown.toStdString();

        // The same command again, now into a pipe: a single \r in standard error would mean that
        // progress was written where no terminal can clear it.
        const ToolRun piped = RunPipedWithProgressDue(c.arguments);
        EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
        EXPECT_FALSE(piped.err.contains('\r')) << piped.err.toStdString();
    }
    EXPECT_EQ(dir.Read("copy.dat"), dir.Read("large.dat"));
}

// A name the server could not take is refused before any server is asked
// (the one given here does not exist).
TEST_F(ServerCommands, ANameTheServerCannotTakeIsAUsageError)
{
    // Had the tool tried to connect, it would have failed with status 3 and "cannot connect";
    // status 2 therefore shows that the name was checked first.
    const QString absent = "host=/nonexistent dbname=x";
    struct Case {
        QString name;
        QString error;
    };
    // The lone surrogate DCFF is DC00 plus the byte FF, and the message must give that byte back
    // as \xff. The tab is likewise shown as \x09, and 256 characters are one over the limit.
    const Case cases[] = {
        {QString(QChar(char16_t(0xDCFF))) + "north",  // the byte FF, as a command line brings it
         "--as \u201C\\xffnorth\u201D: an inventory's name must be UTF-8"},
        {"north\tsouth",
         "--as \u201Cnorth\\x09south\u201D: an inventory's name must be a text without control "
         "characters"},
        {QString(256, u'n'), "--as \u201C" + QString(256, u'n') +
                                 "\u201D: an inventory's name may be at most 255 characters long, not 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        for (const QStringList& arguments : {QStringList{"push", dat, "--to", absent, "--as", c.name},
                                             QStringList{"pull", absent, "--as", c.name, "-o", dir.Path("x.dat")}}) {
            const ToolRun run = RunTool(arguments);
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.err, Said(c.error + " (see ostrivan-dat --help)\n"));
        }
    }
    // The longest name is taken, in characters of any size.
    const QString longest = QString::fromUcs4(std::u32string(255, U'\U0001F697').data(), 255);
    // Each of the 255 characters takes two UTF-16 units in the QString and four bytes in UTF-8,
    // 510 units or 1020 bytes in all, so a limit counted in either would refuse this name.
    const ToolRun pushed = RunTool({"push", dat, "--to", Server(), "--as", longest, "-q"});
    EXPECT_EQ(pushed.exitCode, 0) << pushed.err.toStdString();
}

TEST_F(ServerCommands, UsageErrors)
{
    // Push needs both --to and --as, pull both --as and -o, and inventories a server. A revision
    // must be a number and not negative. Status 2 keeps these mistakes apart from runs that
    // failed, even where the server given could be reached.
    const QStringList cases[] = {
        {"push", dat, "--as", "north"},
        {"push", dat, "--to", Server()},
        {"push", dat, "--to", Server(), "--as", "north", "--if-revision", "seven"},
        {"push", dat, "--to", Server(), "--as", "north", "--if-revision", "-1"},
        {"pull", Server(), "--as", "north"},
        {"pull", Server(), "-o", "x.dat"},
        {"inventories"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(RunTool(arguments).exitCode, 2);
    }
}

}  // namespace
