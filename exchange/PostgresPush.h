#pragma once

#include "exchange/PostgresConnection.h"

#include "data/Database.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

// What a push made: the revision the inventory now has, one above the one
// it had (0 when it was not there), and why the rows of revisions no
// longer kept are still on the server, if they are (the next push removes
// them).
struct PushedRevision {
    int64_t revision = 0;
    QString oldRowsKept;
};

// Replaces the inventory `name` on the server by `db` in one transaction,
// making the schema on the first push: a pull at the same time reads the
// old inventory or the new one, never a mix. The push adds the rows under
// a new revision, makes it the current one, records it among the
// revisions and tells the listeners of kPushChannel (PostgresNotices.h);
// the rows of revisions no longer kept go just after its commit
// (OldRowsRemoval).
//
// With `ifRevision`, the push is refused unless the inventory is at that
// revision on the server (0: not there yet). Throws FormatError naming the
// record when a text cannot be held by PostgreSQL text (a lone surrogate,
// a NUL character), before anything is sent; PostgresError on any failure
// or refusal at the server, which then keeps what it had. A push waits for
// another change of the same inventory to end, up to `patience` in all, as
// long as the program waits for a locked file.
constexpr std::chrono::milliseconds kPushPatience{30000};
PushedRevision PushInventory(PostgresConnection& connection, const QString& name, const Database& db,
                             std::optional<int64_t> ifRevision = std::nullopt,
                             std::chrono::milliseconds patience = kPushPatience);
