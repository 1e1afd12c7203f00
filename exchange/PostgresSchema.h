#pragma once

#include "exchange/PostgresConnection.h"

#include <QString>

#include <string>

// The schema ostrivan on a server: the inventories by name, and the rows of
// their brands, models and cars, each with its inventory's key and its
// position in its list, in partitions of that key. A push gives an
// inventory a new key and new partitions; the old ones go with the old key
// (a trigger), as do all of them when the inventory is deleted.

// The version of the schema this release writes and reads.
constexpr int kPostgresSchemaVersion = 2;

// Whether the schema is there (false: nothing was ever pushed); throws
// PostgresError when it is of another version than this release knows.
bool PostgresSchemaPresent(PostgresConnection& connection);

// As PostgresSchemaPresent, for a reader in a repeatable-read transaction
// that has not read anything yet: a push replacing partitions meanwhile
// can neither empty them under its snapshot nor deadlock with it.
bool LockPostgresSchemaForReading(PostgresConnection& connection);

// Makes the schema unless it is there, inside the caller's transaction;
// two first pushes at once make it once. Throws PostgresError as above.
void EnsurePostgresSchema(PostgresConnection& connection);

// The name of an inventory as a statement's value. Throws PostgresError
// when it cannot name one (see InventoryNameFault).
std::string InventoryNameValue(const QString& name);

// How messages quote an inventory's name: “NAME”.
QString Quoted(const QString& name);
