/*
 * Reads an inventory's revisions in a read-only transaction, then turns the text fields into
 * summaries once it has ended.
 */
#include "exchange/PostgresHistory.h"

#include "exchange/PostgresRights.h"
#include "exchange/PostgresSchema.h"

std::vector<RevisionSummary> InventoryHistory(PostgresConnection& connection, const QString& name)
{
    const std::string nameValue = InventoryNameValue(name);
    PostgresTransaction transaction(connection, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    // Stays empty when the schema is absent, so a server never pushed to ends in the same error as
    // an unknown name.
    PostgresConnection::Rows rows;
    if (PostgresSchemaPresent(connection))
        rows = NeedingRight("SELECT on ostrivan.inventories and ostrivan.revisions", [&] {
            return connection.Execute(
                "SELECT r.revision, to_char(r.pushed_at AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS'), r.pushed_by, "
                "r.brands, r.models, r.cars, r.rows_kept FROM ostrivan.inventories i JOIN ostrivan.revisions r "
                "ON r.inventory = i.key WHERE i.name = $1 ORDER BY r.revision",
                {nameValue});
        });
    transaction.Commit();
    // The inner join also gives no rows for an inventory without revisions, which is reported as
    // not on the server too.
    if (rows.empty())
        throw PostgresError{QStringLiteral("%1: %2 is not on the server").arg(connection.Name(), Quoted(name))};
    std::vector<RevisionSummary> history;
    // The indexes follow the SELECT's column order, so change both together. Booleans arrive as
    // the text "t" or "f".
    for (const std::vector<std::string>& row : rows)
        history.push_back({std::stoll(row[0]), QString::fromStdString(row[1]), QString::fromStdString(row[2]),
                           std::stoll(row[3]), std::stoll(row[4]), std::stoll(row[5]), row[6] == "t"});
    return history;
}
