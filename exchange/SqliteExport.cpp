/*
 * Builds the inventory as a SQLite database in memory, then copies its serialized image to the
 * output in blocks. Texts are checked first, so a refusal leaves the output untouched. The rows go
 * in through one prepared statement per table within a single transaction, and the id indexes
 * follow once the rows are there. One UTF-8 buffer serves all the texts, which ties each bind to
 * the step that comes after it.
 */
#include "exchange/SqliteExport.h"

#include "exchange/FormatError.h"
#include "exchange/RecordKind.h"
#include "exchange/SqliteConnection.h"
#include "exchange/SqliteLayout.h"
#include "exchange/UnholdableText.h"
#include "exchange/Utf8.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>

namespace {

// Bound as UTF-8, the database's encoding: converted here, where ASCII takes
// a fast path, rather than by SQLite code unit by code unit.
void BindText(sqlite3_stmt* statement, int column, std::u16string_view text, std::string& utf8)
{
    utf8.clear();
    AppendUtf8(utf8, text);
    // A text beyond SQLite's limit is refused here rather than left bound to
    // the previous row's.
    if (utf8.size() > size_t(std::numeric_limits<int>::max()))
        throw FormatError{QStringLiteral("a text of %1 bytes is longer than SQLite can hold").arg(utf8.size())};
    // SQLITE_STATIC makes SQLite read straight from the buffer, so utf8 must stay unchanged until
    // the row is stepped. An empty text still has a non-null pointer here and is stored as '', not
    // as NULL, which the NOT NULL columns would refuse.
    if (sqlite3_bind_text(statement, column, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC) != SQLITE_OK)
        FailSqlite(sqlite3_db_handle(statement), QStringLiteral("SQLite"));
}

// "INSERT INTO table VALUES (?, ?)" with `count` parameters.
SqliteStatement PrepareInsert(sqlite3* db, const char* table, int count)
{
    // No columns are named, so parameters must be bound in the order the schema declares them. A
    // count of 3 gives "VALUES (?, ?, ?)".
    std::string sql = std::string("INSERT INTO ") + table + " VALUES (?";
    for (int i = 1; i < count; ++i) sql += ", ?";
    return PrepareSql(db, (sql + ")").c_str(), QStringLiteral("SQLite"));
}

void StepInsert(sqlite3* db, sqlite3_stmt* statement)
{
    if (sqlite3_step(statement) != SQLITE_DONE) FailSqlite(db, QStringLiteral("SQLite"));
    // Readies the statement for the next row. A reset keeps the old bindings, so each row has to
    // bind all its parameters anew.
    sqlite3_reset(statement);
}

// Models and cars have rows alike: the record's id, its parent's id, a text
// and a number.
void InsertChild(sqlite3_stmt* statement, int32_t id, int32_t parentId, std::u16string_view text, int32_t number,
                 std::string& utf8)
{
    sqlite3_bind_int(statement, 1, id);
    sqlite3_bind_int(statement, 2, parentId);
    BindText(statement, 3, text, utf8);
    sqlite3_bind_int(statement, 4, number);
    StepInsert(sqlite3_db_handle(statement), statement);
}

// Stops at the first repeat: ids 1, 2, 1 give false at the third record.
template <typename Record>
bool IdsAreUnique(const std::vector<Owned<Record>>& records)
{
    std::unordered_set<int32_t> ids;
    ids.reserve(records.size());
    for (const auto& record : records)
        if (!ids.insert(record->id).second) return false;
    return true;
}

// With repeated ids a unique index could not be created and the export would fail, so the caller
// passes what IdsAreUnique found.
void CreateIdIndex(sqlite3* db, const char* table, bool unique)
{
    const std::string sql =
        std::string(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + table + "_by_id ON " + table + " (id);";
    ExecuteSql(db, sql.c_str());
}

}  // namespace

void WriteSqlite(const Database& inventory, OutputBuffer& out)
{
    RefuseUnholdableTexts(inventory, "SQLite", LoneSurrogateIn);

    const SqliteConnection connection = OpenSqliteInMemory();
    sqlite3* db = connection.get();
    // Without a journal nothing can be rolled back, and nothing needs to be: an exception discards
    // the whole in-memory database.
    ExecuteSql(db, "PRAGMA journal_mode = OFF; BEGIN;");
    ExecuteSql(db, kSqliteSchema);
    std::string utf8;
    {
        // A single row, as the import refuses a counter table with none or with several.
        const SqliteStatement counters = PrepareInsert(db, kSqliteCounterTable, 3);
        sqlite3_bind_int(counters.get(), 1, inventory.nextBrandId);
        sqlite3_bind_int(counters.get(), 2, inventory.nextModelId);
        sqlite3_bind_int(counters.get(), 3, inventory.nextCarId);
        StepInsert(db, counters.get());

        const SqliteStatement brands = PrepareInsert(db, kSqliteTables[int(RecordKind::Brand)].name, 2);
        for (const auto& brand : inventory.brands) {
            sqlite3_bind_int(brands.get(), 1, brand->id);
            BindText(brands.get(), 2, brand->name, utf8);
            StepInsert(db, brands.get());
            out.CountRecord();
        }
        const SqliteStatement models = PrepareInsert(db, kSqliteTables[int(RecordKind::Model)].name, 4);
        for (const auto& model : inventory.models) {
            InsertChild(models.get(), model->id, model->brand->id, model->name, model->doorCount, utf8);
            out.CountRecord();
        }
        const SqliteStatement cars = PrepareInsert(db, kSqliteTables[int(RecordKind::Car)].name, 4);
        for (const auto& car : inventory.cars) {
            InsertChild(cars.get(), car->id, car->model->id, car->plate, car->year, utf8);
            out.CountRecord();
        }
    }
    // Cars get no such index: the view looks up only models and brands by id.
    CreateIdIndex(db, kSqliteTables[int(RecordKind::Brand)].name, IdsAreUnique(inventory.brands));
    CreateIdIndex(db, kSqliteTables[int(RecordKind::Model)].name, IdsAreUnique(inventory.models));
    ExecuteSql(db, "COMMIT;");

    sqlite3_int64 size = 0;
    // With flags of 0 SQLite returns a copy of its own allocation, which sqlite3_free must
    // release; null means there is no image to write.
    const std::unique_ptr<unsigned char, decltype(&sqlite3_free)> image(sqlite3_serialize(db, "main", &size, 0),
                                                                        &sqlite3_free);
    if (!image) throw std::bad_alloc();
    constexpr sqlite3_int64 kBlock = 1 << 20;
    // The last block may be short: an image of 2.5 MiB goes out as 1, 1 and 0.5 MiB.
    for (sqlite3_int64 at = 0; at < size; at += kBlock) {
        out.Append(std::string_view(reinterpret_cast<const char*>(image.get()) + at,
                                    static_cast<size_t>(std::min(kBlock, size - at))));
        out.Flush();
    }
}
