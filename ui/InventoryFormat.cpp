/*
 * Ties each inventory format to its file name endings and its entries in the file dialogs. One
 * table, kTypes, feeds everything: the filters and the savable list walk it in order, and names
 * are matched against its extensions. A new format therefore needs a row there.
 */
#include "ui/InventoryFormat.h"

#include <QStringList>
#include <optional>

namespace {
struct InventoryFileType {
    InventoryFormat format;
    QString description;  // as the file dialogs list it, patterns included
    QString extensions;   // without dots, the usual one first: "sqlite sqlite3 db"
    bool savable;         // whether Save and Save As write it
};

// In the order the file dialogs list them: inventory data files first, the
// default.
const InventoryFileType kTypes[] = {
    {InventoryFormat::Dat, QStringLiteral("Inventory data files (*.dat)"), QStringLiteral("dat"), true},
    {InventoryFormat::Json, QStringLiteral("JSON inventory (*.json)"), QStringLiteral("json"), true},
    {InventoryFormat::Sqlite, QStringLiteral("SQLite inventory (*.sqlite *.sqlite3 *.db)"),
     QStringLiteral("sqlite sqlite3 db"), true},
    {InventoryFormat::Csv, QStringLiteral("CSV table (*.csv)"), QStringLiteral("csv"), false},
};

// "sqlite sqlite3 db" gives three entries; a single space must separate them, as a double one
// would add an empty extension.
QStringList ExtensionsOf(const InventoryFileType& type) { return type.extensions.split(u' '); }

QString UsualExtension(const InventoryFileType& type) { return ExtensionsOf(type).constFirst(); }

// "description|*.a;*.b|" for each type that `take` takes.
template <class Take>
QString Filter(Take take)
{
    QString filter;
    for (const InventoryFileType& type : kTypes) {
        if (!take(type)) continue;
        QStringList patterns;
        for (const QString& extension : ExtensionsOf(type)) patterns << QStringLiteral("*.") + extension;
        // The SQLite row adds "SQLite inventory (*.sqlite *.sqlite3
        // *.db)|*.sqlite;*.sqlite3;*.db|".
        filter += type.description + u'|' + patterns.join(u';') + u'|';
    }
    return filter;
}

const InventoryFileType& TypeOf(InventoryFormat format)
{
    for (const InventoryFileType& type : kTypes)
        if (type.format == format) return type;
    // Reached only by a format without a row in the table.
    return kTypes[0];
}

// The dot is part of the match, so "cars.DB" is SQLite but "carsdb" has no format. No match stays
// distinct from Dat, which SavePathOf relies on.
std::optional<InventoryFormat> FormatOfName(const QString& path)
{
    for (const InventoryFileType& type : kTypes)
        for (const QString& extension : ExtensionsOf(type))
            if (path.endsWith(u'.' + extension, Qt::CaseInsensitive)) return type.format;
    return std::nullopt;
}
}  // namespace

InventoryFormat FormatOfFile(const QString& path) { return FormatOfName(path).value_or(InventoryFormat::Dat); }

QString OpenFilter()
{
    return Filter([](const InventoryFileType&) { return true; });
}

QString SaveFilter()
{
    return Filter([](const InventoryFileType& type) { return type.savable; });
}

std::vector<InventoryFormat> SavableFormats()
{
    // Same table and same test as SaveFilter, so entry n here belongs to filter n there.
    std::vector<InventoryFormat> formats;
    for (const InventoryFileType& type : kTypes)
        if (type.savable) formats.push_back(type.format);
    return formats;
}

// With Sqlite chosen, "a.json" stays as it is and "a.txt" becomes "a.txt.sqlite". With Dat chosen,
// "a.txt" stays, but "a.csv" becomes "a.csv.dat": its name tells a format that cannot be saved,
// and FormatOfFile would take it for CSV.
QString SavePathOf(const QString& path, InventoryFormat chosen)
{
    const std::optional<InventoryFormat> named = FormatOfName(path);
    if (named && TypeOf(*named).savable) return path;
    if (!named && chosen == InventoryFormat::Dat) return path;
    return path + u'.' + UsualExtension(TypeOf(chosen));
}
