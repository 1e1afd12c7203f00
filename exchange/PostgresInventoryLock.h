#pragma once

#include "exchange/PostgresConnection.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// The bound on all of a change's waits for locks: each wait may take what
// is left of it, so a change that waits for the inventory and then for a
// table gives up when the whole time is spent.
class LockPatience {
public:
    explicit LockPatience(std::chrono::milliseconds patience);
    // Sets lock_timeout to what is left, for the rest of the transaction.
    void Apply(PostgresConnection& connection) const;
    std::chrono::milliseconds whole() const { return whole_; }

private:
    std::chrono::milliseconds whole_;
    std::chrono::steady_clock::time_point deadline_;
};

// An inventory's row, locked for a change until the transaction ends.
struct LockedInventory {
    std::string key;   // the key its rows carry
    int64_t revision;  // 0 before its first push has committed
};

// In the caller's transaction, locks the row of `name` (as
// InventoryNameValue gives it) against every other change of it: pushes
// and drops of one inventory queue here, those of others pass by. Returns
// nothing when the inventory is not on the server. When `patience` runs
// out, throws PostgresError naming whoever holds it: their application
// (ostrivan-dat push NAME), role, address and process, as far as the
// server shows them to us.
std::optional<LockedInventory> LockInventory(PostgresConnection& connection, const QString& name,
                                             const std::string& nameValue, const LockPatience& patience);
