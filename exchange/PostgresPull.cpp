#include "exchange/PostgresPull.h"

#include "exchange/ImportedInventory.h"
#include "exchange/PostgresCopy.h"
#include "exchange/PostgresSchema.h"
#include "exchange/Utf8.h"

#include <stdexcept>
#include <string>

namespace {

const char* const kTables[] = {"brands", "models", "cars"};

[[noreturn]] void NotOnServer(const PostgresConnection& connection, const QString& name)
{
    throw PostgresError{QStringLiteral("%1: %2 is not on the server").arg(connection.Name(), Quoted(name))};
}

struct Reader {
    PostgresConnection& connection;
    const QString& name;
    std::string key;
    // The position of each record read, per kind, to name a faulty row.
    std::vector<int32_t> positions[3];
    // The table and row being read; places are worded only for a fault.
    const char* table = "inventories";
    int32_t position = -1;

    QString Place(const char* column) const
    {
        if (position < 0)
            return QStringLiteral("table %1, inventory %2, column %3")
                .arg(QLatin1String(table), Quoted(name), QLatin1String(column));
        return QStringLiteral("table %1, inventory %2, position %3, column %4")
            .arg(QLatin1String(table), Quoted(name))
            .arg(position)
            .arg(QLatin1String(column));
    }

    // The place Link names: the counter of a kind, or a record's id or parent.
    QString PlaceOf(RecordKind kind, RecordPart part, size_t index)
    {
        static const char* const kCounters[] = {"next_brand_id", "next_model_id", "next_car_id"};
        static const char* const kParents[] = {"", "brand_id", "model_id"};
        if (part == RecordPart::Counter) {
            table = "inventories";
            position = -1;
            return Place(kCounters[int(kind)]);
        }
        table = kTables[int(kind)];
        position = positions[int(kind)][index];
        return Place(part == RecordPart::Id ? "id" : kParents[int(kind)]);
    }

    int32_t Integer(const CopyField& field, const char* column) const
    {
        int32_t value = 0;
        if (!CopyInteger(field, value))
            throw FormatError{Place(column) + QStringLiteral(": must be a 32-bit whole number")};
        return value;
    }

    // The text stays valid until the next call: one buffer serves every row.
    std::u16string_view String(const CopyField& field, const char* column)
    {
        if (field.null) throw FormatError{Place(column) + QStringLiteral(": must be a text")};
        scratch.clear();
        if (!AppendUtf16(scratch, field.bytes))
            throw FormatError{Place(column) + QStringLiteral(": the text is not UTF-8")};
        return scratch;
    }

    // Reads a table's rows of the inventory in list order: after the
    // position, `columns` (the SQL of the rest); `take` reads one row.
    template <typename Take>
    void Rows(RecordKind kind, const char* columns, size_t fieldCount, Take take)
    {
        table = kTables[int(kind)];
        const std::string sql = std::string("COPY (SELECT position, ") + columns + " FROM ostrivan." + table +
                                " WHERE inventory = " + key + " ORDER BY position) TO STDOUT (FORMAT binary)";
        std::vector<CopyField> fields;
        connection.CopyOut(sql, [&](std::string_view message) {
            try {
                if (!ReadCopyRow(message, fields)) return;
            } catch (const std::runtime_error& error) {
                throw PostgresError{QStringLiteral("%1: %2").arg(connection.Name(), QString::fromUtf8(error.what()))};
            }
            if (fields.size() != fieldCount + 1)
                throw PostgresError{QStringLiteral("%1: table %2 sent rows of another shape")
                                        .arg(connection.Name(), QLatin1String(table))};
            position = -1;
            position = Integer(fields[0], "position");
            positions[int(kind)].push_back(position);
            take(fields);
        });
    }

    Text scratch{};  // the last text read
};

}  // namespace

PulledInventory PullInventory(PostgresConnection& connection, const QString& name)
{
    const std::string nameValue = InventoryNameValue(name);
    // One snapshot for every table: a push's commit is in it or not.
    PostgresTransaction transaction(connection, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    if (!LockPostgresSchemaForReading(connection)) NotOnServer(connection, name);
    const PostgresConnection::Rows found = connection.Execute(
        "SELECT key, revision, next_brand_id, next_model_id, next_car_id FROM ostrivan.inventories WHERE name = $1",
        {nameValue});
    if (found.empty()) NotOnServer(connection, name);
    const std::vector<std::string>& row = found[0];

    ImportedInventory imported;
    Database& inventory = imported.db;
    inventory.nextBrandId = std::stoi(row[2]);
    inventory.nextModelId = std::stoi(row[3]);
    inventory.nextCarId = std::stoi(row[4]);
    Reader reader{connection, name, row[0], {}};
    reader.Rows(RecordKind::Brand, "id, name", 2, [&](const std::vector<CopyField>& fields) {
        const int32_t id = reader.Integer(fields[1], "id");
        imported.AddBrand(id, reader.String(fields[2], "name"));
    });
    reader.Rows(RecordKind::Model, "id, brand_id, name, door_count", 4, [&](const std::vector<CopyField>& fields) {
        const int32_t id = reader.Integer(fields[1], "id");
        const int32_t brandId = reader.Integer(fields[2], "brand_id");
        const std::u16string_view modelName = reader.String(fields[3], "name");
        imported.AddModel(id, brandId, modelName, reader.Integer(fields[4], "door_count"));
    });
    reader.Rows(RecordKind::Car, "id, model_id, plate, year", 4, [&](const std::vector<CopyField>& fields) {
        const int32_t id = reader.Integer(fields[1], "id");
        const int32_t modelId = reader.Integer(fields[2], "model_id");
        const std::u16string_view plate = reader.String(fields[3], "plate");
        imported.AddCar(id, modelId, plate, reader.Integer(fields[4], "year"));
    });
    transaction.Commit();

    const int64_t revision = std::stoll(row[1]);
    return {Link(std::move(imported),
                 [&](RecordKind kind, RecordPart part, size_t index) { return reader.PlaceOf(kind, part, index); }),
            revision};
}

std::vector<InventorySummary> ListInventories(PostgresConnection& connection)
{
    PostgresTransaction transaction(connection, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    std::vector<InventorySummary> listed;
    if (!LockPostgresSchemaForReading(connection)) return listed;
    const PostgresConnection::Rows rows = connection.Execute(
        "SELECT name, revision, to_char(pushed_at AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS'), pushed_by, "
        "(SELECT count(*) FROM ostrivan.cars WHERE inventory = i.key) FROM ostrivan.inventories i "
        "WHERE revision > 0 ORDER BY name");
    transaction.Commit();
    for (const std::vector<std::string>& row : rows)
        listed.push_back({QString::fromStdString(row[0]), std::stoll(row[1]), QString::fromStdString(row[2]),
                          QString::fromStdString(row[3]), std::stoll(row[4])});
    return listed;
}
