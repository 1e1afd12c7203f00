#include "exchange/PostgresSchema.h"

#include "exchange/InventoryName.h"

namespace {

// Texts compare by code point (COLLATE "C"), as the program compares them.
// Plates are found by a hash index: a B-tree costs a push twice as much
// where plates come in no order, as they do in a list of cars. Each
// inventory's rows are partitions of their own, so a push builds their
// indexes in bulk and drops the old rows whole.
constexpr const char* kSchema = R"(
CREATE SCHEMA ostrivan;
CREATE TABLE ostrivan.schema_version (version integer NOT NULL);
INSERT INTO ostrivan.schema_version VALUES (2);
CREATE SEQUENCE ostrivan.inventory_keys;
CREATE TABLE ostrivan.inventories (
    name text COLLATE "C" PRIMARY KEY,
    key integer NOT NULL UNIQUE DEFAULT nextval('ostrivan.inventory_keys'),
    revision bigint NOT NULL,
    next_brand_id integer NOT NULL,
    next_model_id integer NOT NULL,
    next_car_id integer NOT NULL,
    pushed_at timestamptz NOT NULL,
    pushed_by text NOT NULL
);
CREATE TABLE ostrivan.brands (
    inventory integer NOT NULL,
    position integer NOT NULL,
    id integer NOT NULL,
    name text COLLATE "C" NOT NULL,
    PRIMARY KEY (inventory, position)
) PARTITION BY LIST (inventory);
CREATE TABLE ostrivan.models (
    inventory integer NOT NULL,
    position integer NOT NULL,
    id integer NOT NULL,
    brand_id integer NOT NULL,
    name text COLLATE "C" NOT NULL,
    door_count integer NOT NULL,
    PRIMARY KEY (inventory, position)
) PARTITION BY LIST (inventory);
CREATE TABLE ostrivan.cars (
    inventory integer NOT NULL,
    position integer NOT NULL,
    id integer NOT NULL,
    model_id integer NOT NULL,
    plate text COLLATE "C" NOT NULL,
    year integer NOT NULL,
    PRIMARY KEY (inventory, position)
) PARTITION BY LIST (inventory);
CREATE INDEX cars_by_plate ON ostrivan.cars USING hash (plate);
-- A car's model and a model's brand by id, for the view.
CREATE INDEX models_by_id ON ostrivan.models (inventory, id, position);
CREATE INDEX brands_by_id ON ostrivan.brands (inventory, id, position);
CREATE FUNCTION ostrivan.drop_rows_of_old_key() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    -- In the order a reader locks the tables, so neither waits for the other in turn.
    IF TG_OP = 'DELETE' OR OLD.key <> NEW.key THEN
        EXECUTE format('DROP TABLE IF EXISTS ostrivan.%I, ostrivan.%I, ostrivan.%I',
                       'brands_' || OLD.key, 'models_' || OLD.key, 'cars_' || OLD.key);
    END IF;
    RETURN NULL;
END
$$;
CREATE TRIGGER rows_go_with_their_key AFTER DELETE OR UPDATE OF key ON ostrivan.inventories
    FOR EACH ROW EXECUTE FUNCTION ostrivan.drop_rows_of_old_key();
-- A parent is the last one listed with its id, as in a .dat file.
CREATE VIEW ostrivan.car_list (inventory, id, brand, model, year, plate) AS
    SELECT i.name, c.id, b.name, m.name, c.year, c.plate
    FROM ostrivan.inventories i
    JOIN ostrivan.cars c ON c.inventory = i.key
    JOIN LATERAL (SELECT * FROM ostrivan.models WHERE inventory = i.key AND id = c.model_id
                  ORDER BY position DESC LIMIT 1) m ON true
    JOIN LATERAL (SELECT * FROM ostrivan.brands WHERE inventory = i.key AND id = m.brand_id
                  ORDER BY position DESC LIMIT 1) b ON true
    ORDER BY i.name, c.position;
)";

}  // namespace

bool PostgresSchemaPresent(PostgresConnection& connection)
{
    if (connection.Execute("SELECT to_regclass('ostrivan.schema_version') IS NOT NULL")[0][0] != "t") return false;
    const PostgresConnection::Rows rows = connection.Execute("SELECT max(version) FROM ostrivan.schema_version");
    const int version = std::stoi(rows.empty() || rows[0][0].empty() ? "0" : rows[0][0]);
    if (version != kPostgresSchemaVersion)
        throw PostgresError{
            QStringLiteral("%1: the schema ostrivan there is of version %2, %3 than this "
                           "ostrivan-dat knows (%4): %5")
                .arg(connection.Name())
                .arg(version)
                .arg(version > kPostgresSchemaVersion ? "newer" : "older")
                .arg(kPostgresSchemaVersion)
                .arg(version > kPostgresSchemaVersion
                         ? QStringLiteral("use a newer release")
                         : QStringLiteral("it is from before this release; drop it (DROP SCHEMA ostrivan CASCADE) and "
                                          "push again"))};
    return true;
}

bool LockPostgresSchemaForReading(PostgresConnection& connection)
{
    // The lock comes before the transaction's snapshot: a push that
    // replaces partitions then waits for this reader to end, or this reader
    // for the push's commit, which its snapshot then holds. Without the
    // schema there is nothing to lock, and nothing to read.
    connection.Execute("SAVEPOINT before_lock");
    try {
        connection.Execute("LOCK TABLE ostrivan.brands, ostrivan.models, ostrivan.cars IN ACCESS SHARE MODE");
    } catch (const PostgresError& error) {
        if (error.sqlState() != "42P01" && error.sqlState() != "3F000") throw;  // undefined_table, invalid_schema_name
        connection.Execute("ROLLBACK TO SAVEPOINT before_lock");
        PostgresSchemaPresent(connection);  // one of another version is refused all the same
        return false;
    }
    return PostgresSchemaPresent(connection);
}

void EnsurePostgresSchema(PostgresConnection& connection)
{
    if (PostgresSchemaPresent(connection)) return;
    // The first to take the lock makes the schema; whoever waited for it
    // then finds it there.
    connection.Execute("SELECT pg_advisory_xact_lock(hashtext('ostrivan schema'))");
    if (PostgresSchemaPresent(connection)) return;
    connection.ExecuteScript(kSchema);
}

std::string InventoryNameValue(const QString& name)
{
    const QString fault = InventoryNameFault(name);
    if (!fault.isEmpty()) throw PostgresError{QStringLiteral("%1: %2").arg(Quoted(name), fault)};
    return name.toStdString();
}

QString Quoted(const QString& name) { return QStringLiteral("\u201C%1\u201D").arg(name); }
