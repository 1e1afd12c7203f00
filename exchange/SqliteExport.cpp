#include "exchange/SqliteExport.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unordered_set>

#include "exchange/ImportedInventory.h"
#include "exchange/Utf8.h"

namespace {

// Rows keep the list order by rowid, as ids may repeat in a file the
// loader accepts. A parent is the last row listed with its id, as in a
// .dat file; the view finds it the same way, through the id indexes. Those
// are unique, so that the REFERENCES can be enforced, unless ids repeat.
constexpr const char* kSchema = R"(
CREATE TABLE counters (
    next_brand_id INTEGER NOT NULL,
    next_model_id INTEGER NOT NULL,
    next_car_id INTEGER NOT NULL
) STRICT;
CREATE TABLE brands (
    id INTEGER NOT NULL,
    name TEXT NOT NULL
) STRICT;
CREATE TABLE models (
    id INTEGER NOT NULL,
    brand_id INTEGER NOT NULL REFERENCES brands (id),
    name TEXT NOT NULL,
    door_count INTEGER NOT NULL
) STRICT;
CREATE TABLE cars (
    id INTEGER NOT NULL,
    model_id INTEGER NOT NULL REFERENCES models (id),
    plate TEXT NOT NULL,
    year INTEGER NOT NULL
) STRICT;
CREATE VIEW car_list (id, brand, model, year, plate) AS
    SELECT cars.id, brands.name, models.name, cars.year, cars.plate
    FROM cars
    JOIN models ON models.rowid = (SELECT max(rowid) FROM models WHERE id = cars.model_id)
    JOIN brands ON brands.rowid = (SELECT max(rowid) FROM brands WHERE id = models.brand_id)
    ORDER BY cars.rowid;
)";

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

[[noreturn]] void Fail(sqlite3* db, const QString& doing)
{
    throw FormatError{QStringLiteral("%1: %2").arg(doing, QString::fromUtf8(sqlite3_errmsg(db)))};
}

Connection OpenInMemory()
{
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    if (opened != SQLITE_OK) throw std::bad_alloc();
    return db;
}

void Execute(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db, QStringLiteral("SQLite"));
}

Statement Prepare(sqlite3* db, const char* sql, const QString& doing)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) Fail(db, doing);
    return Statement(raw);
}

bool HasLoneSurrogate(std::u16string_view text)
{
    for (size_t i = 0; i < text.size();)
        if (IsSurrogate(NextCodePoint(text, i))) return true;
    return false;
}

template <typename Record, typename Field>
void RefuseLoneSurrogates(const std::vector<Owned<Record>>& records, const char* kind, const char* field,
                          Field Record::*text)
{
    for (size_t i = 0; i < records.size(); ++i)
        if (HasLoneSurrogate(records[i].get()->*text))
            throw FormatError{QStringLiteral("%1 id %2 (number %3 in the list): its %4 holds a lone surrogate, "
                                             "which SQLite text cannot hold exactly; the json format keeps it")
                                  .arg(QLatin1String(kind))
                                  .arg(records[i]->id)
                                  .arg(i + 1)
                                  .arg(QLatin1String(field))};
}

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
    if (sqlite3_bind_text(statement, column, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC) != SQLITE_OK)
        Fail(sqlite3_db_handle(statement), QStringLiteral("SQLite"));
}

void StepInsert(sqlite3* db, sqlite3_stmt* statement)
{
    if (sqlite3_step(statement) != SQLITE_DONE) Fail(db, QStringLiteral("SQLite"));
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

template <typename Record>
bool IdsAreUnique(const std::vector<Owned<Record>>& records)
{
    std::unordered_set<int32_t> ids;
    ids.reserve(records.size());
    for (const auto& record : records)
        if (!ids.insert(record->id).second) return false;
    return true;
}

void CreateIdIndex(sqlite3* db, const char* table, bool unique)
{
    const std::string sql =
        std::string(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + table + "_by_id ON " + table + " (id);";
    Execute(db, sql.c_str());
}

}  // namespace

void WriteSqlite(const Database& inventory, OutputBuffer& out)
{
    RefuseLoneSurrogates(inventory.brands, "brand", "name", &Brand::name);
    RefuseLoneSurrogates(inventory.models, "model", "name", &CarModel::name);
    RefuseLoneSurrogates(inventory.cars, "car", "plate", &Car::plate);

    const Connection connection = OpenInMemory();
    sqlite3* db = connection.get();
    Execute(db, "PRAGMA journal_mode = OFF; BEGIN;");
    Execute(db, kSchema);
    const QString sqlite = QStringLiteral("SQLite");
    std::string utf8;
    {
        const Statement counters = Prepare(db, "INSERT INTO counters VALUES (?, ?, ?)", sqlite);
        sqlite3_bind_int(counters.get(), 1, inventory.nextBrandId);
        sqlite3_bind_int(counters.get(), 2, inventory.nextModelId);
        sqlite3_bind_int(counters.get(), 3, inventory.nextCarId);
        StepInsert(db, counters.get());

        const Statement brands = Prepare(db, "INSERT INTO brands VALUES (?, ?)", sqlite);
        for (const auto& brand : inventory.brands) {
            sqlite3_bind_int(brands.get(), 1, brand->id);
            BindText(brands.get(), 2, brand->name, utf8);
            StepInsert(db, brands.get());
        }
        const Statement models = Prepare(db, "INSERT INTO models VALUES (?, ?, ?, ?)", sqlite);
        for (const auto& model : inventory.models)
            InsertChild(models.get(), model->id, model->brand->id, model->name, model->doorCount, utf8);
        const Statement cars = Prepare(db, "INSERT INTO cars VALUES (?, ?, ?, ?)", sqlite);
        for (const auto& car : inventory.cars)
            InsertChild(cars.get(), car->id, car->model->id, car->plate, car->year, utf8);
    }
    CreateIdIndex(db, "brands", IdsAreUnique(inventory.brands));
    CreateIdIndex(db, "models", IdsAreUnique(inventory.models));
    Execute(db, "COMMIT;");

    sqlite3_int64 size = 0;
    const std::unique_ptr<unsigned char, decltype(&sqlite3_free)> image(sqlite3_serialize(db, "main", &size, 0),
                                                                        &sqlite3_free);
    if (!image) throw std::bad_alloc();
    constexpr sqlite3_int64 kBlock = 1 << 20;
    for (sqlite3_int64 at = 0; at < size; at += kBlock) {
        out.Append(std::string_view(reinterpret_cast<const char*>(image.get()) + at,
                                    static_cast<size_t>(std::min(kBlock, size - at))));
        out.Flush();
    }
}

namespace {

const char* const kTables[] = {"brands", "models", "cars"};

struct Reader {
    sqlite3* db;
    // The rowid of each record read, per kind, to name a faulty row.
    std::vector<sqlite3_int64> rowids[3];
    // The table and row being read; places are worded only for a fault.
    const char* table = "counters";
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
        table = kTables[int(kind)];
        const QString doing = QStringLiteral("table %1").arg(QLatin1String(table));
        const Statement statement = Prepare(db, sql, doing);
        int stepped;
        while ((stepped = sqlite3_step(statement.get())) == SQLITE_ROW) {
            rowid = sqlite3_column_int64(statement.get(), 0);
            rowids[int(kind)].push_back(rowid);
            take(statement.get());
        }
        if (stepped != SQLITE_DONE) Fail(db, doing);
    }

    // Models and cars have rows alike: after the rowid the record's id, its
    // parent's id, a text and a number, read in that order so that the
    // first faulty column is the one named.
    struct ChildColumns {
        const char* parent;
        const char* text;
        const char* number;
    };
    using AddChild = void (ImportedInventory::*)(int32_t id, int32_t parentId, std::u16string_view text,
                                                 int32_t number);
    void Children(RecordKind kind, const ChildColumns& columns, ImportedInventory& imported, AddChild add)
    {
        const std::string sql = std::string("SELECT rowid, id, ") + columns.parent + ", " + columns.text + ", " +
                                columns.number + " FROM " + kTables[int(kind)] + " ORDER BY rowid";
        Rows(kind, sql.c_str(), [&](sqlite3_stmt* row) {
            const int32_t id = Integer(row, 1, "id");
            const int32_t parentId = Integer(row, 2, columns.parent);
            const std::u16string_view value = String(row, 3, columns.text);
            (imported.*add)(id, parentId, value, Integer(row, 4, columns.number));
        });
    }

    Text scratch{};  // the last text read
};

// A database image read from a file whose write-ahead log is still beside
// it may lack its last changes.
void RefusePendingLog(const QString& path)
{
    if (path.isEmpty()) return;
    const QFileInfo log(path + QStringLiteral("-wal"));
    if (log.exists() && log.size() > 0)
        throw FormatError{QStringLiteral("its write-ahead log %1 holds changes not yet in the database; close the "
                                         "program that has it open, or run PRAGMA wal_checkpoint, and try again")
                              .arg(log.fileName())};
}

// Reads come from tables only: a view of the same name could compute rows
// without end.
void RequireTable(sqlite3* db, const char* table)
{
    const QString place = QStringLiteral("table %1").arg(QLatin1String(table));
    const Statement statement = Prepare(db, "SELECT type FROM sqlite_schema WHERE name = ?", place);
    sqlite3_bind_text(statement.get(), 1, table, -1, SQLITE_STATIC);
    const int stepped = sqlite3_step(statement.get());
    if (stepped == SQLITE_DONE) throw FormatError{place + QStringLiteral(": no such table: ") + QLatin1String(table)};
    if (stepped != SQLITE_ROW) Fail(db, place);
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    if (!type || std::strcmp(type, "table") != 0)
        throw FormatError{place + QStringLiteral(": is a %1, not a table").arg(QString::fromUtf8(type ? type : "?"))};
}

}  // namespace

Database ReadSqlite(QByteArray& bytes, const QString& path)
{
    static constexpr char kHeader[] = "SQLite format 3";  // and its terminating zero
    if (bytes.size() < 100 || std::memcmp(bytes.constData(), kHeader, sizeof kHeader) != 0)
        throw FormatError{QStringLiteral("is not a SQLite database")};
    RefusePendingLog(path);
    // A copy in memory has no log beside it: read it as a database without one.
    char* image = bytes.data();
    if (image[18] == 2 && image[19] == 2) image[18] = image[19] = 1;

    const Connection connection = OpenInMemory();
    sqlite3* db = connection.get();
    // The database may come from anywhere: its schema runs no function with
    // side effects, and no value may be larger than the file that holds it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH,
                  static_cast<int>(std::clamp<qsizetype>(bytes.size(), 1 << 20, std::numeric_limits<int>::max())));
    if (sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char*>(image), bytes.size(), bytes.size(),
                            SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        Fail(db, QStringLiteral("SQLite"));
    for (const char* table : {"counters", "brands", "models", "cars"}) RequireTable(db, table);

    ImportedInventory imported;
    Database& inventory = imported.db;
    Reader reader{db, {}};
    {
        const QString place = QStringLiteral("table counters");
        const Statement counters = Prepare(db, "SELECT next_brand_id, next_model_id, next_car_id FROM counters", place);
        if (sqlite3_step(counters.get()) != SQLITE_ROW) throw FormatError{place + QStringLiteral(": has no row")};
        inventory.nextBrandId = reader.Integer(counters.get(), 0, "next_brand_id");
        inventory.nextModelId = reader.Integer(counters.get(), 1, "next_model_id");
        inventory.nextCarId = reader.Integer(counters.get(), 2, "next_car_id");
        if (sqlite3_step(counters.get()) != SQLITE_DONE)
            throw FormatError{place + QStringLiteral(": has more than one row")};
    }
    reader.Rows(RecordKind::Brand, "SELECT rowid, id, name FROM brands ORDER BY rowid", [&](sqlite3_stmt* row) {
        const int32_t id = reader.Integer(row, 1, "id");
        imported.AddBrand(id, reader.String(row, 2, "name"));
    });
    reader.Children(RecordKind::Model, {"brand_id", "name", "door_count"}, imported, &ImportedInventory::AddModel);
    reader.Children(RecordKind::Car, {"model_id", "plate", "year"}, imported, &ImportedInventory::AddCar);

    return Link(std::move(imported), [&](RecordKind kind, RecordPart part, size_t index) {
        static const char* const kCounters[] = {"next_brand_id", "next_model_id", "next_car_id"};
        static const char* const kParents[] = {"", "brand_id", "model_id"};
        if (part == RecordPart::Counter)
            return QStringLiteral("table counters, column %1").arg(QLatin1String(kCounters[int(kind)]));
        reader.table = kTables[int(kind)];
        reader.rowid = reader.rowids[int(kind)][index];
        return reader.Place(part == RecordPart::Id ? "id" : kParents[int(kind)]);
    });
}
