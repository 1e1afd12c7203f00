#pragma once

#include "exchange/PostgresConnection.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

// The schema ostrivan on a server: a fixed set of tables for every
// inventory. An inventory's row names it and its current revision; each
// push adds a row to the revisions and copies its brands, models and cars
// in under that revision, each with the inventory's key and its position
// in its list. The rows of the last few revisions stay; older ones go
// after the push that made them old.

// The version of the schema this release writes and reads.
constexpr int kPostgresSchemaVersion = 3;

// Whether the schema is there (false: nothing was ever pushed); throws
// PostgresError when it is of another version than this release knows.
bool PostgresSchemaPresent(PostgresConnection& connection);

// Makes the schema unless it is there, in a short transaction of its own;
// several first pushes at once make it once. Throws PostgresError as above.
void EnsurePostgresSchema(PostgresConnection& connection);

// Brings a schema of version 2 (releases before this one) up to this
// version in place, keeping every inventory at its revision, in one
// transaction; several at once migrate it once. Returns how many
// inventories it kept, or nothing when there was none to migrate.
std::optional<int64_t> MigratePostgresSchema(PostgresConnection& connection);

// The name of an inventory as a statement's value. Throws PostgresError
// when it cannot name one (see InventoryNameFault).
std::string InventoryNameValue(const QString& name);

// How messages quote an inventory's name: “NAME”.
QString Quoted(const QString& name);
