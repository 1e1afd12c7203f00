#include "exchange/PostgresSchema.h"

namespace {

// Texts compare by code point (COLLATE "C"), as the program compares them.
// Plates are found by a hash index: a B-tree costs a push twice as much
// where plates come in no order, as they do in a list of cars.
constexpr const char* kSchema = R"(
CREATE SCHEMA ostrivan;
CREATE TABLE ostrivan.schema_version (version integer NOT NULL);
INSERT INTO ostrivan.schema_version VALUES (1);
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
);
CREATE TABLE ostrivan.models (
    inventory integer NOT NULL,
    position integer NOT NULL,
    id integer NOT NULL,
    brand_id integer NOT NULL,
    name text COLLATE "C" NOT NULL,
    door_count integer NOT NULL,
    PRIMARY KEY (inventory, position)
);
CREATE TABLE ostrivan.cars (
    inventory integer NOT NULL,
    position integer NOT NULL,
    id integer NOT NULL,
    model_id integer NOT NULL,
    plate text COLLATE "C" NOT NULL,
    year integer NOT NULL,
    PRIMARY KEY (inventory, position)
);
CREATE INDEX cars_by_plate ON ostrivan.cars USING hash (plate);
-- A car's model and a model's brand by id, for the view.
CREATE INDEX models_by_id ON ostrivan.models (inventory, id, position);
CREATE INDEX brands_by_id ON ostrivan.brands (inventory, id, position);
CREATE FUNCTION ostrivan.drop_rows_of_old_key() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'DELETE' OR OLD.key <> NEW.key THEN
        DELETE FROM ostrivan.cars WHERE inventory = OLD.key;
        DELETE FROM ostrivan.models WHERE inventory = OLD.key;
        DELETE FROM ostrivan.brands WHERE inventory = OLD.key;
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
    if (version > kPostgresSchemaVersion)
        throw PostgresError{QStringLiteral("%1: the schema ostrivan there is of version %2, newer than this "
                                           "ostrivan-dat knows (%3): use a newer release")
                                .arg(connection.Name())
                                .arg(version)
                                .arg(kPostgresSchemaVersion)};
    return true;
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
    bool plain = !name.isEmpty() && name.isValidUtf16();
    for (const QChar c : name) plain = plain && c.category() != QChar::Other_Control;
    if (!plain)
        throw PostgresError{
            QStringLiteral("%1: an inventory's name must be a text without control characters").arg(Quoted(name))};
    return name.toStdString();
}

QString Quoted(const QString& name) { return QStringLiteral("\u201C%1\u201D").arg(name); }
