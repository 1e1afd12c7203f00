#include "exchange/SqliteImport.h"

#include "exchange/ImportedInventory.h"
#include "exchange/SqliteConnection.h"
#include "exchange/SqliteLayout.h"
#include "exchange/Utf8.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace {

struct Reader {
    sqlite3* db;
    // The rowid of each record read, per kind, to name a faulty row.
    std::vector<sqlite3_int64> rowids[3];
    // The table and row being read; places are worded only for a fault.
    const char* table = kSqliteCounterTable;
    sqlite3_int64 rowid = 0;

    QString Place(const char* column) const
    {
        if (rowid == 0) return QStringLiteral("table %1, column %2").arg(QLatin1String(table), QLatin1String(column));
        return QStringLiteral("table %1, rowid %2, column %3")
            .arg(QLatin1String(table))
            .arg(rowid)
            .arg(QLatin1String(column));
    }

    int32_t Integer(sqlite3_stmt* row, int column, const char* name) const
    {
        if (sqlite3_column_type(row, column) != SQLITE_INTEGER)
            throw FormatError{Place(name) + QStringLiteral(": must be a whole number")};
        const sqlite3_int64 value = sqlite3_column_int64(row, column);
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            throw FormatError{Place(name) + QStringLiteral(": %1 is beyond the 32-bit range").arg(value)};
        return static_cast<int32_t>(value);
    }

    // The text stays valid until the next call: one buffer serves every row.
    std::u16string_view String(sqlite3_stmt* row, int column, const char* name)
    {
        if (sqlite3_column_type(row, column) != SQLITE_TEXT)
            throw FormatError{Place(name) + QStringLiteral(": must be a text")};
        const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        scratch.clear();
        if (!AppendUtf16(scratch, std::string_view(utf8, static_cast<size_t>(sqlite3_column_bytes(row, column)))))
            throw FormatError{Place(name) + QStringLiteral(": the text is not UTF-8")};
        return scratch;
    }

    // Steps through a table's rows in rowid order; `take` reads one row.
    template <typename Take>
    void Rows(RecordKind kind, const char* sql, Take take)
    {
        table = kSqliteTables[int(kind)].name;
        const QString doing = QStringLiteral("table %1").arg(QLatin1String(table));
        const SqliteStatement statement = PrepareSql(db, sql, doing);
        int stepped;
        while ((stepped = sqlite3_step(statement.get())) == SQLITE_ROW) {
            rowid = sqlite3_column_int64(statement.get(), 0);
            rowids[int(kind)].push_back(rowid);
            take(statement.get());
        }
        if (stepped != SQLITE_DONE) FailSqlite(db, doing);
    }

    // Models and cars have rows alike: after the rowid the record's id, its
    // parent's id, a text and a number, read in that order so that the
    // first faulty column is the one named.
    using AddChild = void (ImportedInventory::*)(int32_t id, int32_t parentId, std::u16string_view text,
                                                 int32_t number);
    void Children(RecordKind kind, ImportedInventory& imported, AddChild add)
    {
        const SqliteTable& columns = kSqliteTables[int(kind)];
        const std::string sql = std::string("SELECT rowid, id, ") + columns.parent + ", " + columns.text + ", " +
                                columns.number + " FROM " + columns.name + " ORDER BY rowid";
        Rows(kind, sql.c_str(), [&](sqlite3_stmt* row) {
            const int32_t id = Integer(row, 1, "id");
            const int32_t parentId = Integer(row, 2, columns.parent);
            const std::u16string_view value = String(row, 3, columns.text);
            (imported.*add)(id, parentId, value, Integer(row, 4, columns.number));
        });
    }

    Text scratch{};  // the last text read
};

// Reads come from tables only: a view of the same name could compute rows
// without end.
void RequireTable(sqlite3* db, const char* table)
{
    const QString place = QStringLiteral("table %1").arg(QLatin1String(table));
    const SqliteStatement statement = PrepareSql(db, "SELECT type FROM sqlite_schema WHERE name = ?", place);
    sqlite3_bind_text(statement.get(), 1, table, -1, SQLITE_STATIC);
    const int stepped = sqlite3_step(statement.get());
    if (stepped == SQLITE_DONE) throw FormatError{place + QStringLiteral(": no such table: ") + QLatin1String(table)};
    if (stepped != SQLITE_ROW) FailSqlite(db, place);
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    if (!type || std::strcmp(type, "table") != 0)
        throw FormatError{place + QStringLiteral(": is a %1, not a table").arg(QString::fromUtf8(type ? type : "?"))};
}

}  // namespace

Database ReadSqlite(QByteArray& bytes)
{
    static constexpr char kHeader[] = "SQLite format 3";  // and its terminating zero
    if (bytes.size() < 100 || std::memcmp(bytes.constData(), kHeader, sizeof kHeader) != 0)
        throw FormatError{QStringLiteral("is not a SQLite database")};
    // A copy in memory has no log beside it: read it as a database without one.
    char* image = bytes.data();
    if (image[18] == 2 && image[19] == 2) image[18] = image[19] = 1;

    const SqliteConnection connection = OpenSqliteInMemory();
    sqlite3* db = connection.get();
    // The database may come from anywhere: its schema runs no function with
    // side effects, and no value may be larger than the file that holds it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH,
                  static_cast<int>(std::clamp<qsizetype>(bytes.size(), 1 << 20, std::numeric_limits<int>::max())));
    if (sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char*>(image), bytes.size(), bytes.size(),
                            SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        FailSqlite(db, QStringLiteral("SQLite"));
    RequireTable(db, kSqliteCounterTable);
    for (const SqliteTable& table : kSqliteTables) RequireTable(db, table.name);

    ImportedInventory imported;
    Database& inventory = imported.db;
    Reader reader{db, {}};
    {
        const QString place = QStringLiteral("table %1").arg(QLatin1String(kSqliteCounterTable));
        const auto& columns = kSqliteCounterColumns;
        const std::string sql = std::string("SELECT ") + columns[0] + ", " + columns[1] + ", " + columns[2] + " FROM " +
                                kSqliteCounterTable;
        const SqliteStatement counters = PrepareSql(db, sql.c_str(), place);
        if (sqlite3_step(counters.get()) != SQLITE_ROW) throw FormatError{place + QStringLiteral(": has no row")};
        inventory.nextBrandId = reader.Integer(counters.get(), 0, columns[0]);
        inventory.nextModelId = reader.Integer(counters.get(), 1, columns[1]);
        inventory.nextCarId = reader.Integer(counters.get(), 2, columns[2]);
        if (sqlite3_step(counters.get()) != SQLITE_DONE)
            throw FormatError{place + QStringLiteral(": has more than one row")};
    }
    const SqliteTable& brands = kSqliteTables[int(RecordKind::Brand)];
    const std::string brandRows =
        std::string("SELECT rowid, id, ") + brands.text + " FROM " + brands.name + " ORDER BY rowid";
    reader.Rows(RecordKind::Brand, brandRows.c_str(), [&](sqlite3_stmt* row) {
        const int32_t id = reader.Integer(row, 1, "id");
        imported.AddBrand(id, reader.String(row, 2, brands.text));
    });
    reader.Children(RecordKind::Model, imported, &ImportedInventory::AddModel);
    reader.Children(RecordKind::Car, imported, &ImportedInventory::AddCar);

    return Link(std::move(imported), [&](RecordKind kind, RecordPart part, size_t index) {
        const SqliteTable& table = kSqliteTables[int(kind)];
        if (part == RecordPart::Counter)
            return QStringLiteral("table %1, column %2")
                .arg(QLatin1String(kSqliteCounterTable), QLatin1String(kSqliteCounterColumns[int(kind)]));
        reader.table = table.name;
        reader.rowid = reader.rowids[int(kind)][index];
        return reader.Place(part == RecordPart::Id ? "id" : table.parent);
    });
}
