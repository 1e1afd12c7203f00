#include "tool/ServerCommands.h"

#include "tool/InventoryFile.h"
#include "tool/InventoryTable.h"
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
        throw ToolError{error.message()};
    } catch (const FormatError& error) {
        throw ToolError{QStringLiteral("%1: %2").arg(faultsName, error.message())};
    }
}

}  // namespace

QString PushToServer(const QString& file, const QString& conninfo, const QString& name,
                     std::optional<int64_t> ifRevision)
{
    Database db;
    LoadInventory(db, file, ExitCode::FileError);
    const int64_t revision = AtTheServer(NameOf(file), [&] {
        PostgresConnection connection(conninfo);
        return PushInventory(connection, name, db, ifRevision);
    });
    return QStringLiteral("%1: %2 at revision %3: %4")
        .arg(MaskedConnection(conninfo), Quoted(name))
        .arg(revision)
        .arg(QString::fromStdString(InventoryCounts(db)));
}

PulledInventory PullFromServer(const QString& conninfo, const QString& name)
{
    return AtTheServer(MaskedConnection(conninfo), [&] {
        PostgresConnection connection(conninfo);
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
        PostgresConnection connection(conninfo);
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
