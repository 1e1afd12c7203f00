#include "exchange/PostgresPush.h"

#include "exchange/PostgresCopy.h"
#include "exchange/PostgresInventoryLock.h"
#include "exchange/PostgresKeptRows.h"
#include "exchange/PostgresNotices.h"
#include "exchange/PostgresRevisionCheck.h"
#include "exchange/PostgresRights.h"
#include "exchange/PostgresSchema.h"
#include "exchange/UnholdableText.h"

#include <string>
#include <unordered_map>

namespace {

// PostgreSQL text holds neither a lone surrogate (UTF-8 cannot carry one)
// nor the character U+0000.
const char* UnholdableInPostgres(std::u16string_view text)
{
    if (text.find(u'\0') != std::u16string_view::npos) return "a NUL character";
    return LoneSurrogateIn(text);
}

// The position of the last record listed with each id: the parent a pull
// links a child to.
template <typename Records>
std::unordered_map<int32_t, int32_t> LastPositions(const Records& records)
{
    std::unordered_map<int32_t, int32_t> positions;
    for (size_t i = 0; i < records.size(); ++i) positions[records[i]->id] = int32_t(i);
    return positions;
}

// Copies the records into `table` under the generation: each row's slot,
// then the `columns` after it, written for each record by `rest`.
template <typename Records, typename WriteRest>
void CopyTable(PostgresConnection& connection, const char* table, const char* columns, int columnCount,
               int64_t generation, const Records& records, WriteRest rest)
{
    const std::string right = std::string("INSERT on ostrivan.") + table;
    NeedingRight(right.c_str(), [&] {
        connection.CopyIn(std::string("COPY ostrivan.") + table + " (slot, " + columns + ") FROM STDIN (FORMAT binary)",
                          [&](const CopyWriter::Send& send) {
                              CopyWriter rows(send);
                              for (size_t i = 0; i < records.size(); ++i) {
                                  rows.BeginRow(int16_t(1 + columnCount));
                                  rows.BigInteger(Slot(generation, int32_t(i)));
                                  rest(rows, *records[i]);
                              }
                              rows.Finish();
                          });
    });
}

void CopyRows(PostgresConnection& connection, const Database& db, int64_t generation)
{
    CopyTable(connection, "brands", "id, name", 2, generation, db.brands, [](CopyWriter& rows, const Brand& brand) {
        rows.Integer(brand.id);
        rows.Text(brand.name);
    });
    const std::unordered_map<int32_t, int32_t> brandAt = LastPositions(db.brands);
    CopyTable(connection, "models", "brand_slot, id, brand_id, door_count, name", 5, generation, db.models,
              [&](CopyWriter& rows, const CarModel& model) {
                  rows.BigInteger(Slot(generation, brandAt.at(model.brand->id)));
                  rows.Integer(model.id);
                  rows.Integer(model.brand->id);
                  rows.Integer(model.doorCount);
                  rows.Text(model.name);
              });
    const std::unordered_map<int32_t, int32_t> modelAt = LastPositions(db.models);
    CopyTable(connection, "cars", "model_slot, id, model_id, year, plate", 5, generation, db.cars,
              [&](CopyWriter& rows, const Car& car) {
                  rows.BigInteger(Slot(generation, modelAt.at(car.model->id)));
                  rows.Integer(car.id);
                  rows.Integer(car.model->id);
                  rows.Integer(car.year);
                  rows.Text(car.plate);
              });
}

// The inventory's row, made at revision 0 for a first push and committed at
// once, so that every push of a name waits on one row that is there.
void MakeRowToLock(PostgresConnection& connection, const std::string& nameValue)
{
    NeedingRight("INSERT on ostrivan.inventories", [&] {
        connection.Execute(
            "INSERT INTO ostrivan.inventories (name) SELECT $1 WHERE NOT EXISTS "
            "(SELECT FROM ostrivan.inventories WHERE name = $1) ON CONFLICT (name) DO NOTHING",
            {nameValue});
    });
}

// Records the revision, makes it the current one and tells the listeners,
// who hear of it at the commit.
void RecordRevision(PostgresConnection& connection, const std::string& nameValue, const LockedInventory& inventory,
                    int64_t revision, int64_t generation, const Database& db)
{
    const std::string value = std::to_string(revision), generationValue = std::to_string(generation);
    NeedingRight("UPDATE on ostrivan.inventories", [&] {
        connection.Execute("UPDATE ostrivan.inventories SET revision = $2, generation = $3 WHERE key = $1",
                           {inventory.key, value, generationValue});
    });
    NeedingRight("INSERT on ostrivan.revisions", [&] {
        connection.Execute(
            "INSERT INTO ostrivan.revisions (inventory, revision, generation, pushed_at, pushed_by, brands, models, "
            "cars, next_brand_id, next_model_id, next_car_id) "
            "VALUES ($1, $2, $9, now(), session_user, $3, $4, $5, $6, $7, $8)",
            {inventory.key, value, std::to_string(db.brands.size()), std::to_string(db.models.size()),
             std::to_string(db.cars.size()), std::to_string(db.nextBrandId), std::to_string(db.nextModelId),
             std::to_string(db.nextCarId), generationValue});
    });
    connection.Execute(
        "SELECT pg_notify($1, json_build_object('inventory', $2::text, 'revision', $3::bigint, 'pushed_by', "
        "session_user, 'pushed_at', now())::text)",
        {kPushChannel, nameValue, value});
}

}  // namespace

namespace {

// One go at the push; nothing when a drop took the inventory's row between
// its making and its locking, and the transaction is rolled back.
std::optional<PushedRevision> TryPush(PostgresConnection& connection, const QString& name, const std::string& nameValue,
                                      const Database& db, std::optional<int64_t> ifRevision,
                                      const LockPatience& patience)
{
    MakeRowToLock(connection, nameValue);
    // Whatever fails before the commit leaves the server as it was.
    PostgresTransaction transaction(connection);
    const std::optional<LockedInventory> inventory = NeedingRight(
        "UPDATE on ostrivan.inventories", [&] { return LockInventory(connection, name, nameValue, patience); });
    if (!inventory) return std::nullopt;
    if (ifRevision && *ifRevision != inventory->revision)
        RefuseRevision(connection, name, inventory->revision, *ifRevision);

    const int64_t revision = inventory->revision + 1;
    patience.Apply(connection);
    const int64_t generation = std::stoll(NeedingRight("USAGE on the sequence ostrivan.generations", [&] {
        return connection.Execute("SELECT nextval('ostrivan.generations')")[0][0];
    }));
    OldRowsRemoval removal(connection, inventory->key, revision, db.brands.size() + db.models.size() + db.cars.size(),
                           patience);
    CopyRows(connection, db, generation);
    RecordRevision(connection, nameValue, *inventory, revision, generation, db);
    transaction.Commit();
    return PushedRevision{revision, removal.Finish()};
}

}  // namespace

PushedRevision PushInventory(PostgresConnection& connection, const QString& name, const Database& db,
                             std::optional<int64_t> ifRevision, std::chrono::milliseconds patience)
{
    RefuseUnholdableTexts(db, "PostgreSQL", UnholdableInPostgres);
    const std::string nameValue = InventoryNameValue(name);
    const LockPatience lockPatience(patience);
    EnsurePostgresSchema(connection);
    while (true)
        if (std::optional<PushedRevision> pushed = TryPush(connection, name, nameValue, db, ifRevision, lockPatience))
            return *pushed;
}
