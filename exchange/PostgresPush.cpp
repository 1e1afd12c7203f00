#include "exchange/PostgresPush.h"

#include "exchange/PostgresCopy.h"
#include "exchange/PostgresNotices.h"
#include "exchange/PostgresSchema.h"
#include "exchange/UnholdableText.h"

#include <string>

namespace {

// PostgreSQL text holds neither a lone surrogate (UTF-8 cannot carry one)
// nor the character U+0000.
const char* UnholdableInPostgres(std::u16string_view text)
{
    if (text.find(u'\0') != std::u16string_view::npos) return "a NUL character";
    return LoneSurrogateIn(text);
}

[[noreturn]] void RefuseRevision(const PostgresConnection& connection, const QString& name, int64_t revision,
                                 int64_t expected)
{
    const QString at = revision == 0 ? QStringLiteral(
                                           "%1 is not on the server, not at revision %2: someone removed it since "
                                           "you pulled")
                                           .arg(Quoted(name))
                                           .arg(expected)
                                     : QStringLiteral(
                                           "%1 is at revision %2 on the server, not %3: someone pushed since you "
                                           "pulled")
                                           .arg(Quoted(name))
                                           .arg(revision)
                                           .arg(expected);
    throw PostgresError{QStringLiteral("%1: %2").arg(connection.Name(), at)};
}

// Locks the inventory's row for this push and returns its revision. A
// first push makes a row at revision 0 to lock; two pushes of one name
// then wait for each other here, and the later one sees the earlier one's
// revision.
int64_t LockedRevision(PostgresConnection& connection, const QString& name, const std::string& nameValue,
                       std::chrono::milliseconds patience)
{
    connection.Execute("SELECT set_config('lock_timeout', $1, true)", {std::to_string(patience.count())});
    try {
        connection.Execute(
            "INSERT INTO ostrivan.inventories (name, revision, next_brand_id, next_model_id, next_car_id, "
            "pushed_at, pushed_by) VALUES ($1, 0, 0, 0, 0, now(), session_user) ON CONFLICT (name) DO NOTHING",
            {nameValue});
        const PostgresConnection::Rows rows =
            connection.Execute("SELECT revision FROM ostrivan.inventories WHERE name = $1 FOR UPDATE", {nameValue});
        connection.Execute("SET LOCAL lock_timeout = DEFAULT");
        return std::stoll(rows[0][0]);
    } catch (const PostgresError& error) {
        if (error.sqlState() != "55P03") throw;  // lock_not_available
        throw PostgresError{QStringLiteral("%1: %2 stayed locked by another session for %3 seconds")
                                .arg(connection.Name(), Quoted(name))
                                .arg(patience.count() / 1000.0)};
    }
}

// A partition of `table` for the key: made as a table of its own, copied
// into, then attached, which builds its indexes in bulk. The check matches
// the partition's bound, so attaching it reads none of its rows; rows
// copied into a table of this transaction go in frozen, never revisited.
// `rest` writes the `columns` of a record after its key and position.
template <typename Records, typename WriteRest>
void CopyPartition(PostgresConnection& connection, const char* table, const char* columns, int columnCount,
                   const std::string& key, const Records& records, WriteRest rest)
{
    const std::string parent = std::string("ostrivan.") + table;
    const std::string partition = parent + "_" + key;
    connection.Execute(
        ("CREATE TABLE " + partition + " (LIKE " + parent + ", CHECK (inventory = " + key + "))").c_str());
    const int32_t inventory = std::stoi(key);
    connection.CopyIn(
        "COPY " + partition + " (inventory, position, " + columns + ") FROM STDIN (FORMAT binary, FREEZE)",
        [&](const CopyWriter::Send& send) {
            CopyWriter rows(send);
            for (size_t i = 0; i < records.size(); ++i) {
                rows.BeginRow(int16_t(2 + columnCount));
                rows.Integer(inventory);
                rows.Integer(int32_t(i));
                rest(rows, *records[i]);
            }
            rows.Finish();
        });
    connection.Execute(
        ("ALTER TABLE " + parent + " ATTACH PARTITION " + partition + " FOR VALUES IN (" + key + ")").c_str());
}

void CopyRows(PostgresConnection& connection, const Database& db, const std::string& key)
{
    CopyPartition(connection, "brands", "id, name", 2, key, db.brands, [](CopyWriter& rows, const Brand& brand) {
        rows.Integer(brand.id);
        rows.Text(brand.name);
    });
    CopyPartition(connection, "models", "id, brand_id, name, door_count", 4, key, db.models,
                  [](CopyWriter& rows, const CarModel& model) {
                      rows.Integer(model.id);
                      rows.Integer(model.brand->id);
                      rows.Text(model.name);
                      rows.Integer(model.doorCount);
                  });
    CopyPartition(connection, "cars", "id, model_id, plate, year", 4, key, db.cars,
                  [](CopyWriter& rows, const Car& car) {
                      rows.Integer(car.id);
                      rows.Integer(car.model->id);
                      rows.Text(car.plate);
                      rows.Integer(car.year);
                  });
}

}  // namespace

int64_t PushInventory(PostgresConnection& connection, const QString& name, const Database& db,
                      std::optional<int64_t> ifRevision, std::chrono::milliseconds patience)
{
    RefuseUnholdableTexts(db, "PostgreSQL", UnholdableInPostgres);
    const std::string nameValue = InventoryNameValue(name);

    // Whatever fails before the commit leaves the server as it was.
    PostgresTransaction transaction(connection);
    EnsurePostgresSchema(connection);
    const int64_t revision = LockedRevision(connection, name, nameValue, patience);
    if (ifRevision && *ifRevision != revision) RefuseRevision(connection, name, revision, *ifRevision);

    const std::string key = connection.Execute("SELECT nextval('ostrivan.inventory_keys')")[0][0];
    CopyRows(connection, db, key);
    const std::string pushed = connection.Execute(
        "UPDATE ostrivan.inventories SET key = $2, revision = revision + 1, next_brand_id = $3, "
        "next_model_id = $4, next_car_id = $5, pushed_at = now(), pushed_by = session_user "
        "WHERE name = $1 RETURNING revision",
        {nameValue, key, std::to_string(db.nextBrandId), std::to_string(db.nextModelId),
         std::to_string(db.nextCarId)})[0][0];
    // Sent with the commit, to every session listening: the windows that
    // have this inventory open.
    connection.Execute(
        "SELECT pg_notify($1, json_build_object('inventory', name, 'revision', revision, 'pushed_by', pushed_by, "
        "'pushed_at', pushed_at)::text) FROM ostrivan.inventories WHERE name = $2",
        {kPushChannel, nameValue});
    transaction.Commit();
    return std::stoll(pushed);
}
