/*
 * Takes the row lock that makes changes of one inventory queue, and bounds the wait by a shared
 * deadline. When the time runs out, it returns to a savepoint so that the transaction can still be
 * queried for the holder's name.
 */
#include "exchange/PostgresInventoryLock.h"

#include "exchange/PostgresSchema.h"

#include <QStringList>

#include <algorithm>

// The time runs from construction, not from the first wait. The steady clock keeps changes of the
// system time out of it.
LockPatience::LockPatience(std::chrono::milliseconds patience)
    : whole_(patience), deadline_(std::chrono::steady_clock::now() + patience)
{
}

// With 10 seconds of patience and 4 spent, the next wait may take 6000 ms; past the deadline it
// gets 1 ms.
void LockPatience::Apply(PostgresConnection& connection) const
{
    using std::chrono::milliseconds;
    // 0 would mean no bound at all.
    const milliseconds left = std::max(
        milliseconds(1), std::chrono::duration_cast<milliseconds>(deadline_ - std::chrono::steady_clock::now()));
    // The final true limits the setting to the transaction. set_config is used because SET takes
    // no parameters.
    connection.Execute("SELECT set_config('lock_timeout', $1, true)", {std::to_string(left.count())});
}

namespace {

// Whoever holds the row: a row's lock lives in the row itself, as the
// transaction in its xmax, and that transaction holds the lock on its own
// id. The server shows another role's address only to those who may see
// its sessions; what it hides is left out.
QString Holder(PostgresConnection& connection, const std::string& nameValue)
{
    const PostgresConnection::Rows rows = connection.Execute(
        "SELECT a.pid, a.usename, a.application_name, host(a.client_addr), a.client_port "
        "FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
        "WHERE l.locktype = 'transactionid' AND l.mode = 'ExclusiveLock' AND l.granted "
        "AND l.transactionid = (SELECT xmax FROM ostrivan.inventories WHERE name = $1)",
        {nameValue});
    // The holder may have finished between the timeout and this query.
    if (rows.empty()) return QStringLiteral("another session");
    const std::vector<std::string>& row = rows[0];
    QStringList who;
    if (!row[1].empty()) who << QStringLiteral("role %1").arg(QString::fromStdString(row[1]));
    // A null address comes as an empty string. Port -1 then marks a Unix socket, while a hidden
    // session has no port either and gets no place at all.
    if (!row[3].empty())
        who << QStringLiteral("from %1").arg(QString::fromStdString(row[3]));
    else if (row[4] == "-1")
        who << QStringLiteral("on a local socket");
    who << QStringLiteral("process %1").arg(QString::fromStdString(row[0]));
    const QString application = row[2].empty() ? QStringLiteral("a session") : Quoted(QString::fromStdString(row[2]));
    return QStringLiteral("%1 (%2)").arg(application, who.join(QStringLiteral(", ")));
}

}  // namespace

std::optional<LockedInventory> LockInventory(PostgresConnection& connection, const QString& name,
                                             const std::string& nameValue, const LockPatience& patience)
{
    patience.Apply(connection);
    // A lock timeout aborts the transaction, and the server would refuse Holder's query until a
    // rollback to this point.
    connection.Execute("SAVEPOINT before_lock");
    try {
        const PostgresConnection::Rows rows = connection.Execute(
            "SELECT key, revision FROM ostrivan.inventories WHERE name = $1 FOR UPDATE", {nameValue});
        // Releasing the savepoint keeps the row lock, which now lasts until the transaction ends.
        connection.Execute("RELEASE SAVEPOINT before_lock");
        if (rows.empty()) return std::nullopt;
        return LockedInventory{rows[0][0], std::stoll(rows[0][1])};
    } catch (const PostgresError& error) {
        // Other errors pass unchanged and leave the transaction aborted, for the caller to roll
        // back.
        if (error.sqlState() != "55P03") throw;  // lock_not_available
        connection.Execute("ROLLBACK TO SAVEPOINT before_lock");
        throw PostgresError{QStringLiteral("%1: %2 stayed locked for %3 seconds by %4")
                                .arg(connection.Name(), Quoted(name))
                                .arg(double(patience.whole().count()) / 1000.0)
                                .arg(Holder(connection, nameValue))};
    }
}
