/*
 * Exercises the SQLite export and import through a real database file in a scratch folder. The
 * fixture exports a sample inventory there before each test; the tests then query or change the
 * file through SQLite connections of their own and hand its bytes to ReadSqlite, so the import
 * sees what another program left. The import gets nothing but those bytes, so a change has to
 * reach the main file before it can be read back. Refusals are compared as whole messages, which
 * ties these tests to the exact wording.
 */
#include "exchange/FormatError.h"
#include "exchange/SqliteExport.h"
#include "exchange/SqliteImport.h"
#include "file/FileAccessError.h"
#include "file/WholeFiles.h"
#include "tests/support/ExportedBytes.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/SampleInventory.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <sqlite3.h>

// The SQLite export as a user meets it in an SQL tool: its tables and view,
// edits brought back, and the faults the import refuses.
namespace {

QString FailureOf(QByteArray bytes) { return FaultOf(ReadSqlite, std::move(bytes)); }

class Sqlite : public testing::Test {
protected:
    void SetUp() override
    {
        FillSampleInventory(sample);
        dir.Write("inventory.sqlite", ExportedBytes(sample, WriteSqlite));
    }

    // The inventory the database holds now, read as an import reads it.
    Database ReadBack()
    {
        // A named variable is needed here: ReadSqlite takes its bytes by non-const reference,
        // which a temporary cannot bind to.
        QByteArray bytes = dir.Read("inventory.sqlite");
        return ReadSqlite(bytes);
    }

    // Runs SQL on the exported database as another program would.
    void Execute(const char* sql)
    {
        sqlite3* connection = nullptr;
        ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &connection), SQLITE_OK);
        char* error = nullptr;
        // Expected rather than asserted, so a failing script still reaches the free and the close
        // below. SQLite allocates the message; with no error it stays null, and freeing null does
        // nothing.
        EXPECT_EQ(sqlite3_exec(connection, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(connection);
    }

    // Joins the columns of a row with | and ends the row with a newline, writing NULL for a null
    // column: counters 3, 2 and 3 become "3|2|3\n".
    std::string Query(const char* sql)
    {
        sqlite3* connection = nullptr;
        EXPECT_EQ(sqlite3_open(db.toUtf8().constData(), &connection), SQLITE_OK);
        std::string rows;
        // A C callback cannot capture, so the result string travels through the void pointer.
        // Returning 0 asks SQLite for the next row; another value would stop the query.
        sqlite3_exec(
            connection, sql,
            [](void* out, int columns, char** values, char**) {
                auto& text = *static_cast<std::string*>(out);
                for (int i = 0; i < columns; ++i) text += std::string(i ? "|" : "") + (values[i] ? values[i] : "NULL");
                text += '\n';
                return 0;
            },
            &rows, nullptr);
        sqlite3_close(connection);
        return rows;
    }

    QtScratchFolder dir;
    Database sample;
    // Built from dir, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    QString db = dir.Path("inventory.sqlite");
};

TEST_F(Sqlite, TheViewListsTheCarsAsTheWindowDoes)
{
    EXPECT_EQ(Query("SELECT * FROM car_list"),
              "0|\xC5\xA0koda|Octavia, Combi|2010|AB 123\n"
              "1|Ford|Say \"hi\"|1999|X\nY\n"
              "2|\xC5\xA0koda|Octavia, Combi|-5|\xF0\x9F\x9A\x97 1\n");
    EXPECT_EQ(Query("SELECT * FROM counters"), "3|2|3\n");
    // The sample has three brands, but one has no car and so does not appear in the view. Ford
    // comes first because F is a smaller byte than the C5 that begins the other name in UTF-8.
    EXPECT_EQ(Query("SELECT brand, count(*) FROM car_list GROUP BY brand ORDER BY brand"), "Ford|1\n\xC5\xA0koda|2\n");
}

TEST_F(Sqlite, EditsInAnSqlToolComeBack)
{
    // The new car takes id 3, the value next_car_id held in the export, so the script also moves
    // that counter on to 4.
    Execute(
        "PRAGMA foreign_keys = ON;"
        "INSERT INTO cars (id, model_id, plate, year) VALUES (3, 1, 'NEW 1', 2024);"
        "UPDATE counters SET next_car_id = 4;"
        "UPDATE brands SET name = 'Ford Motor' WHERE id = 1;");
    const Database back = ReadBack();
    ASSERT_EQ(back.cars.size(), 4u);
    EXPECT_EQ(back.cars[3]->plate, u"NEW 1");
    EXPECT_EQ(back.cars[3]->model->brand->name, u"Ford Motor");
    // Model 1 had one car, the Ford in row 1 of the view; the inserted car makes two, which shows
    // that the import links cars to their models.
    EXPECT_EQ(back.models[1]->cars.size(), 2u);
    EXPECT_EQ(back.nextCarId, 4);
}

TEST_F(Sqlite, RefusesADatabaseThatBreaksALimitNamingTheRow)
{
    struct Case {
        const char* sql;
        const char* fault;
    };
    // Rowids count from 1 while ids count from 0, so rowid 2 is the second record. SQLite by
    // default checks foreign keys only on a connection that asks for it, which lets the dangling
    // ids in. The recreated cars table has columns without a type, so the plate 5 stays a number;
    // a TEXT column would turn it into a text. The counters view recurses without a limit, so
    // reading it to its end would never finish.
    const Case cases[] = {
        {"UPDATE cars SET model_id = 9 WHERE rowid = 2", "table cars, rowid 2, column model_id: no model has the id 9"},
        {"UPDATE models SET brand_id = 7 WHERE rowid = 1",
         "table models, rowid 1, column brand_id: no brand has the id 7"},
        {"UPDATE brands SET id = 3 WHERE rowid = 3",
         "table brands, rowid 3, column id: the brand id 3 is out of range (the brand counter is 3)"},
        {"UPDATE counters SET next_model_id = -1",
         "table counters, column next_model_id: the model counter is negative (-1)"},
        {"UPDATE cars SET year = 3000000000 WHERE rowid = 1",
         "table cars, rowid 1, column year: 3000000000 is beyond the 32-bit range"},
        {"UPDATE brands SET name = CAST(x'C328' AS TEXT) WHERE rowid = 2",
         "table brands, rowid 2, column name: the text is not UTF-8"},
        {"DELETE FROM counters", "table counters: has no row"},
        {"INSERT INTO counters SELECT * FROM counters", "table counters: has more than one row"},
        {"DROP VIEW car_list; DROP TABLE cars", "table cars: no such table: cars"},
        {"DROP VIEW car_list; ALTER TABLE cars RENAME TO old; CREATE TABLE cars (id, model_id, plate, year);"
         "INSERT INTO cars SELECT * FROM old; DROP TABLE old; UPDATE cars SET plate = 5 WHERE rowid = 1",
         "table cars, rowid 1, column plate: must be a text"},
        {"ALTER TABLE models DROP COLUMN door_count", "table models: no such column: door_count"},
        {"DROP TABLE counters; CREATE VIEW counters (next_brand_id, next_model_id, next_car_id) AS "
         "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT 3, 2, x FROM n",
         "table counters: is a view, not a table"},
    };
    // Written back before each case, since Execute changes the file itself and one case's damage
    // would otherwise hide the next one's fault.
    const QByteArray exported = dir.Read("inventory.sqlite");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        dir.Write("inventory.sqlite", exported);
        Execute(c.sql);
        EXPECT_EQ(FailureOf(dir.Read("inventory.sqlite")).toStdString(), c.fault);
    }
    EXPECT_EQ(FailureOf("{}").toStdString(), "is not a SQLite database");
}

// The bytes of the database alone lack what waits in its log: the file
// layer's read of a SQLite file refuses it until the log is folded in.
TEST_F(Sqlite, ChangesStillInTheWriteAheadLogAreNotReadHalf)
{
    // The journal mode is stored in the database file, so the connection opened next uses the log
    // too.
    Execute("PRAGMA journal_mode = WAL");
    sqlite3* writer = nullptr;  // holds the log open, as an SQL tool left running would
    ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "UPDATE cars SET year = 2000", nullptr, nullptr, nullptr), SQLITE_OK);
    QString pending;
    try {
        ReadWholeFile(db, nullptr, WriteAheadLog::Refused);
    } catch (const FileAccessError& error) {
        EXPECT_EQ(error.step(), FileAccessError::Step::PendingLog);
        pending = QString::fromUtf8(error.what());
    }
    // Also catches a read that did not throw, because pending is then still empty.
    EXPECT_TRUE(pending.contains("inventory.sqlite-wal holds changes not yet in the database"))
        << pending.toStdString();
    sqlite3_close(writer);  // the last connection folds the log into the database

    EXPECT_EQ(ReadBack().cars.at(2)->year, 2000);
}

TEST_F(Sqlite, ALoneSurrogateIsRefusedNamingItsRecordBeforeAnythingIsWritten)
{
    Database lone;
    ASSERT_EQ(lone.AddModel(u"B", u"4", u"M"), AddResult::Added);
    ASSERT_EQ(lone.AddCar(lone.brands[0].get(), lone.models[0].get(), u"1", u"fine"), AddResult::Added);
    // The second car gets id 1, as ids start at 0; the message expected below gives both the id
    // and the place in the list.
    ASSERT_EQ(lone.AddCar(lone.brands[0].get(), lone.models[0].get(), u"1", std::u16string(u"x") + char16_t(0xD800)),
              AddResult::Added);
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    OutputBuffer out(sink, QStringLiteral("memory"), 1);  // any byte written would reach the sink
    try {
        WriteSqlite(lone, out);
        ADD_FAILURE() << "written";
    } catch (const FormatError& error) {
        EXPECT_EQ(error.message().toStdString(),
                  "car id 1 (number 2 in the list): its plate holds a lone surrogate, "
                  "which SQLite text cannot hold exactly; the json format keeps it");
    }
    // Pushes out anything the buffer might still hold, so an empty sink shows that the refusal
    // came before the first byte.
    out.Flush();
    EXPECT_EQ(sink.data(), "");
}

}  // namespace
