#include "ui/CsvTable.h"

#include "ui/InventoryFiles.h"

#include "exchange/CsvReader.h"
#include "file/WholeFiles.h"

#include <QStringList>

#include <string_view>
#include <vector>

namespace {
// A box lists no more rows than fit on a screen; the count tells the rest.
constexpr size_t kRowsListed = 5;

// The first few of `items`, each on a line of its own: its line, then what
// `describe` says of it.
template <class Item, class Describe>
QString LineList(const std::vector<Item>& items, Describe describe)
{
    QString list;
    for (size_t i = 0; i < items.size() && i < kRowsListed; ++i)
        list += QStringLiteral("\nline %1: %2").arg(QString::number(items[i].line), describe(items[i]));
    if (items.size() > kRowsListed) list += QStringLiteral("\n\u2026 and %1 more").arg(items.size() - kRowsListed);
    return list;
}

size_t RowCount(const ImportResult& rows) { return rows.rejected.size() + static_cast<size_t>(rows.taken); }

QString NotTaken(const ImportResult& rows)
{
    return QStringLiteral("%1 of %2 rows %3 not taken:")
               .arg(rows.rejected.size())
               .arg(RowCount(rows))
               .arg(rows.rejected.size() == 1 ? QLatin1String("was") : QLatin1String("were")) +
           LineList(rows.rejected, [](const RejectedRow& row) { return row.message; });
}

QString Guessed(const ImportResult& rows)
{
    const size_t guessedRows = RowsGuessed(rows);
    return QStringLiteral("%1 of %2 rows %3 a number guessed:")
               .arg(guessedRows)
               .arg(RowCount(rows))
               .arg(guessedRows == 1 ? QLatin1String("has") : QLatin1String("have")) +
           LineList(rows.guessed, GuessedNumberText);
}
}  // namespace

ImportedTable ImportCsvTable(const QString& path)
{
    const QByteArray bytes = ReadWholeFile(path);
    ImportedTable table;
    try {
        const CsvText text = DecodeCsvText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        table.rows = ImportCsv(text, table.db, CsvNumbers::AsTheDialogs, HeadingDelimiter(text));
    } catch (const CsvError& error) {
        RefuseFile(path, error.message());
    }
    if (table.rows.taken == 0)
        RefuseFile(path, table.rows.rejected.empty() ? QStringLiteral("the table holds no cars, only its header")
                                                     : NotTaken(table.rows));
    return table;
}

QString TableReport(const QString& path, const ImportResult& rows)
{
    QStringList parts;
    if (!rows.rejected.empty()) parts << NotTaken(rows);
    if (!rows.guessed.empty()) parts << Guessed(rows);
    return parts.isEmpty() ? QString() : AboutFile(path, parts.join(QStringLiteral("\n\n")));
}
