/*
 * Answers from the table of formats what opening and saving ask: which format a path tells, what
 * the file dialogs offer and which path to write. The save filter, the list of savable formats and
 * the path all go by the one test Savable, so they agree.
 */
#include "ui/InventoryFormat.h"

#include "ui/SharedTexts.h"

#include <QStringList>

namespace {
// The window writes back only what holds the whole inventory.
bool Savable(const InventoryFormatInfo& info) { return info.wholeInventory; }

// "*.sqlite", "*.sqlite3", "*.db".
QStringList PatternsOf(const InventoryFormatInfo& info)
{
    QStringList patterns;
    // An empty ending would give the pattern "*", which matches every file.
    for (std::string_view extension : info.extensions)
        if (!extension.empty()) patterns << u'*' + FromLatin1(extension);
    return patterns;
}

// "description (*.a *.b)|*.a;*.b|" for each format that `take` takes, in
// the order of the formats.
template <class Take>
QString Filter(Take take)
{
    QString filter;
    for (const InventoryFormatInfo& info : kInventoryFormats) {
        if (!take(info)) continue;
        const QStringList patterns = PatternsOf(info);
        filter += QStringLiteral("%1 (%2)|%3|").arg(SharedText(info.label), patterns.join(u' '), patterns.join(u';'));
    }
    return filter;
}
}  // namespace

InventoryFormat FormatOfFile(const QString& path)
{
    const InventoryFormatInfo* told = FormatToldBy(path);
    return told ? told->format : InventoryFormat::Dat;
}

QString OpenFilter()
{
    return Filter([](const InventoryFormatInfo&) { return true; });
}

QString SaveFilter() { return Filter(Savable); }

// Walks the same table with the same test as SaveFilter, so the nth type there is the nth format
// here.
std::vector<InventoryFormat> SavableFormats()
{
    std::vector<InventoryFormat> formats;
    for (const InventoryFormatInfo& info : kInventoryFormats)
        if (Savable(info)) formats.push_back(info.format);
    return formats;
}

QString SavePathOf(const QString& path, InventoryFormat chosen)
{
    const InventoryFormatInfo* named = FormatToldBy(path);
    if (named && Savable(*named)) return path;
    // A name that tells a format which cannot be saved goes on to get an ending even with the data
    // file chosen, since FormatOfFile would go by the name.
    if (!named && chosen == InventoryFormat::Dat) return path;
    return path + FromLatin1(InfoOf(chosen).extensions.front());
}
