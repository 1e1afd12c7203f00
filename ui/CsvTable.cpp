/*
 * Turns the bytes of a CSV file into a fresh inventory and words what became of its rows.
 * ImportCsvTable reads, decodes and imports in turn, and hands a CsvError or a table without a
 * taken row to RefuseFile. The ImportResult it returns beside the database is what TableReport
 * needs later, so both build their lists with the same helpers.
 */
#include "ui/CsvTable.h"

#include "ui/InventoryFiles.h"

#include "exchange/CsvReader.h"
#include "file/WholeFiles.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <string_view>
#include <vector>

namespace {
// A box lists no more rows than fit on a screen; the count tells the rest.
constexpr size_t kRowsListed = 5;

// A count or a line number as the user's locale writes numbers.
QString Number(size_t number) { return QLocale().toString(qulonglong(number)); }

// The first few of `items`, each on a line of its own: its line, then what
// `describe` says of it.
template <class Item, class Describe>
QString LineList(const std::vector<Item>& items, Describe describe)
{
    // Seven items give five lines and then "… and 2 more"; no items give an empty string. Both
    // values go into one arg() call, so a %1 or %2 inside the described text stays as it is.
    QString list;
    for (size_t i = 0; i < items.size() && i < kRowsListed; ++i)
        list += u'\n' +
                QCoreApplication::translate("CsvTable", "line %1: %2").arg(Number(items[i].line), describe(items[i]));
    if (items.size() > kRowsListed)
        list +=
            u'\n' + QCoreApplication::translate("CsvTable", "… and %1 more").arg(Number(items.size() - kRowsListed));
    return list;
}

// Three rejected and 97 taken rows make 100; guessed numbers add nothing to the total.
size_t RowCount(const ImportResult& rows) { return rows.rejected.size() + static_cast<size_t>(rows.taken); }

QString NotTaken(const ImportResult& rows)
{
    const QString told = rows.rejected.size() == 1
                             ? QCoreApplication::translate("CsvTable", "%1 of %2 rows was not taken:")
                             : QCoreApplication::translate("CsvTable", "%1 of %2 rows were not taken:");
    return told.arg(Number(rows.rejected.size()), Number(RowCount(rows))) +
           LineList(rows.rejected, [](const RejectedRow& row) { return row.message; });
}

QString Guessed(const ImportResult& rows)
{
    // The sentence counts rows, while the list under it runs over the entries of rows.guessed.
    const size_t guessedRows = RowsGuessed(rows);
    const QString told = guessedRows == 1
                             ? QCoreApplication::translate("CsvTable", "%1 of %2 rows has a number guessed:")
                             : QCoreApplication::translate("CsvTable", "%1 of %2 rows have a number guessed:");
    return told.arg(Number(guessedRows), Number(RowCount(rows))) + LineList(rows.guessed, GuessedNumberText);
}
}  // namespace

ImportedTable ImportCsvTable(const QString& path)
{
    const QByteArray bytes = ReadWholeFile(path);
    ImportedTable table;
    try {
        // The view copies nothing, so `bytes` has to stay alive while the text is decoded.
        const CsvText text = DecodeCsvText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        table.rows = ImportCsv(text, table.db, CsvNumbers::AsTheDialogs, HeadingDelimiter(text));
    } catch (const CsvError& error) {
        RefuseFile(path, error.message());
    }
    // One taken row is enough to go on; the rejected ones then travel in table.rows.
    if (table.rows.taken == 0)
        RefuseFile(path, table.rows.rejected.empty()
                             ? QCoreApplication::translate("CsvTable", "the table holds no cars, only its header")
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
