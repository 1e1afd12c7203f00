/*
 * Upgrades a version-2 schema in three steps on one connection: the old tables move to a schema of
 * their own, the callback makes the new ones under the names this frees, and SQL statements copy
 * the rows across inside the server. The copy fills ostrivan.inventories first, because the later
 * inserts join to it for each inventory's new generation. It drops the old tables last, once the
 * row counts have been taken from them.
 */
#include "exchange/PostgresMigration.h"

namespace {

// What ties the old tables together goes first: the old trigger would
// drop partitions and the view depends on the tables.
constexpr const char* kMoveAside = R"(
DROP VIEW ostrivan.car_list;
DROP TRIGGER rows_go_with_their_key ON ostrivan.inventories;
DROP FUNCTION ostrivan.drop_rows_of_old_key();
CREATE SCHEMA ostrivan_version2;
ALTER TABLE ostrivan.inventories SET SCHEMA ostrivan_version2;
ALTER TABLE ostrivan.brands SET SCHEMA ostrivan_version2;
ALTER TABLE ostrivan.models SET SCHEMA ostrivan_version2;
ALTER TABLE ostrivan.cars SET SCHEMA ostrivan_version2;
)";

// Each inventory's rows get a generation; a parent is the last one listed
// with its id, and a row whose parent is missing keeps the slot -1, so the
// pull names it as it would have before.
constexpr const char* kCopy = R"(
INSERT INTO ostrivan.inventories (name, key, revision, generation)
    SELECT name, key, revision, nextval('ostrivan.generations') FROM ostrivan_version2.inventories
    WHERE revision > 0;
INSERT INTO ostrivan.brands (slot, id, name)
    SELECT i.generation << 32 | b.position, b.id, b.name
    FROM ostrivan_version2.brands b JOIN ostrivan.inventories i ON i.key = b.inventory;
INSERT INTO ostrivan.models (slot, brand_slot, id, brand_id, door_count, name)
    SELECT i.generation << 32 | m.position, coalesce(i.generation << 32 | b.position, -1), m.id, m.brand_id,
           m.door_count, m.name
    FROM ostrivan_version2.models m JOIN ostrivan.inventories i ON i.key = m.inventory
    LEFT JOIN (SELECT inventory, id, max(position) AS position FROM ostrivan_version2.brands
               GROUP BY inventory, id) b ON b.inventory = m.inventory AND b.id = m.brand_id;
INSERT INTO ostrivan.cars (slot, model_slot, id, model_id, year, plate)
    SELECT i.generation << 32 | c.position, coalesce(i.generation << 32 | m.position, -1), c.id, c.model_id,
           c.year, c.plate
    FROM ostrivan_version2.cars c JOIN ostrivan.inventories i ON i.key = c.inventory
    LEFT JOIN (SELECT inventory, id, max(position) AS position FROM ostrivan_version2.models
               GROUP BY inventory, id) m ON m.inventory = c.inventory AND m.id = c.model_id;
INSERT INTO ostrivan.revisions (inventory, revision, generation, pushed_at, pushed_by, brands, models, cars,
                                next_brand_id, next_model_id, next_car_id)
    SELECT i.key, i.revision, i.generation, v.pushed_at, v.pushed_by,
           (SELECT count(*) FROM ostrivan_version2.brands WHERE inventory = i.key),
           (SELECT count(*) FROM ostrivan_version2.models WHERE inventory = i.key),
           (SELECT count(*) FROM ostrivan_version2.cars WHERE inventory = i.key),
           v.next_brand_id, v.next_model_id, v.next_car_id
    FROM ostrivan.inventories i JOIN ostrivan_version2.inventories v ON v.key = i.key;
DROP TABLE ostrivan_version2.cars, ostrivan_version2.models, ostrivan_version2.brands,
    ostrivan_version2.inventories;
DROP SCHEMA ostrivan_version2;
)";

}  // namespace

// Nothing here begins, commits or rolls back, so after a throw the caller's rollback is what
// brings the old tables back.
int64_t MigrateFromVersion2(PostgresConnection& connection, const std::function<void()>& makeTables)
{
    try {
        connection.ExecuteScript(kMoveAside);
        makeTables();
        // A slot packs generation and position: generation 3, position 5 becomes 3 * 4294967296 +
        // 5 = 12884901893. Where brands at positions 2 and 5 share an id, max(position) links its
        // models to the one at 5. Inventories still at revision 0 are not copied.
        connection.ExecuteScript(kCopy);
    } catch (const PostgresError& error) {
        // Locks are held until the transaction ends, so the partitions of all inventories count
        // together. Other errors pass unchanged, and the reworded one keeps its SQLSTATE for
        // callers that test it.
        if (error.sqlState() != "53200") throw;  // out_of_memory: the lock table is full
        throw PostgresError{
            error.message() + QStringLiteral("; migrating the schema ostrivan from version 2 locks every old "
                                             "partition at once: raise max_locks_per_transaction for it"),
            error.sqlState()};
    }
    // Counts the new table, so inventories left behind at revision 0 are not in the figure.
    return std::stoll(connection.Execute("SELECT count(*) FROM ostrivan.inventories")[0][0]);
}
