/*
 * Deletes an inventory in one transaction: lock its row, check its revision, delete what hangs on
 * it, then the row itself. An exception before Commit leaves the transaction's destructor to roll
 * everything back.
 */
#include "exchange/PostgresDrop.h"

#include "exchange/PostgresInventoryLock.h"
#include "exchange/PostgresKeptRows.h"
#include "exchange/PostgresRevisionCheck.h"
#include "exchange/PostgresRights.h"
#include "exchange/PostgresSchema.h"

int64_t DropInventory(PostgresConnection& connection, const QString& name, std::optional<int64_t> ifRevision,
                      std::chrono::milliseconds patience)
{
    const std::string nameValue = InventoryNameValue(name);
    const LockPatience lockPatience(patience);
    PostgresTransaction transaction(connection);
    std::optional<LockedInventory> inventory;
    if (PostgresSchemaPresent(connection))
        inventory = NeedingRight("UPDATE on ostrivan.inventories",
                                 [&] { return LockInventory(connection, name, nameValue, lockPatience); });
    // A missing schema, a missing row and a row whose first push has not committed all count as
    // revision 0. Past the zero check below, the inventory is therefore known to hold a value.
    const int64_t revision = inventory ? inventory->revision : 0;
    if (ifRevision && *ifRevision != revision) RefuseRevision(connection, name, revision, *ifRevision);
    if (revision == 0)
        throw PostgresError{QStringLiteral("%1: %2 is not on the server").arg(connection.Name(), Quoted(name))};
    // Waiting for the row may have used up part of the time, so the deletes get only what remains.
    lockPatience.Apply(connection);
    NeedingRight("DELETE on ostrivan.brands, models, cars, revisions and inventories", [&] {
        // The deleted revisions return their generations, by which the same statement finds the
        // rows to delete.
        static const std::string sql =
            "WITH gone AS (DELETE FROM ostrivan.revisions WHERE inventory = $1 RETURNING generation), " +
            DeletingRowsOf("gone");
        connection.Execute(sql.c_str(), {inventory->key});
        connection.Execute("DELETE FROM ostrivan.inventories WHERE key = $1", {inventory->key});
    });
    transaction.Commit();
    return revision;
}
