#pragma once

#include "exchange/PostgresPull.h"

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <optional>

// The commands that move inventories to and from a PostgreSQL server,
// worded for a command line: every failure is a ToolError (FileError)
// naming the file or the connection, its password masked.

// Each connection shows the server who it is ("ostrivan-dat push north"),
// asks for a password on the terminal when the server wants one none was
// given for, and the rows a push or pull moves show their progress on
// `err` unless `quiet` (see Progress).

// push: the inventory file `file` becomes `name` on the server (see
// PushInventory). Returns the summary line: the revision and the counts.
QString PushToServer(const QString& file, const QString& conninfo, const QString& name,
                     std::optional<int64_t> ifRevision, QIODevice& err, bool quiet);

// pull: the inventory `name` as the server has it, read whole before
// anything is written locally.
PulledInventory PullFromServer(const QString& conninfo, const QString& name, QIODevice& err, bool quiet);

// The summary of a pull: where it went, the name, the revision read, the counts.
QString PullSummary(const QString& target, const QString& conninfo, const QString& name, const PulledInventory& pulled);

// inventories: a heading line, then one line per inventory with its
// revision, when and by whom it was pushed, and its car count, aligned.
QString ServerInventories(const QString& conninfo);
