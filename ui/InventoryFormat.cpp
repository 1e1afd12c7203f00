#include "ui/InventoryFormat.h"

#include <QStringList>

#include <optional>

namespace {
struct InventoryFileType {
    InventoryFormat format;
    QString label;  // as the file dialogs list it, before its patterns
};

// In the order the file dialogs list them: inventory data files first, the
// default.
const InventoryFileType kTypes[] = {
    {InventoryFormat::Dat, QStringLiteral("Inventory data files")},
    {InventoryFormat::Json, QStringLiteral("JSON inventory")},
    {InventoryFormat::Sqlite, QStringLiteral("SQLite inventory")},
    {InventoryFormat::Csv, QStringLiteral("CSV table")},
};

// The window writes back only what holds the whole inventory.
bool Savable(InventoryFormat format) { return InfoOf(format).wholeInventory; }

// "*.sqlite", "*.sqlite3", "*.db".
QStringList PatternsOf(const InventoryFileType& type)
{
    QStringList patterns;
    for (std::string_view extension : InfoOf(type.format).extensions)
        if (!extension.empty()) patterns << u'*' + FromLatin1(extension);
    return patterns;
}

// "description (*.a *.b)|*.a;*.b|" for each type that `take` takes.
template <class Take>
QString Filter(Take take)
{
    QString filter;
    for (const InventoryFileType& type : kTypes) {
        if (!take(type)) continue;
        const QStringList patterns = PatternsOf(type);
        filter += QStringLiteral("%1 (%2)|%3|").arg(type.label, patterns.join(u' '), patterns.join(u';'));
    }
    return filter;
}

std::optional<InventoryFormat> FormatOfName(const QString& path)
{
    for (const InventoryFileType& type : kTypes)
        if (NameTells(InfoOf(type.format), path)) return type.format;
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
    return Filter([](const InventoryFileType& type) { return Savable(type.format); });
}

std::vector<InventoryFormat> SavableFormats()
{
    std::vector<InventoryFormat> formats;
    for (const InventoryFileType& type : kTypes)
        if (Savable(type.format)) formats.push_back(type.format);
    return formats;
}

QString SavePathOf(const QString& path, InventoryFormat chosen)
{
    const std::optional<InventoryFormat> named = FormatOfName(path);
    if (named && Savable(*named)) return path;
    if (!named && chosen == InventoryFormat::Dat) return path;
    return path + FromLatin1(InfoOf(chosen).extensions.front());
}
