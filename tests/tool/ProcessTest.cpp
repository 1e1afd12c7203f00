#include "tests/support/InventoryGenerator.h"
#include "tests/support/SampleInventory.h"
#include "tests/tool/Terminal.h"
#include "tests/tool/ToolTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

// The built executable, end to end: arguments, standard streams and exit
// status as a script sees them.
namespace {

TEST(Process, ExportImportAndCheckRoundTrip)
{
    SampleFolder dir;
    const QString& dat = dir.dat;

    const ToolRun csv = RunToolProcess({"export", dat, "--format", "csv"});
    EXPECT_EQ(csv.exitCode, 0);
    EXPECT_EQ(csv.out, RunTool({"export", dat, "--format", "csv"}).out);

    const ToolRun import = RunToolProcess({"import", dir.Write("cars.csv", csv.out), "-o", dir.Path("back.dat")});
    EXPECT_EQ(import.exitCode, 0) << import.err.toStdString();

    const ToolRun check = RunToolProcess({"check", dir.Path("back.dat")});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.out.toStdString(), (dir.Path("back.dat") + ": sound: 2 brands, 2 models, 3 cars\n").toStdString());
}

TEST(Process, RejectedRowsGoToStandardErrorWithExitStatus1)
{
    QtScratchFolder dir;
    const QString csv = dir.Write("rows.csv", "Brand,Model,Door count,Year,Plate no.\nA,B,4,2000,P\nA,B,4,2001,P\n");
    const ToolRun run = RunToolProcess({"import", csv, "-o", dir.Path("out.dat")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.toStdString(), (Said(csv) + ":3: A car with this plate number already exists\n").toStdString());
    EXPECT_EQ(RunToolProcess({"check", dir.Path("out.dat")}).exitCode, 0);
}

TEST(Process, DashIsStandardInputAndOutput)
{
    SampleFolder dir;
    const QString& dat = dir.dat;
    const QByteArray bytes = dir.Read("sample.dat");

    struct Case {
        QStringList fromFile;  // the same command with the file named
        QStringList fromStdin;
    };
    const Case cases[] = {
        {{"show", dat}, {"show", "-"}},
        {{"export", dat, "-f", "csv"}, {"export", "-", "-f", "csv", "-o", "-"}},
        {{"export", dat, "-f", "sqlite"}, {"export", "-", "-fsqlite", "-o-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromStdin.join(' ').toStdString());
        const ToolRun expected = RunToolProcess(c.fromFile);
        const ToolRun run = RunToolProcessWithInput(c.fromStdin, bytes);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, expected.out);
        EXPECT_FALSE(QFile::exists("-"));
    }
    const ToolRun check = RunToolProcessWithInput({"check", "-"}, bytes);
    EXPECT_EQ(check.out, "standard input: sound: 3 brands, 2 models, 3 cars\n");
    const ToolRun damaged = RunToolProcessWithInput({"check", "-"}, bytes.left(30));
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.startsWith("ostrivan-dat: standard input: The file ends inside a brand's name"));
    EXPECT_TRUE(damaged.err.endsWith(" at byte 30.\n")) << damaged.err.toStdString();

    // Standard input, like any name that tells no other format, is CSV.
    const QByteArray csv = RunToolProcess({"export", dat, "-f", "csv"}).out;
    const ToolRun imported = RunToolProcessWithInput({"import", "-", "-o", "-"}, csv);
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.err, "standard output: 3 of 3 rows taken; now 2 brands, 2 models, 3 cars\n");
    EXPECT_EQ(RunToolProcessWithInput({"check", "-"}, imported.out).exitCode, 0);
}

TEST(Process, DamagedFileAndUsageError)
{
    QtScratchFolder dir;
    const ToolRun damaged = RunToolProcess({"check", dir.Write("short.dat", QByteArray(10, '\0'))});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.startsWith(Said(dir.Path("short.dat")).toUtf8() + ": ")) << damaged.err.toStdString();
    EXPECT_EQ(damaged.err.count('\n'), 1);

    const ToolRun usage = RunToolProcess({"shwo", "x.dat"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.err, "ostrivan-dat: unknown command \"shwo\"; did you mean show? (see ostrivan-dat --help)\n");
    EXPECT_EQ(RunToolProcess({"--help"}).exitCode, 0);
}

// A reader that stops early, as head does, ends the tool by SIGPIPE
// without a word, as it ends sqlite3 and jq. The table is far larger than
// a pipe holds, so the tool is still writing when head has gone.
TEST(Process, AReaderThatStopsEarlyEndsTheRunSilently)
{
    QtScratchFolder dir;
    Database db;
    GenerateInventory(db, 20000);
    QProcess shell;
    shell.start("bash", {"-c", R"("$0" show "$1" | head -1; echo "${PIPESTATUS[0]}")", OSTRIVAN_DAT_PATH,
                         dir.WriteInventory("large.dat", db)});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.readAllStandardOutput().toStdString(), "ID     Brand      Model        Year  Plate no.\n141\n");
    EXPECT_EQ(shell.readAllStandardError().toStdString(), "");
}

// As gzip does, binary data is not written to a terminal; text still is.
TEST(Process, BinaryDataIsNotWrittenToATerminal)
{
    SampleFolder dir;
    const QString& dat = dir.dat;
    const QString csv = dir.Write("rows.csv", "Brand,Model,Door count,Year,Plate no.\nA,B,4,2000,P\n");
    struct Case {
        QStringList arguments;
        bool refused;
    };
    const Case cases[] = {
        {{"export", dat, "-f", "sqlite"}, true},
        {{"export", dat, "-f", "sqlite", "-o", "-"}, true},
        {{"import", csv, "-o", "-"}, true},
        {{"import", dir.Write("whole.json", RunTool({"export", dat}).out), "-o", "-"}, true},
        {{"export", dat, "-f", "sqlite", "-o", dir.Path("out.sqlite")}, false},
        {{"export", dat, "-f", "csv"}, false},
        {{"export", dat}, false},
        {{"show", dat}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        Terminal terminal;
        const ToolRun run =
            RunToolProcess(c.arguments, [&](QProcess& process) { terminal.BecomeStandardOutputOf(process); });
        const QByteArray shown = terminal.Shown();
        if (c.refused) {
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.err, "ostrivan-dat: refusing to write binary data to a terminal; use -o FILE\n");
            EXPECT_EQ(shown, "");
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_EQ(shown, RunTool(c.arguments).out.replace("\n", "\r\n"));  // as the terminal shows lines
        }
    }
    EXPECT_FALSE(QFile::exists(dir.Path("-")));
}

// Long work says how far it has come on a terminal, the load of the file
// and the save of one too, and clears the line before what follows; with
// -q, or on a pipe, nothing shows. The line waits for nothing here
// (OSTRIVAN_PROGRESS_AFTER_MS), so that a small file (of some megabytes)
// has it.
TEST(Process, ProgressShowsOnATerminalAndIsCleared)
{
    QtScratchFolder dir;
    QByteArray rows = "Brand,Model,Door count,Year,Plate no.\n";
    for (int i = 0; i < 70'000; ++i) rows += "A,B,4,2000,P" + QByteArray::number(i) + '\n';  // past 65,536
    const QString csv = dir.Write("rows.csv", rows);
    const QString dat = dir.Path("cars.dat");
    const QString progress = QStringLiteral(R"((\rostrivan-dat: %1: \d+%\x1b\[K)+\r\x1b\[K)");
    struct Case {
        QStringList arguments;  // in order: the import makes cars.dat
        QString shown;          // a pattern of all the terminal shows
    };
    const Case cases[] = {
        {{"import", csv, "-o", dat},
         progress.arg("importing") + progress.arg("saving") +
             QRegularExpression::escape(dat + ": 70000 of 70000 rows taken; now 1 brand, 1 model, 70000 cars\r\n")},
        {{"export", dat, "-o", dir.Path("cars.json")}, progress.arg("loading") + progress.arg("exporting")},
        {{"export", dat, "-f", "csv", "-o", dir.Path("cars.csv")}, progress.arg("loading") + progress.arg("exporting")},
        {{"export", dat, "-f", "sqlite", "-o", dir.Path("cars.sqlite")},
         progress.arg("loading") + progress.arg("exporting")},
        {{"export", dat, "-q", "-o", dir.Path("quiet.json")}, ""},
        {{"import", csv, "-q", "-o", dir.Path("quiet.dat")}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const TerminalRun run = RunOnATerminal(c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(c.shown));
        EXPECT_TRUE(pattern.match(run.shown).hasMatch()) << run.shown.toStdString();

        const ToolRun piped = RunPipedWithProgressDue(c.arguments);
        EXPECT_EQ(piped.err, "");
    }
}

}  // namespace
