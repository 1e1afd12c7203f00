#include "exchange/PostgresKeptRows.h"

#include "exchange/PostgresRights.h"

std::string DeletingRowsOf(const char* generations)
{
    const auto deleting = [&](const char* table) {
        return std::string("DELETE FROM ostrivan.") + table + " t USING " + generations +
               " g WHERE t.slot >= g.generation << 32 AND t.slot < (g.generation + 1) << 32";
    };
    return "brands AS (" + deleting("brands") + "), models AS (" + deleting("models") + ") " + deleting("cars");
}

void RemoveRowsNoLongerKept(PostgresConnection& connection, const std::string& key)
{
    // One statement: the revisions say their rows are gone exactly when they are.
    static const std::string sql =
        "WITH old AS (UPDATE ostrivan.revisions SET rows_kept = false WHERE inventory = $1 AND rows_kept "
        "AND revision <= (SELECT revision FROM ostrivan.inventories WHERE key = $1) - "
        "(SELECT max(kept_revisions) FROM ostrivan.schema_version) RETURNING generation), " +
        DeletingRowsOf("old");
    NeedingRight("UPDATE on ostrivan.revisions and DELETE on ostrivan.brands, models and cars",
                 [&] { connection.Execute(sql.c_str(), {key}); });
}
