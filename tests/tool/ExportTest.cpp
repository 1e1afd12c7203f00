#include "tests/tool/ToolTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// CSV cannot carry a lone surrogate: every cell that held one is named on
// standard error and the run ends with status 1, to standard output or to a
// file; JSON keeps the exact escape. Other cells are written as they are,
// a pair of surrogates as its character and a leading "=" as it is.
TEST(ExportCommand, CsvNamesEveryCellWithALoneSurrogate)
{
    QtScratchFolder dir;
    Database db;
    ASSERT_EQ(db.AddModel(u"Lone\xD800", u"4", u"=1+1"), AddResult::Added);
    ASSERT_EQ(db.AddModel(u"Fine", u"4", u"\U0001F697"), AddResult::Added);
    Brand* lone = db.brands[0].get();
    Brand* fine = db.brands[1].get();
    ASSERT_EQ(db.AddCar(lone, db.models[0].get(), u"2000", u"A"), AddResult::Added);
    ASSERT_EQ(db.AddCar(fine, db.models[1].get(), u"2001", u"\xDC00\"q\""), AddResult::Added);
    ASSERT_EQ(db.AddCar(fine, db.models[1].get(), u"2002", u"C"), AddResult::Added);
    ASSERT_EQ(db.AddCar(lone, db.models[0].get(), u"2003", u"D\xDBFF"), AddResult::Added);
    const QString dat = dir.WriteInventory("lone.dat", db);
    const std::string expectedCsv =
        "ID,Brand,Model,Door count,Year,Plate no.\r\n"
        "0,Lone\xEF\xBF\xBD,=1+1,4,2000,A\r\n"
        "1,Fine,\xF0\x9F\x9A\x97,4,2001,\"\xEF\xBF\xBD\"\"q\"\"\"\r\n"
        "2,Fine,\xF0\x9F\x9A\x97,4,2002,C\r\n"
        "3,Lone\xEF\xBF\xBD,=1+1,4,2003,D\xEF\xBF\xBD\r\n";
    const std::string named = (Said(dat) + ": car 0: Brand holds a lone UTF-16 surrogate, written as U+FFFD\n" +
                               Said(dat) + ": car 1: Plate no. holds a lone UTF-16 surrogate, written as U+FFFD\n" +
                               Said(dat) + ": car 3: Brand holds a lone UTF-16 surrogate, written as U+FFFD\n" +
                               Said(dat) + ": car 3: Plate no. holds a lone UTF-16 surrogate, written as U+FFFD\n")
                                  .toStdString();

    const ToolRun toStdout = RunTool({"export", dat, "-f", "csv"});
    EXPECT_EQ(toStdout.exitCode, 1);
    EXPECT_EQ(toStdout.out.toStdString(), expectedCsv);
    EXPECT_EQ(toStdout.err.toStdString(), named);

    const ToolRun toFile = RunTool({"export", dat, "-f", "csv", "-o", dir.Path("out.csv")});
    EXPECT_EQ(toFile.exitCode, 1);
    EXPECT_EQ(dir.Read("out.csv").toStdString(), expectedCsv);
    EXPECT_EQ(toFile.err.toStdString(), named);

    const ToolRun json = RunTool({"export", dat});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_EQ(json.err, "");
    EXPECT_TRUE(json.out.contains("\"Lone\\ud800\"")) << json.out.toStdString();
    EXPECT_TRUE(json.out.contains("\"D\\udbff\"")) << json.out.toStdString();
}

// SQLite refuses such a text before anything is written: no file, nothing
// on standard output, the record named after the inventory file.
TEST(ExportCommand, SqliteRefusesALoneSurrogateAndWritesNothing)
{
    QtScratchFolder dir;
    Database db;
    ASSERT_EQ(db.AddModel(u"B", u"4", u"M"), AddResult::Added);
    ASSERT_EQ(db.AddCar(db.brands[0].get(), db.models[0].get(), u"1", u"fine"), AddResult::Added);
    ASSERT_EQ(db.AddCar(db.brands[0].get(), db.models[0].get(), u"1", std::u16string(u"x") + char16_t(0xD800)),
              AddResult::Added);
    const QString file = dir.WriteInventory("lone.dat", db);
    const ToolRun run = RunTool({"export", file, "-f", "sqlite", "-o", dir.Path("lone.sqlite")});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err.toStdString(),
              (Said(file) + ": car id 1 (number 2 in the list): its plate holds a lone surrogate, "
                            "which SQLite text cannot hold exactly; the json format keeps it\n")
                  .toStdString());
    EXPECT_FALSE(QFile::exists(dir.Path("lone.sqlite")));
    EXPECT_EQ(RunTool({"export", file, "-f", "sqlite"}).out, "");
}

}  // namespace
