#include "exchange/PostgresSchema.h"

#include "exchange/InventoryName.h"
#include "exchange/PostgresMigration.h"
#include "exchange/PostgresRights.h"

namespace {

// The tables of this version, made in a schema that may be there already
// (a role that owns it made it beforehand). Texts compare by code point
// (COLLATE "C"), as the program compares them. Each push copies its rows
// in under a generation of its own, and a row's slot is its generation
// times 2^32 plus its position in its list: one key finds an inventory's
// rows in order for a pull, and a parent by the slot its child keeps (the
// last one listed with the id, as in a .dat file). As no two tables share
// a join column, the planner cannot pair brands with cars past their
// models, whatever it guesses of tables it has no statistics of yet.
// Pushes add rows and never make tables: pushes of different inventories
// share no lock but those rows'. No index but the slots': an index on
// plates, which come in no order, takes a random write per car into an
// index of every kept revision's cars: with it a push of ten million cars
// took twenty times one of a million.
constexpr const char* kTables = R"(
CREATE SEQUENCE IF NOT EXISTS ostrivan.inventory_keys;
CREATE SEQUENCE ostrivan.generations;
CREATE TABLE ostrivan.inventories (
    name text COLLATE "C" PRIMARY KEY,
    key integer NOT NULL UNIQUE DEFAULT nextval('ostrivan.inventory_keys'),
    revision bigint NOT NULL DEFAULT 0,
    generation bigint NOT NULL DEFAULT 0
);
CREATE TABLE ostrivan.revisions (
    inventory integer NOT NULL REFERENCES ostrivan.inventories (key),
    revision bigint NOT NULL,
    generation bigint NOT NULL UNIQUE,
    pushed_at timestamptz NOT NULL,
    pushed_by text NOT NULL,
    brands integer NOT NULL,
    models integer NOT NULL,
    cars integer NOT NULL,
    next_brand_id integer NOT NULL,
    next_model_id integer NOT NULL,
    next_car_id integer NOT NULL,
    rows_kept boolean NOT NULL DEFAULT true,
    PRIMARY KEY (inventory, revision)
);
CREATE TABLE ostrivan.brands (
    slot bigint PRIMARY KEY,
    id integer NOT NULL,
    name text COLLATE "C" NOT NULL
);
CREATE TABLE ostrivan.models (
    slot bigint PRIMARY KEY,
    brand_slot bigint NOT NULL,
    id integer NOT NULL,
    brand_id integer NOT NULL,
    door_count integer NOT NULL,
    name text COLLATE "C" NOT NULL
);
CREATE TABLE ostrivan.cars (
    slot bigint PRIMARY KEY,
    model_slot bigint NOT NULL,
    id integer NOT NULL,
    model_id integer NOT NULL,
    year integer NOT NULL,
    plate text COLLATE "C" NOT NULL
);
-- Plain joins, no order: a count across inventories scans, never sorts.
CREATE VIEW ostrivan.car_list (inventory, id, brand, model, year, plate, position) AS
    SELECT i.name, c.id, b.name, m.name, c.year, c.plate, (c.slot & 4294967295)::integer
    FROM ostrivan.inventories i
    JOIN ostrivan.cars c ON c.slot >= i.generation << 32 AND c.slot < (i.generation + 1) << 32
    JOIN ostrivan.models m ON m.slot = c.model_slot
    JOIN ostrivan.brands b ON b.slot = m.brand_slot;
)";

constexpr const char* kVersionTable = R"(
CREATE TABLE ostrivan.schema_version (
    version integer NOT NULL,
    kept_revisions integer NOT NULL DEFAULT 3 CHECK (kept_revisions > 0)
);
INSERT INTO ostrivan.schema_version (version) VALUES (3);
)";

// The version the schema says it is, 0 for none; -1 without the schema.
int SchemaVersion(PostgresConnection& connection)
{
    // Read from the catalog itself: a name looked up earlier in the session
    // may still be known as missing after someone else made it.
    if (connection.Execute("SELECT EXISTS (SELECT FROM pg_catalog.pg_tables WHERE schemaname = 'ostrivan' AND "
                           "tablename = 'schema_version')")[0][0] != "t")
        return -1;
    const PostgresConnection::Rows rows = NeedingRight("SELECT on ostrivan.schema_version", [&] {
        return connection.Execute("SELECT max(version) FROM ostrivan.schema_version");
    });
    return std::stoi(rows.empty() || rows[0][0].empty() ? "0" : rows[0][0]);
}

[[noreturn]] void RefuseVersion(const PostgresConnection& connection, int version)
{
    const QString prefix = QStringLiteral("%1: the schema ostrivan there ").arg(connection.Name());
    // Whatever it is, it may hold someone's inventories: the advice keeps them.
    const QString moveAside =
        QStringLiteral("move it aside (ALTER SCHEMA ostrivan RENAME TO ostrivan_old) and push again");
    if (version == 0)
        throw PostgresError{prefix + QStringLiteral("names no version (ostrivan.schema_version is empty): if it is "
                                                    "of this release, put its row back (INSERT INTO "
                                                    "ostrivan.schema_version VALUES (%1)), else %2")
                                         .arg(kPostgresSchemaVersion)
                                         .arg(moveAside)};
    const bool newer = version > kPostgresSchemaVersion;
    QString advice =
        newer ? QStringLiteral("use a newer release") : QStringLiteral("it is from before this release; ") + moveAside;
    if (version == kPostgresVersion2) advice = QStringLiteral("any command of this ostrivan-dat migrates it in place");
    throw PostgresError{prefix + QStringLiteral("is of version %1, %2 than this ostrivan-dat knows (%3): %4")
                                     .arg(version)
                                     .arg(newer ? QStringLiteral("newer") : QStringLiteral("older"))
                                     .arg(kPostgresSchemaVersion)
                                     .arg(advice)};
}

// The lock under which the schema is made or migrated, to the end of the
// transaction: whoever waited for it then finds the work done.
void LockSchemaChanges(PostgresConnection& connection)
{
    connection.Execute("SELECT pg_advisory_xact_lock(hashtext('ostrivan schema'))");
}

}  // namespace

bool PostgresSchemaPresent(PostgresConnection& connection)
{
    const int version = SchemaVersion(connection);
    if (version < 0) return false;
    if (version != kPostgresSchemaVersion) RefuseVersion(connection, version);
    return true;
}

void EnsurePostgresSchema(PostgresConnection& connection)
{
    if (PostgresSchemaPresent(connection)) return;
    PostgresTransaction transaction(connection);
    LockSchemaChanges(connection);
    if (PostgresSchemaPresent(connection)) return;
    connection.ExecuteScript("CREATE SCHEMA IF NOT EXISTS ostrivan");
    connection.ExecuteScript(kVersionTable);
    connection.ExecuteScript(kTables);
    transaction.Commit();
}

std::optional<int64_t> MigratePostgresSchema(PostgresConnection& connection)
{
    if (SchemaVersion(connection) != kPostgresVersion2) return std::nullopt;
    PostgresTransaction transaction(connection);
    LockSchemaChanges(connection);
    if (SchemaVersion(connection) != kPostgresVersion2) return std::nullopt;
    const int64_t kept = MigrateFromVersion2(connection, [&] {
        connection.ExecuteScript(
            "ALTER TABLE ostrivan.schema_version ADD COLUMN kept_revisions integer NOT NULL DEFAULT 3 "
            "CHECK (kept_revisions > 0); UPDATE ostrivan.schema_version SET version = 3");
        connection.ExecuteScript(kTables);
    });
    transaction.Commit();
    return kept;
}

std::string InventoryNameValue(const QString& name)
{
    const QString fault = InventoryNameFault(name);
    if (!fault.isEmpty()) throw PostgresError{QStringLiteral("%1: %2").arg(Quoted(name), fault)};
    return name.toStdString();
}

QString Quoted(const QString& name) { return QStringLiteral("\u201C%1\u201D").arg(name); }
