/*
 * Reads inventories back from the server inside read-only snapshots. PullInventory first finds the
 * revision's row, which gives the generation, the next ids and the row counts recorded at the
 * push. Reader then streams the three tables by the generation's slot range into an
 * ImportedInventory, remembering each row's position. After the commit the counts are compared,
 * and Link makes the database, asking Reader for the wording of any faulty place. ListInventories
 * needs only the recorded figures and reads no brand, model or car.
 */
#include "exchange/PostgresPull.h"

#include "exchange/ImportedInventory.h"
#include "exchange/PostgresCopy.h"
#include "exchange/PostgresRights.h"
#include "exchange/PostgresSchema.h"
#include "exchange/Utf8.h"

#include <stdexcept>
#include <string>

namespace {

// Indexed by int(RecordKind), as are Reader's positions and the count columns of the pull's query;
// all must keep the same order.
const char* const kTables[] = {"brands", "models", "cars"};

[[noreturn]] void NotOnServer(const PostgresConnection& connection, const QString& name)
{
    throw PostgresError{QStringLiteral("%1: %2 is not on the server").arg(connection.Name(), Quoted(name))};
}

// A revision asked for that the server does not have, or no longer keeps.
[[noreturn]] void NoSuchRevision(PostgresConnection& connection, const QString& name, const std::string& nameValue,
                                 int64_t revision)
{
    // Runs once the pull's own query has found nothing, in the same snapshot, to learn which
    // reason to give. A row at revision 0 was made for a first push that has not committed, so it
    // counts as absent.
    const PostgresConnection::Rows current = connection.Execute(
        "SELECT revision, (SELECT max(kept_revisions) FROM ostrivan.schema_version) FROM ostrivan.inventories "
        "WHERE name = $1 AND revision > 0",
        {nameValue});
    if (current.empty()) NotOnServer(connection, name);
    // With the inventory at revision 9, asking for 12 ends here, while asking for 3 goes on to the
    // message about kept revisions.
    if (revision > std::stoll(current[0][0]))
        throw PostgresError{QStringLiteral("%1: %2 has no revision %3: it is at revision %4")
                                .arg(connection.Name(), Quoted(name))
                                .arg(revision)
                                .arg(QString::fromStdString(current[0][0]))};
    throw PostgresError{QStringLiteral("%1: revision %2 of %3 is no longer kept: the server keeps the last %4 "
                                       "(ostrivan-dat history lists them)")
                            .arg(connection.Name())
                            .arg(revision)
                            .arg(Quoted(name), QString::fromStdString(current[0][1]))};
}

// Holds the connection and name by reference, so both must outlive it. The table and position
// members follow the reading, and every fault message is worded from them.
struct Reader {
    PostgresConnection& connection;
    const QString& name;
    std::string generation;
    std::string revision;
    // The position of each record read, per kind, to name a faulty row.
    std::vector<int32_t> positions[3];
    // The table and row being read; places are worded only for a fault.
    const char* table = "revisions";
    // -1 means that no row is known, and Place then leaves the position out.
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
        // The counters are columns of the revision's single row, so there is no position to name.
        if (part == RecordPart::Counter) {
            table = "revisions";
            position = -1;
            return Place(kCounters[int(kind)]);
        }
        table = kTables[int(kind)];
        // Link counts records in the order they were read, which differs from the list position
        // where there are gaps: after positions 0, 1 and 3, index 2 is position 3.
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
        // AppendUtf16 adds to what is there, so the last row's text has to go first.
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
        // For generation 3 the range runs from 12884901888 up to, but not including, 17179869184,
        // and the mask turns slot 12884901893 back into position 5. The bigint cast matters
        // because a small literal would be a 32-bit integer, too narrow for the shifted value.
        // COPY takes no parameters, so the generation goes into the text as the digits the server
        // returned. Without ORDER BY the rows could come in any order.
        const std::string sql = std::string("COPY (SELECT (slot & 4294967295)::integer, ") + columns +
                                " FROM ostrivan." + table + " WHERE slot >= " + generation +
                                "::bigint << 32 AND slot < (" + generation +
                                "::bigint + 1) << 32 ORDER BY slot) TO STDOUT (FORMAT binary)";
        const std::string right = std::string("SELECT on ostrivan.") + table;
        std::vector<CopyField> fields;
        NeedingRight(right.c_str(), [&] {
            connection.CopyOut(sql, [&](std::string_view message) {
                // Only the decoding is inside this try, so a FormatError thrown by `take` is not
                // reworded as a server error.
                try {
                    if (!ReadCopyRow(message, fields)) return;
                } catch (const std::runtime_error& error) {
                    throw PostgresError{
                        QStringLiteral("%1: %2").arg(connection.Name(), QString::fromUtf8(error.what()))};
                }
                // fieldCount leaves out the position: brands ask for 2 columns and must get 3
                // fields. The callers index the fields relying on this test.
                if (fields.size() != fieldCount + 1)
                    throw PostgresError{QStringLiteral("%1: table %2 sent rows of another shape")
                                            .arg(connection.Name(), QLatin1String(table))};
                // Reset first, so that a fault in the position column itself is not blamed on the
                // row before.
                position = -1;
                position = Integer(fields[0], "position");
                // Added before `take` runs, one entry per row, which keeps the index of a record
                // and of its position the same.
                positions[int(kind)].push_back(position);
                take(fields);
            });
        });
    }

    // The rows read against the count the push recorded: rows deleted or
    // added on the server since would make another inventory.
    void CheckCount(RecordKind kind, const std::string& pushed) const
    {
        const size_t read = positions[int(kind)].size();
        if (std::to_string(read) != pushed)
            throw FormatError{QStringLiteral("table %1, inventory %2: %3 rows of revision %4, not the %5 it was "
                                             "pushed with")
                                  .arg(QLatin1String(kTables[int(kind)]), Quoted(name))
                                  .arg(read)
                                  .arg(QString::fromStdString(revision), QString::fromStdString(pushed))};
    }

    Text scratch{};  // the last text read
};

}  // namespace

PulledInventory PullInventory(PostgresConnection& connection, const QString& name, std::optional<int64_t> revision)
{
    const std::string nameValue = InventoryNameValue(name);
    // One snapshot for every table: a push's commit is in it or not.
    PostgresTransaction transaction(connection, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    if (!PostgresSchemaPresent(connection)) NotOnServer(connection, name);
    const PostgresConnection::Rows found = NeedingRight("SELECT on ostrivan.inventories and ostrivan.revisions", [&] {
        // Pushes number revisions from 1, which leaves 0 free to ask for the current one. An
        // inventory still at revision 0 has no row in ostrivan.revisions, so the join drops it, as
        // rows_kept does a revision whose rows were removed.
        return connection.Execute(
            "SELECT r.generation, r.revision, r.next_brand_id, r.next_model_id, r.next_car_id, r.brands, r.models, "
            "r.cars "
            "FROM ostrivan.inventories i JOIN ostrivan.revisions r ON r.inventory = i.key "
            "AND r.revision = CASE WHEN $2 = 0 THEN i.revision ELSE $2 END AND r.rows_kept WHERE i.name = $1",
            {nameValue, std::to_string(revision.value_or(0))});
    });
    if (found.empty()) {
        if (revision) NoSuchRevision(connection, name, nameValue, *revision);
        NotOnServer(connection, name);
    }
    const std::vector<std::string>& row = found[0];

    ImportedInventory imported;
    Database& inventory = imported.db;
    inventory.nextBrandId = std::stoi(row[2]);
    inventory.nextModelId = std::stoi(row[3]);
    inventory.nextCarId = std::stoi(row[4]);
    // The values fill Reader's members in the order they are declared: row[0] is the generation,
    // row[1] the revision.
    Reader reader{connection, name, row[0], row[1], {}};
    reader.Rows(RecordKind::Brand, "id, name", 2, [&](const std::vector<CopyField>& fields) {
        const int32_t id = reader.Integer(fields[1], "id");
        imported.AddBrand(id, reader.String(fields[2], "name"));
    });
    reader.Rows(RecordKind::Model, "id, brand_id, name, door_count", 4, [&](const std::vector<CopyField>& fields) {
        const int32_t id = reader.Integer(fields[1], "id");
        const int32_t brandId = reader.Integer(fields[2], "brand_id");
        const std::u16string_view modelName = reader.String(fields[3], "name");
        // modelName points into the reader's one text buffer, which Integer leaves alone; a second
        // String call before AddModel would overwrite it.
        imported.AddModel(id, brandId, modelName, reader.Integer(fields[4], "door_count"));
    });
    reader.Rows(RecordKind::Car, "id, model_id, plate, year", 4, [&](const std::vector<CopyField>& fields) {
        const int32_t id = reader.Integer(fields[1], "id");
        const int32_t modelId = reader.Integer(fields[2], "model_id");
        const std::u16string_view plate = reader.String(fields[3], "plate");
        imported.AddCar(id, modelId, plate, reader.Integer(fields[4], "year"));
    });
    // Every row is in memory by now, so the checks below need not hold the transaction open.
    transaction.Commit();
    // Columns 5 to 7 are the recorded counts, so cars are checked against row[7].
    for (const RecordKind kind : {RecordKind::Brand, RecordKind::Model, RecordKind::Car})
        reader.CheckCount(kind, row[5 + int(kind)]);

    // The revision comes from the row found, so a pull of the current one tells the caller which
    // it got.
    return {Link(std::move(imported),
                 [&](RecordKind kind, RecordPart part, size_t index) { return reader.PlaceOf(kind, part, index); }),
            std::stoll(row[1])};
}

std::vector<InventorySummary> ListInventories(PostgresConnection& connection)
{
    PostgresTransaction transaction(connection, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    std::vector<InventorySummary> listed;
    // Without the schema there has been no push, which makes an empty list the answer, where a
    // pull throws.
    if (!PostgresSchemaPresent(connection)) return listed;
    // The counts the pushes recorded: no count of rows, so the cost stays
    // that of the list itself at any number of inventories.
    const PostgresConnection::Rows rows = NeedingRight("SELECT on ostrivan.inventories and ostrivan.revisions", [&] {
        // The inner join leaves out an inventory whose first push has not committed, since it has
        // no revision row yet.
        return connection.Execute(
            "SELECT i.name, i.revision, to_char(r.pushed_at AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS'), "
            "r.pushed_by, r.cars FROM ostrivan.inventories i JOIN ostrivan.revisions r ON r.inventory = i.key "
            "AND r.revision = i.revision ORDER BY i.name");
    });
    transaction.Commit();
    for (const std::vector<std::string>& row : rows)
        listed.push_back({QString::fromStdString(row[0]), std::stoll(row[1]), QString::fromStdString(row[2]),
                          QString::fromStdString(row[3]), std::stoll(row[4])});
    return listed;
}
