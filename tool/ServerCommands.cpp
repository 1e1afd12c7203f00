#include "tool/ServerCommands.h"

#include "tool/InventoryFile.h"
#include "tool/InventoryTable.h"
#include "tool/PasswordPrompt.h"
#include "tool/Progress.h"
#include "tool/ToolError.h"

#include "exchange/FormatError.h"
#include "exchange/PostgresPush.h"
#include "exchange/PostgresSchema.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {

// Whatever the server or the connection did, the command fails with the
// reason, and the caller has written nothing.
template <typename Work>
auto AtTheServer(const QString& faultsName, Work work)
{
    try {
        return work();
    } catch (const PostgresError& error) {
        throw ToolError{error.message(), ExitCode::FileError, error.continued()};
    } catch (const FormatError& error) {
        throw ToolError{QStringLiteral("%1: %2").arg(faultsName, error.message())};
    }
}

// How the tool connects for `work` ("push north").
ConnectionOptions ConnectingFor(const QString& work, CopyProgress rowsMoved = {})
{
    return {QStringLiteral("ostrivan-dat ") + work, AskPasswordOnTerminal, std::move(rowsMoved)};
}

}  // namespace

QString PushToServer(const QString& file, const QString& conninfo, const QString& name,
                     std::optional<int64_t> ifRevision, QIODevice& err, bool quiet)
{
    Database db;
    {
        Progress loading(err, QStringLiteral("loading"), !quiet);
        LoadInventory(db, file, ExitCode::FileError, nullptr, &loading);
    }
    const int64_t revision = AtTheServer(NameOf(file), [&] {
        Progress pushing(err, QStringLiteral("pushing"), !quiet);
        const uint64_t rows = db.brands.size() + db.models.size() + db.cars.size();
        PostgresConnection connection(conninfo, ConnectingFor(QStringLiteral("push ") + name,
                                                              [&](uint64_t moved) { pushing.Show(moved, rows); }));
        return PushInventory(connection, name, db, ifRevision);
    });
    return QStringLiteral("%1: %2 at revision %3: %4")
        .arg(MaskedConnection(conninfo), Quoted(name))
        .arg(revision)
        .arg(QString::fromStdString(InventoryCounts(db)));
}

PulledInventory PullFromServer(const QString& conninfo, const QString& name, QIODevice& err, bool quiet)
{
    return AtTheServer(MaskedConnection(conninfo), [&] {
        // The server says the rows' number only as they come.
        Progress pulling(err, QStringLiteral("pulling"), !quiet);
        PostgresConnection connection(conninfo, ConnectingFor(QStringLiteral("pull ") + name, [&](uint64_t moved) {
                                          pulling.ShowCount(moved, QStringLiteral("rows"));
                                      }));
        return PullInventory(connection, name);
    });
}

QString PullSummary(const QString& target, const QString& conninfo, const QString& name, const PulledInventory& pulled)
{
    return QStringLiteral("%1: %2 at revision %3 from %4: %5")
        .arg(target, Quoted(name))
        .arg(pulled.revision)
        .arg(MaskedConnection(conninfo), QString::fromStdString(InventoryCounts(pulled.db)));
}

QString ServerInventories(const QString& conninfo)
{
    const std::vector<InventorySummary> inventories = AtTheServer(MaskedConnection(conninfo), [&] {
        PostgresConnection connection(conninfo, ConnectingFor(QStringLiteral("inventories")));
        return ListInventories(connection);
    });
    std::vector<std::array<QString, 5>> rows = {{QStringLiteral("Inventory"), QStringLiteral("Revision"),
                                                 QStringLiteral("Pushed (UTC)"), QStringLiteral("By"),
                                                 QStringLiteral("Cars")}};
    for (const InventorySummary& inventory : inventories)
        rows.push_back({inventory.name, QString::number(inventory.revision), inventory.pushedAt, inventory.pushedBy,
                        QString::number(inventory.cars)});
    std::array<qsizetype, 5> widths{};
    for (const auto& row : rows)
        for (size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], qsizetype(row[column].toUcs4().size()));
    QString table;
    for (const auto& row : rows) {
        for (size_t column = 0; column + 1 < row.size(); ++column)
            table += row[column] + QString(widths[column] - row[column].toUcs4().size() + 2, QLatin1Char(' '));
        table += row.back() + QLatin1Char('\n');
    }
    return table;
}
