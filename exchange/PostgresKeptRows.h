#pragma once

#include "exchange/PostgresConnection.h"
#include "exchange/PostgresInventoryLock.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

// Where a row of a brand, model or car is: its generation (one per push,
// from ostrivan.generations) times 2^32 plus its position in its list.
constexpr int64_t Slot(int64_t generation, int32_t position) { return generation << 32 | int64_t(position); }

// The end of a statement that deletes the brands, models and cars of the
// generations a `WITH` query named `generations` returns (a column
// generation): its last queries.
std::string DeletingRowsOf(const char* generations);

// The removal of the brands, models and cars of the inventory's revisions
// that a push of `revision` makes old (no longer among the last
// ostrivan.schema_version.kept_revisions). It locks only those rows, so no
// push or pull of any inventory waits for it, and a pull of such a
// revision that began before its commit still reads them whole; a push cut
// short before it leaves them to the next push.
//
// A large push removes them on a session of its own while it copies its
// rows, begun here inside the push's transaction and committed by Finish
// after the push's commit: the push then takes about the longer of the
// two, not their sum. Gone uncommitted (the push failed), the removal is
// cancelled and rolled back with it. A small push, or one that cannot open
// a second session, removes them after its commit on its own session.
class OldRowsRemoval {
public:
    // Below this many rows a push copies too briefly for a second session
    // to pay for its login.
    static constexpr uint64_t kRowsWorthASession = 50'000;

    OldRowsRemoval(PostgresConnection& push, std::string key, int64_t revision, uint64_t rowsPushed,
                   const LockPatience& patience);
    ~OldRowsRemoval();
    OldRowsRemoval(const OldRowsRemoval&) = delete;
    OldRowsRemoval& operator=(const OldRowsRemoval&) = delete;

    // Once the push has committed: ends the removal. Returns why the rows
    // are still on the server, or an empty text when they are gone.
    QString Finish();

private:
    PostgresConnection& push_;
    std::string key_;
    std::string revision_;
    std::unique_ptr<PostgresConnection> side_;
    bool finished_ = false;
};
