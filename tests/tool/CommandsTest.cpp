/*
 * Runs the ostrivan-dat tool on inventories in a scratch folder and checks its exit status and the
 * text of both output streams. The `Commands` fixture writes the sample inventory before each
 * test; a test that needs other contents puts another file beside it. The statuses met here are 0
 * for success, 1 for a finding such as a damaged file or a rejected row, 2 for a refused command
 * line and 3 for a file that cannot be read or written. Two tables hold refused command lines: one
 * for the commands' own checks, one for the options' spelling and values.
 */
#include "tests/support/SampleInventory.h"
#include "tests/tool/ToolTestSupport.h"
#include "version/Version.h"

#include <QFile>

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so each has its own `dir`, `sample` and
// `dat`.
class Commands : public testing::Test {
protected:
    void SetUp() override
    {
        FillSampleInventory(sample);
        // The file has to exist before a test body starts: the tests pass its path to the tool,
        // and one of them makes links to it.
        dat = dir.WriteInventory("sample.dat", sample);
    }

    QtScratchFolder dir;
    Database sample;
    QString dat;
};

TEST_F(Commands, ShowListsTheCarsAlignedThenTheCounts)
{
    const ToolRun run = RunTool({"show", dat});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // Widths count columns, not bytes: the S with caron is two bytes but one column, so "Škoda"
    // fills the 5 columns of "Brand". The model column is as wide as "Octavia, Combi", 14, and two
    // spaces follow it. The brand count is 3 although the cars use two, since a brand without cars
    // counts too.
    EXPECT_EQ(run.out.toStdString(),
              "ID  Brand  Model           Year  Plate no.\n"
              "0   \xC5\xA0koda  Octavia, Combi  2010  AB 123\n"
              "1   Ford   Say \"hi\"        1999  X Y\n"
              "2   \xC5\xA0koda  Octavia, Combi  -5    \xF0\x9F\x9A\x97 1\n"
              "3 brands, 2 models, 3 cars\n");
}

// A decomposed letter takes one column, a Chinese character two: the
// columns after them still line up on a terminal.
TEST_F(Commands, ShowAlignsByTheColumnsATerminalGives)
{
    Database db;
    // The additions are asserted, not just expected, because the lines below index `brands` and
    // `models`, which would be out of range after a failed one.
    ASSERT_EQ(db.AddModel(u"S\u030Ckoda", u"5", u"Fabia"), AddResult::Added);
    ASSERT_EQ(db.AddModel(u"\u5409\u5229", u"4", u"\u5e1d\u8c6a"), AddResult::Added);
    ASSERT_EQ(db.AddCar(db.brands[0].get(), db.models[0].get(), u"2001", u"A 1"), AddResult::Added);
    ASSERT_EQ(db.AddCar(db.brands[1].get(), db.models[1].get(), u"2015", u"B 2"), AddResult::Added);
    const ToolRun run = RunTool({"show", dir.WriteInventory("wide.dat", db)});
    EXPECT_EQ(run.exitCode, 0);
    // The decomposed brand is 7 bytes and 6 code points but 5 columns, so two spaces follow it.
    // The Chinese brand is two characters of two columns each: 4 columns, one of padding and the
    // gap of two make the three spaces after it.
    EXPECT_EQ(run.out.toStdString(),
              "ID  Brand  Model  Year  Plate no.\n"
              "0   S\xCC\x8Ckoda  Fabia  2001  A 1\n"
              "1   \xE5\x90\x89\xE5\x88\xA9   \xE5\xB8\x9D\xE8\xB1\xAA   2015  B 2\n"
              "2 brands, 2 models, 2 cars\n");
}

TEST_F(Commands, ShowOfAnEmptyInventory)
{
    Database empty;
    const ToolRun run = RunTool({"show", dir.WriteInventory("empty.dat", empty)});
    EXPECT_EQ(run.exitCode, 0);
    // With no rows the headings alone set the widths, and a count of zero takes the plural.
    EXPECT_EQ(run.out.toStdString(), "ID  Brand  Model  Year  Plate no.\n0 brands, 0 models, 0 cars\n");
}

TEST_F(Commands, CheckOfASoundFile)
{
    const ToolRun run = RunTool({"check", dat});
    EXPECT_EQ(run.exitCode, 0);
    // A sound result is the command's report, so it goes to standard output and begins with the
    // bare path.
    EXPECT_EQ(run.out.toStdString(), (dat + ": sound: 3 brands, 2 models, 3 cars\n").toStdString());
    EXPECT_EQ(run.err, "");
}

TEST_F(Commands, CheckOfADamagedFileSaysWhatAndWhere)
{
    // Cut inside the first brand's name, whose text starts at byte 24.
    const QString cut = dir.Write("cut.dat", dir.Read("sample.dat").left(30));
    // The 30 bytes kept are numbered 0 to 29, which leaves 6 bytes of the name. Byte 30 in the
    // message is therefore where the file ends, not where the name begins.
    const ToolRun run = RunTool({"check", cut});
    // A damaged file is what `check` is there to find, hence 1 and not the 3 of a file it cannot
    // open.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(
        run.err.toStdString(),
        (Said(cut) + ": The file ends inside a brand's name that claims 5 characters, at byte 30.\n").toStdString());
}

TEST_F(Commands, AFileThatCannotBeReadIsNamed)
{
    const QString missing = dir.Path("missing.dat");
    // `check` belongs in this list: a file that is not there gives it no verdict to report, so it
    // ends with 3 like the others.
    for (const char* command : {"show", "check", "export"}) {
        SCOPED_TRACE(command);
        const ToolRun run = RunTool({command, missing});
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err.toStdString(), (Said(missing) + ": cannot open: No such file or directory\n").toStdString());
    }
    const QString cut = dir.Write("cut.dat", dir.Read("sample.dat").left(30));
    // The same cut file that makes `check` end with 1 is a plain failure for `show`, which needs
    // the whole inventory.
    EXPECT_EQ(RunTool({"show", cut}).exitCode, 3);
}

TEST_F(Commands, ExportToAFileWritesWhatStandardOutputGets)
{
    for (const char* format : {"json", "csv"}) {
        SCOPED_TRACE(format);
        const ToolRun toStdout = RunTool({"export", dat, "--format", format});
        // Both passes write to the same name, so the CSV pass also shows that an export replaces
        // an existing file. The long and the short spelling of the format option are used side by
        // side.
        const ToolRun toFile = RunTool({"export", dat, "-f", format, "-o", dir.Path("out")});
        EXPECT_EQ(toStdout.exitCode, 0);
        EXPECT_EQ(toFile.exitCode, 0);
        EXPECT_EQ(toFile.out, "");
        // This compares bytes, so line ends have to agree as well.
        EXPECT_EQ(dir.Read("out"), toStdout.out);
    }
    // Without a format option the export is JSON.
    EXPECT_EQ(RunTool({"export", dat}).out, RunTool({"export", dat, "-f", "json"}).out);
}

TEST_F(Commands, ExportThatCannotBeWrittenLeavesNoFile)
{
    // The parent folders do not exist, and the export is expected to fail rather than make them.
    const QString target = dir.Path("no/such/folder/out.json");
    const ToolRun run = RunTool({"export", dat, "-o", target});
    EXPECT_EQ(run.exitCode, 3);
    // Only the start is compared, because the rest of the line is the system's reason.
    EXPECT_TRUE(run.err.startsWith((Said(target) + ": cannot create: ").toUtf8())) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(Commands, UsageErrorsExplainThemselvesInOneLine)
{
    const QString alias = dir.Path("alias.dat");
    // A hard link is a second name for the same file. Comparing paths would not tell that `alias`
    // and `dat` are one file, so the cases that use it need a check of the file's identity.
    std::filesystem::create_hard_link(dat.toStdU16String(), alias.toStdU16String());
    const QString link = dir.Path("link.dat");
#ifdef _WIN32
    // QFile::link makes a shortcut there, a file of its own.
    std::filesystem::create_hard_link(dat.toStdU16String(), link.toStdU16String());
#else
    // Here the link is a symbolic one, so the case that reads `link` and writes `alias` reaches
    // one file through two names, neither of them `dat`.
    ASSERT_TRUE(QFile::link(dat, link));
#endif
    struct Case {
        QStringList arguments;
        // The text between the tool's name and the pointer to --help, both of which the loop adds.
        QString reason;
    };
    // Inputs such as a.csv are never created and host=x is no server to rely on: these faults must
    // be found before a file is opened or a connection made, or the status would not be 2. A
    // refused option is named as it was typed, so -q and --quiet have a case each. "exprot" is
    // near enough to "export" for a hint, while "helpp" gets none, as "help" is itself no topic of
    // `help`.
    const Case cases[] = {
        {{}, "no command given"},
        {{"frobnicate", dat}, "unknown command \"frobnicate\""},
        {{"show"}, "show: no file given"},
        {{"check", dat, "other.dat"}, "check: one file only, not also \"other.dat\""},
        {{"show", dat, "-o", "x"}, "show takes no -o"},
        {{"import", "a.csv", "--format", "csv", "-o", "x.dat"}, "import takes no --format"},
        {{"check", dat, "--into", "x.dat"}, "check takes no --into"},
        {{"export", dat, "--format", "xml"}, "unknown format \"xml\": json, csv or sqlite"},
        {{"import", "a.csv", "--from", "xml", "-o", "x.dat"}, "unknown format \"xml\": json, csv or sqlite"},
        {{"export", dat, "--from", "csv"}, "export takes no --from"},
        {{"show", dat, "--strict"}, "show takes no --strict"},
        {{"show", dat, "-q"}, "show takes no -q"},
        {{"show", dat, "--quiet"}, "show takes no --quiet"},
        {{"import", "a.json", "--into", "x.dat"},
         "import --into takes CSV rows; a json file is a whole inventory: use -o"},
        {{"import", "a.json", "--strict", "-o", "x.dat"}, "import --strict applies to CSV rows only"},
        {{"help", "frobnicate"}, "help: unknown command \"frobnicate\""},
        {{"export", dat, "-o", dat}, "the output \"" + dat + "\" would replace the input file"},
        {{"export", dat, "-o", alias}, "the output \"" + alias + "\" would replace the input file"},
        {{"import", link, "-o", alias}, "the output \"" + alias + "\" would replace the input file"},
        {{"import", "a.csv"}, "import needs -o OUT.dat or --into EXISTING.dat"},
        {{"export", dat, "-d", ";"}, "export --delimiter applies to CSV only"},
        {{"import", "a.sqlite", "-d", ";", "-o", "x.dat"}, "import --delimiter applies to CSV only"},
        {{"export", dat, "-f", "csv", "-d", "|"}, "unknown delimiter \"|\": \",\", \";\" or \"tab\""},
        {{"show", dat, "-d", ";"}, "show takes no -d"},
        {{"export", dat, "-f", "sqlite", "-d", "|"}, "export --delimiter applies to CSV only"},
        {{"help", "help"}, "help: unknown command \"help\""},
        {{"help", "helpp"}, "help: unknown command \"helpp\""},
        {{"help", "exprot"}, "help: unknown command \"exprot\"; did you mean export?"},
        {{"exprot", dat}, "unknown command \"exprot\"; did you mean export?"},
        {{"help", "show", "check"}, "help: one command only"},
        {{"inventories"}, "inventories: no connection given"},
        {{"pull", "host=x", "y"}, "pull: one connection only, not also \"y\""},
        // Of several faults, the first in the order the command checks them.
        {{"push", dat, "--if-revision", "seven"}, "push needs --to CONNINFO"},
        {{"push", dat, "--to", "host=x", "--if-revision", "+1"}, "push needs --as NAME"},
        {{"push", dat, "--to", "host=x", "--as", "n", "--if-revision", "+1"},
         "--if-revision takes a revision, a whole number from 0, not \"+1\""},
        {{"pull", "host=x", "--as", "n"}, "pull needs -o FILE.dat"},
        {{"pull", "host=x", "-o", "x.dat"}, "pull needs --as NAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        // The whole of standard error is compared, so a second message or an added usage text
        // would fail the case.
        EXPECT_EQ(run.err.toStdString(), ("ostrivan-dat: " + c.reason + " (see ostrivan-dat --help)\n").toStdString());
    }
}

// QCommandLineParser's own messages name options without their dashes and
// begin with a capital; the tool rewords every one it can give.
TEST_F(Commands, ParserMessagesAreInTheToolsWords)
{
    struct Case {
        // Options only; the loop puts them after a valid command and file. Known letters in a
        // cluster are passed over, so -qz names just -z, and a repeated one is named once, as -zz
        // shows. A hint is given for a single unknown option, not for several, and unknown options
        // are reported before a missing value, as "-z", "-o" shows.
        QStringList options;
        QString reason;
    };
    // clang-format off
    const Case cases[] = {
        {{"--form"},           "unknown option '--form'; did you mean --from?"},
        {{"--qiuet"},          "unknown option '--qiuet'; did you mean --quiet?"},
        {{"--colour"},         "unknown option '--colour'"},
        {{"--form", "-z"},     "unknown options '--form', '-z'"},
        {{"-x"},               "unknown option '-x'"},
        {{"--x"},              "unknown option '--x'"},
        {{"---x"},             "unknown option '---x'"},
        {{"--=x"},             "unknown option '--=x'"},
        {{"-qz"},              "unknown option '-z'"},
        {{"-zz"},              "unknown option '-z'"},
        {{"-zy", "--colour"},  "unknown options '-z', '-y', '--colour'"},
        {{"-z", "-o"},         "unknown option '-z'"},
        {{"-o"},               "missing FILE after '-o'"},
        {{"--output"},         "missing FILE after '--output'"},
        {{"-f"},               "missing FORMAT after '-f'"},
        {{"--quiet=yes"},      "'--quiet' takes no value"},
        {{"-q=yes"},           "'-q' takes no value"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        // With `export` and an existing file in front, the options are the one thing left to
        // complain about.
        const ToolRun run = RunTool(QStringList{"export", dat} + c.options);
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
    EXPECT_EQ(RunTool({"help"}).out, help.out);

    for (const char* command : {"show", "check", "export", "import"}) {
        SCOPED_TRACE(command);
        const ToolRun one = RunTool({"help", command});
        EXPECT_EQ(one.exitCode, 0);
        // The `QByteArray` comes first because two C strings cannot be added. The space after the
        // name keeps a longer command name from matching.
        EXPECT_TRUE(one.out.startsWith(QByteArray("Usage: ostrivan-dat ") + command + " ")) << one.out.toStdString();
        // The description starts after the first blank line: in "Usage: x\n\nShows" the break is
        // at 8 and the text at 10. Its first line must also stand in the general help, so the two
        // texts have to be changed together.
        const qsizetype description = one.out.indexOf("\n\n") + 2;
        EXPECT_TRUE(help.out.contains(one.out.mid(description, one.out.indexOf('\n', description) - description)));
        // Asking for help comes before the check for a file, without which `show` alone is a usage
        // error.
        EXPECT_EQ(RunTool({command, "--help"}).out, one.out);
        EXPECT_EQ(RunTool({command, "-h"}).out, one.out);
    }

    const ToolRun version = RunTool({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Both values come from the version header, so a release needs no change here.
    EXPECT_EQ(version.out.toStdString(),
              std::string("ostrivan-dat ") + kOstrivanVersion + " (" + kOstrivanReleaseDate + ")\n");
}

TEST_F(Commands, ShortOptionsTakeTheirValuesAttached)
{
    const ToolRun spaced = RunTool({"export", dat, "-f", "csv", "-o", dir.Path("spaced.csv")});
    const ToolRun attached = RunTool({"export", dat, "-fcsv", "-o" + dir.Path("attached.csv")});
    EXPECT_EQ(spaced.exitCode, 0);
    EXPECT_EQ(attached.exitCode, 0) << attached.err.toStdString();
    EXPECT_EQ(dir.Read("attached.csv"), dir.Read("spaced.csv"));
    // Two empty files, or two in the default JSON, would also be equal; the heading proves that
    // the attached "csv" was read as the format.
    EXPECT_TRUE(dir.Read("attached.csv").startsWith("ID,Brand,"));
}

TEST_F(Commands, QuietDropsTheSummaryLine)
{
    // The second row repeats plate P and is rejected, which gives the run something to say besides
    // its summary.
    const QString csv = dir.Write("rows.csv", "Brand,Model,Door count,Year,Plate no.\nA,B,4,2000,P\nA,B,4,2001,P\n");
    const ToolRun loud = RunTool({"import", csv, "-o", dir.Path("loud.dat")});
    const ToolRun quiet = RunTool({"import", csv, "-q", "-o", dir.Path("quiet.dat")});
    EXPECT_EQ(loud.out.toStdString(),
              (dir.Path("loud.dat") + ": 1 of 2 rows taken; now 1 brand, 1 model, 1 car\n").toStdString());
    EXPECT_EQ(quiet.out, "");
    // The outputs differ between the two runs, so this also requires that the message does not
    // name the output file.
    EXPECT_EQ(quiet.err, loud.err);  // the rejected row is still reported
    // Quiet changes what is printed, not the status: a script still learns of the rejected row.
    EXPECT_EQ(quiet.exitCode, 1);
    EXPECT_EQ(dir.Read("quiet.dat"), dir.Read("loud.dat"));
    // For `check` the verdict on a sound file is the summary, so under --quiet the status alone
    // carries it.
    const ToolRun check = RunTool({"check", "--quiet", dat});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.out, "");
}

}  // namespace
