#include <QFile>
#include <gtest/gtest.h>

#include "ToolTestSupport.h"

namespace {

class Commands : public testing::Test {
protected:
    void SetUp() override
    {
        FillSampleInventory(sample);
        dat = dir.WriteInventory("sample.dat", sample);
    }

    ScratchDir dir;
    Database sample;
    QString dat;
};

TEST_F(Commands, ShowListsTheCarsAlignedThenTheCounts)
{
    const ToolRun run = RunTool({"show", dat});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.toStdString(),
              "ID  Brand  Model           Year  Plate no.\n"
              "0   \xC5\xA0koda  Octavia, Combi  2010  AB 123\n"
              "1   Ford   Say \"hi\"        1999  X Y\n"
              "2   \xC5\xA0koda  Octavia, Combi  -5    \xF0\x9F\x9A\x97 1\n"
              "3 brands, 2 models, 3 cars\n");
}

TEST_F(Commands, ShowOfAnEmptyInventory)
{
    Database empty;
    const ToolRun run = RunTool({"show", dir.WriteInventory("empty.dat", empty)});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.toStdString(), "ID  Brand  Model  Year  Plate no.\n0 brands, 0 models, 0 cars\n");
}

TEST_F(Commands, CheckOfASoundFile)
{
    const ToolRun run = RunTool({"check", dat});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.toStdString(), (dat + ": sound: 3 brands, 2 models, 3 cars\n").toStdString());
    EXPECT_EQ(run.err, "");
}

TEST_F(Commands, CheckOfADamagedFileSaysWhatAndWhere)
{
    // Cut inside the first brand's name, whose text starts at byte 24.
    const QString cut = dir.Write("cut.dat", dir.Read("sample.dat").left(30));
    const ToolRun run = RunTool({"check", cut});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.toStdString(), (cut + ": The file ends inside a brand's name that claims 5 characters, at byte 30.\n").toStdString());
}

TEST_F(Commands, AFileThatCannotBeReadIsNamed)
{
    const QString missing = dir.Path("missing.dat");
    for (const char* command : {"show", "check", "export"}) {
        SCOPED_TRACE(command);
        const ToolRun run = RunTool({command, missing});
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err.toStdString(), (missing + ": cannot open: No such file or directory\n").toStdString());
    }
    const QString cut = dir.Write("cut.dat", dir.Read("sample.dat").left(30));
    EXPECT_EQ(RunTool({"show", cut}).exitCode, 3);
}

TEST_F(Commands, ExportToAFileWritesWhatStandardOutputGets)
{
    for (const char* format : {"json", "csv"}) {
        SCOPED_TRACE(format);
        const ToolRun toStdout = RunTool({"export", dat, "--format", format});
        const ToolRun toFile = RunTool({"export", dat, "-f", format, "-o", dir.Path("out")});
        EXPECT_EQ(toStdout.exitCode, 0);
        EXPECT_EQ(toFile.exitCode, 0);
        EXPECT_EQ(toFile.out, "");
        EXPECT_EQ(dir.Read("out"), toStdout.out);
    }
    EXPECT_EQ(RunTool({"export", dat}).out, RunTool({"export", dat, "-f", "json"}).out);
}

TEST_F(Commands, ExportThatCannotBeWrittenLeavesNoFile)
{
    const QString target = dir.Path("no/such/folder/out.json");
    const ToolRun run = RunTool({"export", dat, "-o", target});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.startsWith((target + ": cannot create: ").toUtf8())) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(Commands, UsageErrorsExplainThemselvesInOneLine)
{
    struct Case {
        QStringList arguments;
        QString reason;
    };
    const Case cases[] = {
        {{}, "no command given"},
        {{"frobnicate", dat}, "unknown command \"frobnicate\""},
        {{"show"}, "show: no file given"},
        {{"check", dat, "other.dat"}, "check: one file only, not also \"other.dat\""},
        {{"show", dat, "-o", "x"}, "show takes no -o"},
        {{"import", "a.csv", "--format", "csv", "-o", "x.dat"}, "import takes no --format"},
        {{"check", dat, "--into", "x.dat"}, "check takes no --into"},
        {{"export", dat, "--format", "xml"}, "unknown format \"xml\": json or csv"},
        {{"export", dat, "--colour"}, "Unknown option 'colour'"},
        {{"export", dat, "-o"}, "Missing value after '-o'"},
        {{"export", dat, "-o", dat}, "the output \"" + dat + "\" would replace the input file"},
        {{"import", "a.csv"}, "import needs -o OUT.dat or --into EXISTING.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.toStdString(), ("ostrivan-dat: " + c.reason + " (see ostrivan-dat --help)\n").toStdString());
    }
}

TEST_F(Commands, HelpAndVersion)
{
    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: ostrivan-dat COMMAND FILE [OPTIONS]\n"));
    EXPECT_TRUE(help.out.contains("Exit status:\n  0  "));
    EXPECT_EQ(RunTool({"show", "-h"}).out, help.out);

    const ToolRun version = RunTool({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "ostrivan-dat 1.0.0\n");
}

}  // namespace
