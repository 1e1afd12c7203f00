#pragma once

#include "ui/InventoryFormat.h"

#include "exchange/PostgresConnection.h"
#include "file/FileIdentity.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

// Where an open inventory lives: one alternative for each kind of place.

// Nowhere yet: a new inventory, or the rows of a CSV table, which no file
// holds until Save As names one.
struct Untitled {
    // The folder of the table it was read from, where Save As starts;
    // empty: none.
    QString tableFolder;
};

// An inventory file.
struct FileLocation {
    QString currentPath;
    InventoryFormat format = InventoryFormat::Dat;  // the one its name tells
    // The file as it was last read or written here, so Save notices another
    // program's change; none: nothing to compare with.
    std::optional<FileIdentity> identity;
};

// How to reach a PostgreSQL server: a libpq connection string or URI, and
// the password the user typed for it, kept in memory only; empty: the
// usual places (the PG* environment, ~/.pgpass, a service file) give it.
struct ServerLogin {
    QString conninfo;
    QString password;
    // How a connection of the window's opens: the server's list of sessions
    // names it "ostrivan" (a listener "ostrivan listen NAME").
    ConnectionOptions Options(const QString& applicationName = QStringLiteral("ostrivan")) const
    {
        ConnectionOptions options;
        options.applicationName = applicationName;
        options.password = password;
        return options;
    }
};

// An inventory on a PostgreSQL server.
struct ServerLocation {
    ServerLogin login;
    QString name;
    QString host;  // the server as the caption names it
    // The revision opened or last saved, which Save expects to find there;
    // 0: the inventory is not there yet.
    int64_t revision = 0;
};

using InventoryLocation = std::variant<Untitled, FileLocation, ServerLocation>;
