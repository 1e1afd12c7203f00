#pragma once

#include "ui/InventoryLocation.h"

#include "data/Database.h"
#include "exchange/PostgresPull.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

// The window's work at a server, each through RunAtServer (ui/ServerWork.h):
// progress, Cancel and the password prompt are handled there. Each returns
// none when the user cancelled, and throws PostgresError or FormatError
// with the reason otherwise.

// The inventories on the server, and the server as captions name it.
struct ServerListing {
    std::vector<InventorySummary> inventories;
    QString host;
};
std::optional<ServerListing> ListServerInventories(QWidget* owner, ServerLogin& login);

// The inventory `name`, at the revision read.
struct ServerPull {
    PulledInventory pulled;
    QString host;
};
std::optional<ServerPull> PullFromServer(QWidget* owner, ServerLogin& login, const QString& name);

// A push of `db` as `name`, refused unless the server has it at
// `ifRevision` (0: not there yet; none: replaces whatever is there).
struct ServerPush {
    // The revision it now has; none: refused, because someone else pushed
    // or removed it meanwhile, and nothing changed on the server.
    std::optional<int64_t> revision;
    // Refused: the inventory as the server has it now; none: not there.
    std::optional<InventorySummary> theirs;
};
std::optional<ServerPush> PushToServer(QWidget* owner, ServerLogin& login, const QString& name, const Database& db,
                                       std::optional<int64_t> ifRevision);

// When an inventory was pushed, as the window shows it: in local time,
// the locale's short way. `pushedAt` is ISO 8601 with its zone, or UTC as
// the listing gives it.
QString ShownPushTime(const QString& pushedAt);

// The server's host as the caption shows it: a Unix socket's folder is
// this machine.
QString ShownHost(const QString& host);
