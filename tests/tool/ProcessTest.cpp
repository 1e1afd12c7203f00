/*
 * Starts the tool as a child process, with input either named as a file or piped in as bytes, and
 * checks what comes out of both streams and the exit status. Expected output is a literal text, or
 * the output of the same command run another way. The scratch folder supplies the input files,
 * which have to be written before the run that names them.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "tests/support/SampleInventory.h"
#include "tests/tool/ToolTestSupport.h"

// The built executable, end to end: arguments, standard streams and exit
// status as a script sees them.
namespace {

TEST(Process, ExportImportAndCheckRoundTrip)
{
    QtScratchFolder dir;
    Database sample;
    FillSampleInventory(sample);
    const QString dat = dir.WriteInventory("sample.dat", sample);

    const ToolRun csv = RunToolProcess({"export", dat, "--format", "csv"});
    EXPECT_EQ(csv.exitCode, 0);
    // The executable and RunTool must produce the same bytes for the same arguments.
    EXPECT_EQ(csv.out, RunTool({"export", dat, "--format", "csv"}).out);

    // The captured output itself becomes the input file, so anything the stream added or altered
    // would reach the import.
    const ToolRun import = RunToolProcess({"import", dir.Write("cars.csv", csv.out), "-o", dir.Path("back.dat")});
    EXPECT_EQ(import.exitCode, 0) << import.err.toStdString();

    const ToolRun check = RunToolProcess({"check", dir.Path("back.dat")});
    EXPECT_EQ(check.exitCode, 0);
    // The sample has three brands, but one has no cars and so no CSV row; two come back.
    EXPECT_EQ(check.out.toStdString(), (dir.Path("back.dat") + ": sound: 2 brands, 2 models, 3 cars\n").toStdString());
}

// Both rows carry plate P, so the second is refused. The output is written all the same, and the
// check then finds it sound.
TEST(Process, RejectedRowsGoToStandardErrorWithExitStatus1)
{
    QtScratchFolder dir;
    const QString csv = dir.Write("rows.csv", "Brand,Model,Door count,Year,Plate no.\nA,B,4,2000,P\nA,B,4,2001,P\n");
    const ToolRun run = RunToolProcess({"import", csv, "-o", dir.Path("out.dat")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.toStdString(), (csv + ":3: A car with this plate number already exists\n").toStdString());
    EXPECT_EQ(RunToolProcess({"check", dir.Path("out.dat")}).exitCode, 0);
}

TEST(Process, DashIsStandardInputAndOutput)
{
    QtScratchFolder dir;
    Database sample;
    FillSampleInventory(sample);
    const QString dat = dir.WriteInventory("sample.dat", sample);
    const QByteArray bytes = dir.Read("sample.dat");

    struct Case {
        QStringList fromFile;  // the same command with the file named
        QStringList fromStdin;
    };
    // The last case also covers option values attached to their letter, "-fsqlite" and "-o-". It
    // compares whole database files, so two exports of one inventory have to be identical byte for
    // byte.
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
        // Taking the dash for a file name would leave a file called "-" in the working directory.
        EXPECT_FALSE(QFile::exists("-"));
    }
    const ToolRun check = RunToolProcessWithInput({"check", "-"}, bytes);
    EXPECT_EQ(check.out, "standard input: sound: 3 brands, 2 models, 3 cars\n");
    // The first 30 bytes end within a brand's name, and the position reported is where the data
    // stops.
    const ToolRun damaged = RunToolProcessWithInput({"check", "-"}, bytes.left(30));
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.startsWith("standard input: The file ends inside a brand's name"));
    EXPECT_TRUE(damaged.err.endsWith(" at byte 30.\n")) << damaged.err.toStdString();

    // Standard input, like any name that tells no other format, is CSV.
    const QByteArray csv = RunToolProcess({"export", dat, "-f", "csv"}).out;
    const ToolRun imported = RunToolProcessWithInput({"import", "-", "-o", "-"}, csv);
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    // The inventory itself goes to standard output here, so the summary moves to standard error;
    // mixed in, it would corrupt the data that the next check reads.
    EXPECT_EQ(imported.err, "standard output: 3 of 3 rows taken; now 2 brands, 2 models, 3 cars\n");
    EXPECT_EQ(RunToolProcessWithInput({"check", "-"}, imported.out).exitCode, 0);
}

TEST(Process, DamagedFileAndUsageError)
{
    QtScratchFolder dir;
    const ToolRun damaged = RunToolProcess({"check", dir.Write("short.dat", QByteArray(10, '\0'))});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.startsWith(dir.Path("short.dat").toUtf8() + ": ")) << damaged.err.toStdString();
    // A single line break means a single message: the check reports one problem for the file and
    // stops there.
    EXPECT_EQ(damaged.err.count('\n'), 1);

    const ToolRun usage = RunToolProcess({"shwo", "x.dat"});
    // Status 2 is for a wrong command line, apart from 1 for a damaged file. The message is about
    // the command word alone, so x.dat need not exist.
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.err, "ostrivan-dat: unknown command \"shwo\" (see ostrivan-dat --help)\n");
    EXPECT_EQ(RunToolProcess({"--help"}).exitCode, 0);
}

}  // namespace
