#include "exchange/PostgresKeptRows.h"

#include "exchange/PostgresRights.h"

namespace {

constexpr const char* kRight = "UPDATE on ostrivan.revisions and DELETE on ostrivan.brands, models and cars";

// One statement: the revisions say their rows are gone exactly when they
// are. The revision pushed is given, as the push may not have committed.
const std::string& RemovingSql()
{
    static const std::string sql =
        "WITH old AS (UPDATE ostrivan.revisions SET rows_kept = false WHERE inventory = $1 AND rows_kept "
        "AND revision <= $2::bigint - (SELECT max(kept_revisions) FROM ostrivan.schema_version) "
        "RETURNING generation), " +
        DeletingRowsOf("old");
    return sql;
}

}  // namespace

std::string DeletingRowsOf(const char* generations)
{
    const auto deleting = [&](const char* table) {
        return std::string("DELETE FROM ostrivan.") + table + " t USING " + generations +
               " g WHERE t.slot >= g.generation << 32 AND t.slot < (g.generation + 1) << 32";
    };
    return "brands AS (" + deleting("brands") + "), models AS (" + deleting("models") + ") " + deleting("cars");
}

OldRowsRemoval::OldRowsRemoval(PostgresConnection& push, std::string key, int64_t revision, uint64_t rowsPushed,
                               const LockPatience& patience)
    : push_(push), key_(std::move(key)), revision_(std::to_string(revision))
{
    if (rowsPushed < kRowsWorthASession) return;
    try {
        side_ = push_.Sibling();
        side_->Execute("BEGIN");
        patience.Apply(*side_);
        side_->Send(RemovingSql().c_str(), {key_, revision_});
    } catch (const PostgresError&) {
        side_.reset();  // then after the commit, as a small push does
    }
}

OldRowsRemoval::~OldRowsRemoval()
{
    // Whatever the session did is rolled back as it goes.
    if (side_ && !finished_) side_->Canceller()->Cancel();
}

QString OldRowsRemoval::Finish()
{
    finished_ = true;
    try {
        NeedingRight(kRight, [&] {
            if (!side_) return push_.Execute(RemovingSql().c_str(), {key_, revision_});
            side_->Await();
            return side_->Execute("COMMIT");
        });
    } catch (const PostgresError& error) {
        return error.message();
    }
    return {};
}
