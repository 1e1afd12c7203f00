#include "tests/support/SampleInventory.h"
#include "tests/tool/ToolTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

// The import command around the formats that carry a whole inventory (their
// documents are checked in tests/exchange): the standard streams, and what a
// refused file leaves behind.
namespace {

class WholeImport : public testing::TestWithParam<const char*> {
protected:
    QtScratchFolder dir;
};

TEST_P(WholeImport, ThroughStandardInputAndOutput)
{
    Database sample;
    FillSampleInventory(sample);
    const QString dat = dir.WriteInventory("sample.dat", sample);
    const ToolRun exported = RunToolProcess({"export", dat, "-f", GetParam(), "-o", "-"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    const ToolRun imported = RunToolProcessWithInput({"import", "-", "--from", GetParam(), "-o-"}, exported.out);
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, dir.Read("sample.dat"));
    EXPECT_EQ(imported.err, "standard output: 3 brands, 2 models, 3 cars\n");
}

INSTANTIATE_TEST_SUITE_P(Formats, WholeImport, testing::Values("json", "sqlite"));

// A refused document is named with its file and ends the run with status 3,
// no inventory written; a sound one is written and counted.
TEST(WholeImportCommand, ARefusedFileIsNamedAndNothingIsWritten)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* fault;
    };
    const Case cases[] = {
        {"in.json", "[]", "$: must be an object, not a list"},
        {"cars.db", "{}", "is not a SQLite database"},
    };
    QtScratchFolder dir;
    const QString out = dir.Path("out.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.Write(c.name, c.bytes);
        const ToolRun run = RunTool({"import", file, "-o", out});
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err.toStdString(), (Said(file) + ": " + c.fault + "\n").toStdString());
        EXPECT_FALSE(QFile::exists(out));
    }
    Database sample;
    FillSampleInventory(sample);
    const QString json = dir.Path("sample.json");
    ASSERT_EQ(RunTool({"export", dir.WriteInventory("sample.dat", sample), "-o", json}).exitCode, 0);
    const ToolRun sound = RunTool({"import", json, "-o", out});
    EXPECT_EQ(sound.exitCode, 0) << sound.err.toStdString();
    EXPECT_EQ(sound.out.toStdString(), (out + ": 3 brands, 2 models, 3 cars\n").toStdString());
}

// The reader is told which file the database is, so changes still in the
// write-ahead log beside it refuse the import rather than being lost.
TEST(WholeImportCommand, ASqliteFileWithChangesStillInItsLogIsRefused)
{
    QtScratchFolder dir;
    Database sample;
    FillSampleInventory(sample);
    const QString db = dir.Path("inventory.sqlite");
    ASSERT_EQ(RunTool({"export", dir.WriteInventory("sample.dat", sample), "-f", "sqlite", "-o", db}).exitCode, 0);
    sqlite3* writer = nullptr;  // holds the log open, as an SQL tool left running would
    ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "PRAGMA journal_mode = WAL; UPDATE cars SET year = 2000", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const ToolRun pending = RunTool({"import", db, "-o", dir.Path("out.dat")});
    sqlite3_close(writer);
    EXPECT_EQ(pending.exitCode, 3);
    EXPECT_TRUE(pending.err.contains("inventory.sqlite-wal holds changes not yet in the database"))
        << pending.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.Path("out.dat")));
}

}  // namespace
