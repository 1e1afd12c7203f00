/*
 * Lists, pulls and pushes inventories by handing RunAtServer a lambda that runs in its worker
 * thread and fills a local result by reference. RunAtServer waits for the worker to end, so the
 * result is complete and no longer shared when it is returned. A cancel becomes nullopt, while
 * errors pass on to the caller. The two Shown functions turn server values into text for the
 * window.
 */
#include "ui/ServerInventories.h"

#include "ui/ServerWork.h"

#include "exchange/PostgresPush.h"
#include "exchange/PostgresSchema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <exception>

namespace {

// Reads the whole listing and picks one entry from it; none means that no inventory has exactly
// this name.
std::optional<InventorySummary> SummaryOf(PostgresConnection& connection, const QString& name)
{
    const std::vector<InventorySummary> listed = ListInventories(connection);
    const auto found = std::find_if(listed.begin(), listed.end(),
                                    [&](const InventorySummary& inventory) { return inventory.name == name; });
    return found == listed.end() ? std::nullopt : std::optional(*found);
}

}  // namespace

QString ShownPushTime(const QString& pushedAt)
{
    QDateTime time = QDateTime::fromString(pushedAt, Qt::ISODateWithMs);
    if (!time.isValid()) {
        time = QDateTime::fromString(pushedAt, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        time.setTimeZone(QTimeZone::utc());
    }
    // Text that neither format can read is shown unchanged rather than left blank.
    if (!time.isValid()) return pushedAt;
    return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

QString ShownHost(const QString& host)
{
    // An absolute path and an empty host both become localhost: "/tmp" is shown as localhost,
    // "db1" stays "db1".
    return host.startsWith(QLatin1Char('/')) || host.isEmpty() ? QStringLiteral("localhost") : host;
}

std::optional<ServerListing> ListServerInventories(QWidget* owner, ServerLogin& login)
{
    ServerListing listing;
    if (!RunAtServer(owner, login,
                     QCoreApplication::translate("ServerInventories", "Reading the server’s inventories…"),
                     [&](PostgresConnection& connection) {
                         listing.inventories = ListInventories(connection);
                         // Taken inside the work, because the connection is gone once RunAtServer
                         // returns.
                         listing.host = ShownHost(connection.Host());
                     }))
        return std::nullopt;
    return listing;
}

std::optional<ServerPull> PullFromServer(QWidget* owner, ServerLogin& login, const QString& name)
{
    ServerPull pull;
    if (!RunAtServer(owner, login,
                     QCoreApplication::translate("ServerInventories", "Opening %1 from the server…").arg(Quoted(name)),
                     [&](PostgresConnection& connection) {
                         pull.pulled = PullInventory(connection, name);
                         pull.host = ShownHost(connection.Host());
                     }))
        return std::nullopt;
    return pull;
}

std::optional<ServerPush> PushToServer(QWidget* owner, ServerLogin& login, const QString& name, const Database& db,
                                       std::optional<int64_t> ifRevision)
{
    ServerPush push;
    if (!RunAtServer(owner, login,
                     QCoreApplication::translate("ServerInventories", "Saving %1 to the server…").arg(Quoted(name)),
                     [&](PostgresConnection& connection) {
                         // Holds the push's error while the listing is read, so that it can still
                         // be thrown afterwards.
                         std::exception_ptr refusal;
                         try {
                             push.revision = PushInventory(connection, name, db, ifRevision);
                             return;
                         } catch (const PostgresError&) {
                             // With no expected revision there is no conflict to look for, so the
                             // error goes straight on.
                             if (!ifRevision) throw;
                             refusal = std::current_exception();
                         }
                         // Refused for the revision, or for another reason:
                         // the inventory as it is now tells which. When
                         // even that fails, the push's own reason is the one.
                         std::optional<InventorySummary> theirs;
                         try {
                             theirs = SummaryOf(connection, name);
                         } catch (const PostgresError&) {
                             std::rethrow_exception(refusal);
                         }
                         // A missing inventory counts as revision 0. With 4 expected, finding 6 or
                         // nothing is a conflict: `theirs` tells of it and `revision` stays empty.
                         // Finding 4 still there means the push failed for another reason, so its
                         // error is thrown.
                         if ((theirs ? theirs->revision : 0) == *ifRevision) std::rethrow_exception(refusal);
                         push.theirs = std::move(theirs);
                     }))
        return std::nullopt;
    return push;
}
