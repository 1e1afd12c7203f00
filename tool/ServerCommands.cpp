/*
 * Runs the push, pull, listing, history and drop commands against a PostgreSQL server. Each one
 * hands its single exchange as a function to OnTheServer, which connects, migrates an older schema
 * first and turns the errors of the exchange into ToolError. The results come back as text, or as
 * the pulled inventory itself, while progress, notices and warnings go to the error device
 * meanwhile. The two listings build rows of cells under a heading and share Aligned for their
 * layout.
 */
#include "tool/ServerCommands.h"

#include "tool/InventoryFile.h"
#include "tool/InventoryTable.h"
#include "tool/OutputLines.h"
#include "tool/PasswordPrompt.h"
#include "tool/Progress.h"
#include "tool/ToolError.h"

#include "exchange/FormatError.h"
#include "exchange/OutputBuffer.h"
#include "exchange/PostgresDrop.h"
#include "exchange/PostgresHistory.h"
#include "exchange/PostgresPush.h"
#include "exchange/PostgresSchema.h"

#include <QStringList>

#include <algorithm>

namespace {

void Tell(QIODevice& err, const QString& text) { WriteAll(err, kStandardError, MessageLine(text)); }

// How the tool connects for `work` ("push north").
ConnectionOptions ConnectingFor(const QString& work, CopyProgress rowsMoved = {})
{
    // Listing, history and drop give no rowsMoved, so theirs stays an empty function; whatever
    // calls it has to allow for that.
    ConnectionOptions options;
    options.applicationName = QStringLiteral("ostrivan-dat ") + work;
    // Handed over as a function and not called here, so that no prompt appears unless the
    // connection asks for one.
    options.askPassword = AskPasswordOnTerminal;
    options.rowsMoved = std::move(rowsMoved);
    return options;
}

// Connects as `options` say and runs `work` with the connection, once an
// older schema is brought up to this release. Whatever the server or the
// connection did, the command fails with the reason, and the caller has
// written nothing.
template <typename Work>
auto OnTheServer(const QString& conninfo, ConnectionOptions options, const QString& faultsName, QIODevice& err,
                 Work work)
{
    try {
        // The connection lives only inside this block: what the work returns must not refer to it.
        PostgresConnection connection(conninfo, std::move(options));
        // The migration comes before the work, which can then count on the current schema. A count
        // of 0 is still a migration and is told; only nullopt is silent.
        if (const std::optional<int64_t> kept = MigratePostgresSchema(connection))
            Tell(err, QStringLiteral("%1: the schema ostrivan was migrated in place from version 2 to %2, keeping "
                                     "its %3 inventories at their revisions")
                          .arg(connection.Name())
                          .arg(kPostgresSchemaVersion)
                          .arg(*kept));
        return work(connection);
    } catch (const PostgresError& error) {
        throw ToolError{error.message(), ExitCode::FileError, error.continued()};
    } catch (const FormatError& error) {
        // The name put before the reason is the one the data came from: push gives the inventory
        // file, the other commands the masked connection.
        throw ToolError{QStringLiteral("%1: %2").arg(faultsName, error.message())};
    }
}

// Rows of cells in columns two spaces apart, each as wide as its widest
// cell in characters; the last column is not padded.
QString Aligned(const std::vector<QStringList>& rows)
{
    // The first row sets the number of columns, so there must be at least one row, and no row may
    // have fewer cells than it. Both listings see to that by starting with their heading.
    std::vector<qsizetype> widths(size_t(rows.front().size()));
    // Widths are counted in code points, as size() would count a character outside the basic plane
    // as two and push the columns after it out of line.
    for (const QStringList& row : rows)
        for (size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], qsizetype(row[qsizetype(column)].toUcs4().size()));
    QString table;
    for (const QStringList& row : rows) {
        for (size_t column = 0; column + 1 < widths.size(); ++column) {
            const QString& cell = row[qsizetype(column)];
            // In a column headed "Inventory", nine wide, the cell "north" is followed by 9 - 5 + 2
            // = 6 spaces.
            table += cell + QString(widths[column] - cell.toUcs4().size() + 2, QLatin1Char(' '));
        }
        table += row.back() + QLatin1Char('\n');
    }
    return table;
}

}  // namespace

QString PushToServer(const QString& file, const QString& conninfo, const QString& name,
                     std::optional<int64_t> ifRevision, QIODevice& err, bool quiet)
{
    Database db;
    {
        // The block ends the progress line before the next one starts: its destructor clears what
        // it showed on the terminal.
        Progress loading(err, QStringLiteral("loading"), !quiet);
        LoadInventory(db, file, ExitCode::FileError, nullptr, &loading);
    }
    PushedRevision pushed;
    {
        Progress pushing(err, QStringLiteral("pushing"), !quiet);
        // The total is in the same unit as the rows reported moved: 3 brands, 5 models and 92 cars
        // make 100 rows, and 40 moved show as 40%. An empty inventory gives 0, which Show takes as
        // 100%.
        const uint64_t rows = db.brands.size() + db.models.size() + db.cars.size();
        // The callback holds a reference to the progress line, which is sound because the
        // connection that calls it is gone before this block ends. The line is then cleared before
        // a warning is written.
        pushed = OnTheServer(
            conninfo, ConnectingFor(QStringLiteral("push ") + name, [&](uint64_t moved) { pushing.Show(moved, rows); }),
            NameOf(file), err,
            [&](PostgresConnection& connection) { return PushInventory(connection, name, db, ifRevision); });
    }
    // The push is done all the same; the next one tries again.
    if (!pushed.oldRowsKept.isEmpty())
        Tell(err, QStringLiteral("warning: the rows of revisions no longer kept stay on the server: %1")
                      .arg(pushed.oldRowsKept));
    // The counts are those of the inventory loaded from the file, not asked back from the server.
    return QStringLiteral("%1: %2 at revision %3: %4")
        .arg(MaskedConnection(conninfo), Quoted(name))
        .arg(pushed.revision)
        .arg(QString::fromStdString(InventoryCounts(db)));
}

PulledInventory PullFromServer(const QString& conninfo, const QString& name, std::optional<int64_t> revision,
                               QIODevice& err, bool quiet)
{
    // The server says the rows' number only as they come.
    Progress pulling(err, QStringLiteral("pulling"), !quiet);
    // Only the rows moved so far can be shown, with no percentage. The progress line is cleared on
    // return, and also when a ToolError leaves here, so the error message starts on a clean line.
    return OnTheServer(conninfo,
                       ConnectingFor(QStringLiteral("pull ") + name,
                                     [&](uint64_t moved) { pulling.ShowCount(moved, QStringLiteral("rows")); }),
                       MaskedConnection(conninfo), err,
                       [&](PostgresConnection& connection) { return PullInventory(connection, name, revision); });
}

QString PullSummary(const QString& target, const QString& conninfo, const QString& name, const PulledInventory& pulled)
{
    // Works from the pulled data alone and needs no connection, so it can be called once the
    // inventory has been written.
    return QStringLiteral("%1: %2 at revision %3 from %4: %5")
        .arg(target, Quoted(name))
        .arg(pulled.revision)
        .arg(MaskedConnection(conninfo), QString::fromStdString(InventoryCounts(pulled.db)));
}

QString ServerInventories(const QString& conninfo, QIODevice& err)
{
    const std::vector<InventorySummary> inventories =
        OnTheServer(conninfo, ConnectingFor(QStringLiteral("inventories")), MaskedConnection(conninfo), err,
                    [](PostgresConnection& connection) { return ListInventories(connection); });
    // The heading is there even when the server holds no inventories; the table is then that one
    // line.
    std::vector<QStringList> rows = {{QStringLiteral("Inventory"), QStringLiteral("Revision"),
                                      QStringLiteral("Pushed (UTC)"), QStringLiteral("By"), QStringLiteral("Cars")}};
    for (const InventorySummary& inventory : inventories)
        rows.push_back({inventory.name, QString::number(inventory.revision), inventory.pushedAt, inventory.pushedBy,
                        QString::number(inventory.cars)});
    return Aligned(rows);
}

QString ServerHistory(const QString& conninfo, const QString& name, QIODevice& err)
{
    const std::vector<RevisionSummary> history =
        OnTheServer(conninfo, ConnectingFor(QStringLiteral("history ") + name), MaskedConnection(conninfo), err,
                    [&](PostgresConnection& connection) { return InventoryHistory(connection, name); });
    // Seven headings, and seven cells in each row below: a column added to one must be added to
    // the other at the same place, or Aligned reads past a row's end or puts cells under the wrong
    // heading.
    std::vector<QStringList> rows = {{QStringLiteral("Revision"), QStringLiteral("Pushed (UTC)"), QStringLiteral("By"),
                                      QStringLiteral("Brands"), QStringLiteral("Models"), QStringLiteral("Cars"),
                                      QStringLiteral("Pullable")}};
    for (const RevisionSummary& revision : history)
        rows.push_back({QString::number(revision.revision), revision.pushedAt, revision.pushedBy,
                        QString::number(revision.brands), QString::number(revision.models),
                        QString::number(revision.cars),
                        revision.pullable ? QStringLiteral("yes") : QStringLiteral("no")});
    return Aligned(rows);
}

QString DropFromServer(const QString& conninfo, const QString& name, std::optional<int64_t> ifRevision, QIODevice& err)
{
    // The revision expected is passed on as it came; nothing is compared here, and a refusal
    // arrives as an error through OnTheServer, so the summary is worded only after a drop that
    // went through.
    const int64_t revision =
        OnTheServer(conninfo, ConnectingFor(QStringLiteral("drop ") + name), MaskedConnection(conninfo), err,
                    [&](PostgresConnection& connection) { return DropInventory(connection, name, ifRevision); });
    return QStringLiteral("%1: %2 dropped at revision %3, with its history")
        .arg(MaskedConnection(conninfo), Quoted(name))
        .arg(revision);
}
