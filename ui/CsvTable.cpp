/*
 * Opens a CSV table as a fresh inventory and words the report on rows left out. ImportCsvTable
 * reads the whole file, decodes it and imports it into the database of its own result, so no other
 * inventory is touched. The same two helpers word the refusal of a table without a single usable
 * row and, through RowsNotTaken, the notice about a partly taken one.
 */
#include "ui/CsvTable.h"

#include <string_view>

#include "exchange/CsvReader.h"
#include "file/WholeFiles.h"
#include "ui/InventoryFiles.h"

namespace {
// A box lists no more rows than fit on a screen; the count tells the rest.
constexpr size_t kRowsListed = 5;

QString RowList(const ImportResult& rows)
{
    QString list;
    // Each entry starts with its own line break, so the list can follow the colon that ends Count.
    // Seven refused rows give five entries and "and 2 more".
    for (size_t i = 0; i < rows.rejected.size() && i < kRowsListed; ++i)
        list += QStringLiteral("\nline %1: %2").arg(rows.rejected[i].line).arg(rows.rejected[i].message);
    if (rows.rejected.size() > kRowsListed)
        list += QStringLiteral("\n\u2026 and %1 more").arg(rows.rejected.size() - kRowsListed);
    return list;
}

QString Count(const ImportResult& rows)
{
    // The total is refused plus taken rows: 3 refused and 97 taken read "3 of 100 rows were not
    // taken:".
    return QStringLiteral("%1 of %2 rows %3 not taken:")
        .arg(rows.rejected.size())
        .arg(rows.rejected.size() + static_cast<size_t>(rows.taken))
        .arg(rows.rejected.size() == 1 ? QLatin1String("was") : QLatin1String("were"));
}
}  // namespace

ImportedTable ImportCsvTable(const QString& path)
{
    const QByteArray bytes = ReadWholeFile(path);
    ImportedTable table;
    try {
        const std::u16string text =
            DecodeCsvText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        table.rows = ImportCsv(text, table.db);
    } catch (const CsvError& error) {
        RefuseFile(path, QStringLiteral("line %1: %2").arg(error.line).arg(error.message));
    }
    if (table.rows.taken == 0)
        RefuseFile(path, table.rows.rejected.empty() ? QStringLiteral("the table holds no cars, only its header")
                                                     : Count(table.rows) + RowList(table.rows));
    return table;
}

QString RowsNotTaken(const QString& path, const ImportResult& rows)
{
    return AboutFile(path, Count(rows) + RowList(rows));
}
