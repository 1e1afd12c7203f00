/*
 * Runs the built program as a child process and judges it from outside, by its exit code, its
 * output streams and the captions of its windows. Tests of plain answers go through RunProgram,
 * which takes the display away and waits for the program to end. Tests that need a window start
 * the program on a VirtualDisplay, poll the captions until the expected ones appear, then kill it.
 * That display is started by the first test that needs it and shared until cleanupTestCase, while
 * the scratch folder is new for each test.
 */
#include "data/Database.h"
#include "exchange/JsonExport.h"
#include "exchange/PostgresConnection.h"
#include "exchange/PostgresPush.h"
#include "tests/support/ExportedBytes.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/TestInventory.h"
#include "version/Version.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {
// The environment of a machine without a display.
QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: a value inherited from the test run, such as offscreen, could let
    // Qt start without any display.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

struct Run {
    // Stays apart from the codes the tests expect, 0, 1 and 2; RunProgram also gives -1 for a
    // crash.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run RunProgram(const QStringList& arguments, const QString& standardOutput = QString())
{
    QProcess program;
    program.setProcessEnvironment(WithoutDisplay());
    // Once redirected, the output goes to that file and Run::out comes back empty.
    if (!standardOutput.isEmpty()) program.setStandardOutputFile(standardOutput);
    program.start(QStringLiteral(OSTRIVAN_PATH), arguments);
    if (!program.waitForFinished(60000)) qWarning("ostrivan did not finish");
    // exitCode is meaningful only after a normal exit, hence the look at exitStatus first.
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1, program.readAllStandardOutput(),
            program.readAllStandardError()};
}

// An X server of the test's own. The windows of another process are out of
// reach under the offscreen platform; on an X server their captions can be
// read from outside, as a user reads them.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        server_.setProgram(QStringLiteral("Xvfb"));
        // With -displayfd 1 the server picks a free display number itself and writes it to
        // descriptor 1, its standard output, where the loop below waits for a whole line. A fixed
        // number could collide with a server already running.
        server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1024x768x24")});
        // -noreset: a server that resets whenever its last client leaves
        // (each caption listing) can refuse the program starting just then.
        server_.start();
        // The server writes its display number once it takes connections.
        while (server_.waitForReadyRead(30000) && !server_.canReadLine()) {}
        // A line "99" becomes ":99". Without a line the name stays empty, which the tests check
        // before they use the display.
        if (server_.canReadLine()) display_ = QStringLiteral(":") + QString::fromLatin1(server_.readLine().trimmed());
    }
    ~VirtualDisplay()
    {
        // A polite stop lets the server remove its lock file and socket; the wait keeps the
        // QProcess from being destroyed while it still runs.
        server_.terminate();
        server_.waitForFinished(10000);
    }
    // ":N", or empty when the server did not start.
    const QString& Name() const { return display_; }

    // The captions of the windows on it.
    QString Captions() const
    {
        QProcess list;
        // Each call runs a new client that prints the whole window tree, with each caption in
        // double quotes followed by a colon. If it fails the text is empty, and a polling caller
        // simply tries again.
        list.start(QStringLiteral("xwininfo"),
                   {QStringLiteral("-display"), display_, QStringLiteral("-root"), QStringLiteral("-tree")});
        list.waitForFinished(30000);
        return QString::fromUtf8(list.readAllStandardOutput());
    }

private:
    QProcess server_;
    QString display_;
};
}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QtScratchFolder> folder_;
    // Null until a test needs a window, so a run that skips those tests starts no server.
    std::unique_ptr<VirtualDisplay> display_;

private slots:
    // Runs before each data row as well, so files written for one row are gone in the next.
    void init() { folder_ = std::make_unique<QtScratchFolder>(); }
    void cleanupTestCase() { display_.reset(); }

    // None of these needs a display, nor asks for one.
    void optionsAnswerWithoutADisplay_data()
    {
        // Only the first line of the help is fixed here; the text after it may change freely.
        const QByteArray help = "Usage: ostrivan [FILE]\n";
        // Built from the program's own constants, so a new release needs no change here.
        const QByteArray version = QByteArray("ostrivan ") + kOstrivanVersion + " (" + kOstrivanReleaseDate + ")\n";
        const QByteArray seeHelp = " (see ostrivan --help)\n";
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");  // what standard output begins with
        QTest::addColumn<QByteArray>("err");  // all of standard error
        QTest::newRow("--help") << QStringList{"--help"} << 0 << help << QByteArray();
        QTest::newRow("--help with a file") << QStringList{"cars.dat", "--help"} << 0 << help << QByteArray();
        QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QByteArray();
        QTest::newRow("unknown long option") << QStringList{"--frobnicate"} << 2 << QByteArray()
                                             << "ostrivan: unknown option \"--frobnicate\"" + seeHelp;
        // The unknown option wins over the --help after it: exit code 2, not 0.
        QTest::newRow("unknown short option")
            << QStringList{"-x", "--help"} << 2 << QByteArray() << "ostrivan: unknown option \"-x\"" + seeHelp;
        // "Fusion" has to be taken as the value of -style; read as a file name it would not belong
        // to Qt's options at all.
        QTest::newRow("Qt's options before --help")
            << QStringList{"-style", "Fusion", "-reverse", "--help"} << 0 << help << QByteArray();
        QTest::newRow("a Qt option without its value") << QStringList{"cars.dat", "-style"} << 2 << QByteArray()
                                                       << "ostrivan: option \"-style\" needs a value" + seeHelp;
        QTest::newRow("two files") << QStringList{"a.dat", "b.dat"} << 2 << QByteArray()
                                   << "ostrivan: one file at most" + seeHelp;
        // After "--" even "--help" is a file name, so this row ends like "a file" below: exit code
        // 1 for want of a display. Its err column stays empty because the test checks such rows by
        // a fixed beginning instead.
        QTest::newRow("an option after --") << QStringList{"--", "--help"} << 1 << QByteArray() << QByteArray();
        QTest::newRow("a server without a name") << QStringList{"--server", "dbname=cars"} << 2 << QByteArray()
                                                 << "ostrivan: --server and --as go together" + seeHelp;
        QTest::newRow("a server and a file") << QStringList{"--server", "dbname=cars", "--as", "Kyiv", "cars.dat"} << 2
                                             << QByteArray() << "ostrivan: a file or a server, not both" + seeHelp;
        // An empty argument is an error of its own, not the same as giving no file.
        QTest::newRow("an empty file name")
            << QStringList{""} << 2 << QByteArray() << "ostrivan: the file name is empty" + seeHelp;
        // A file needs the window: without a display, it says so.
        QTest::newRow("a file") << QStringList{"cars.dat"} << 1 << QByteArray() << QByteArray();
    }
    void optionsAnswerWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const Run run = RunProgram(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // An empty prefix matches any output, so the error rows are decided by exit code and
        // standard error.
        QVERIFY2(run.out.startsWith(out), run.out.constData());
        // Exit code 1 stands for the missing display in this table, and just the start of that
        // message is compared.
        if (exitCode == 1)
            QVERIFY2(run.err.startsWith("ostrivan: no display"), run.err.constData());
        else
            QCOMPARE(run.err, err);
    }

    // An answer that cannot be written says why, as a failed save does.
    void aFullStandardOutputIsSaid()
    {
        for (const QString& option : {QStringLiteral("--help"), QStringLiteral("--version")}) {
            // Every write to /dev/full fails with "no space left", which brings about the error
            // without filling a disk.
            const Run run = RunProgram({option}, QStringLiteral("/dev/full"));
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(run.err, QByteArray("ostrivan: standard output: cannot write: No space left on device\n"));
        }
    }

    // -platform reaches Qt, past the program's own look for a display.
    void aPlatformIsQtsToLoad()
    {
        const Run run = RunProgram({"--platform", "nosuchplatform", "cars.dat"});
        // Any failure will do, including an abort inside Qt, which RunProgram reports as -1. The
        // quoted name in the error is what shows that the option got through.
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.err.contains("\"nosuchplatform\""), run.err.constData());
    }

    // `ostrivan FILE` as a file manager starts it: the window comes up with
    // the file open, or Untitled with the reason in a message box.
    void aFileOpensAtStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Every caption in the list must turn up in the same run: a file that fails to open needs
        // both the untitled window and the "Error" box.
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("an inventory") << QStringList{"cars.dat"} << QStringList{"cars.dat - Ostrivan"};
        QTest::newRow("a name that begins with -")
            << QStringList{"--", "-cars.dat"} << QStringList{"-cars.dat - Ostrivan"};
        QTest::newRow("Qt's options around it")
            << QStringList{"-style", "Fusion", "cars.dat", "--reverse"} << QStringList{"cars.dat - Ostrivan"};
        QTest::newRow("a JSON inventory") << QStringList{"cars.json"} << QStringList{"cars.json - Ostrivan"};
        // The star tells this row from the failed ones: the imported rows are unsaved, while a
        // failed open leaves a plain "Untitled".
        QTest::newRow("a CSV table, its rows a new inventory")
            << QStringList{"cars.csv"} << QStringList{"Untitled* - Ostrivan"};
        QTest::newRow("a damaged file") << QStringList{"damaged.dat"} << QStringList{"Untitled - Ostrivan", "Error"};
        QTest::newRow("a missing file") << QStringList{"missing.dat"} << QStringList{"Untitled - Ostrivan", "Error"};
    }
    void aFileOpensAtStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, captions);
        // Both tools are external programs, so a machine without them skips the test instead of
        // failing it.
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xwininfo").isEmpty())
            QSKIP("needs Xvfb and xwininfo");
        if (!display_) display_ = std::make_unique<VirtualDisplay>();
        QVERIFY2(!display_->Name().isEmpty(), "Xvfb did not start");

        Database two;
        AddTestCar(two, u"Tatra", u"603", 1962, u"T 603");
        AddTestCar(two, u"Lada", u"Niva", 1977, u"L 1977");
        // All files are written for every row and the row's arguments pick one; missing.dat is
        // left out on purpose.
        folder_->WriteInventory("cars.dat", two);
        folder_->WriteInventory("-cars.dat", two);
        folder_->Write("cars.json", ExportedBytes(two, WriteJson));
        folder_->Write("cars.csv", "Brand,Model,Door count,Year,Plate no.\r\nTatra,603,4,1962,T 603\r\n");
        // The explicit length keeps the two zero bytes, which would otherwise end the string after
        // one byte.
        folder_->Write("damaged.dat", QByteArray("\x03\x00\x00", 3));

        QProcess program;
        QProcessEnvironment environment = WithoutDisplay();
        // Puts back what an X client needs; WAYLAND_DISPLAY stays removed, and xcb makes Qt use
        // this server.
        environment.insert("DISPLAY", display_->Name());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(folder_->Folder());  // the file is named as a user types it
        program.start(QStringLiteral(OSTRIVAN_PATH), arguments);
        QVERIFY(program.waitForStarted());
        // Waits up to 30 seconds for each caption. The quotes and colon make the match exact:
        // "cars.dat - Ostrivan" is not found inside "-cars.dat - Ostrivan".
        for (const QString& caption : captions)
            QTRY_VERIFY2_WITH_TIMEOUT(display_->Captions().contains(QStringLiteral("\"%1\":").arg(caption)),
                                      qPrintable(display_->Captions()), 30000);
        // The program must still be up, also behind an error box, and not have ended after showing
        // its windows.
        QCOMPARE(program.state(), QProcess::Running);
        // The program would wait for a user forever, so it is killed, and then waited for before
        // the QProcess goes away.
        program.kill();
        program.waitForFinished();
    }

    // `ostrivan --server CONNINFO --as NAME`: the window comes up with the
    // server's inventory open.
    void aServerInventoryOpensAtStart()
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xwininfo").isEmpty())
            QSKIP("needs Xvfb and xwininfo");
        if (!display_) display_ = std::make_unique<VirtualDisplay>();
        QVERIFY2(!display_->Name().isEmpty(), "Xvfb did not start");
        const QString conninfo = QString::fromStdString(TestServer().ConnInfo());
        {
            // The block closes the connection before the program starts. This single push is what
            // the caption's "revision 1" refers to.
            Database two;
            AddTestCar(two, u"Tatra", u"603", 1962, u"T 603");
            PostgresConnection connection(conninfo);
            PushInventory(connection, "Kyiv", two);
        }
        QProcess program;
        QProcessEnvironment environment = WithoutDisplay();
        environment.insert("DISPLAY", display_->Name());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(OSTRIVAN_PATH), {"--server", conninfo, "--as", "Kyiv"});
        QVERIFY(program.waitForStarted());
        // The caption's dash is not ASCII, which xwininfo may not print as such.
        QTRY_VERIFY2_WITH_TIMEOUT(display_->Captions().contains(QStringLiteral("localhost (revision 1) - Ostrivan")),
                                  qPrintable(display_->Captions()), 30000);
        program.kill();
        program.waitForFinished();
    }
};

// The test process opens no window itself, so it needs no display; QProcess makes do with a
// QCoreApplication.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
