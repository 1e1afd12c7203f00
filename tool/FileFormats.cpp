#include "tool/FileFormats.h"

#include <QStringList>

namespace {

// The first entry is the default of export.
constexpr FileFormat kFormats[] = {
    {InfoOf(InventoryFormat::Json), "the whole inventory: counters, brands, models and cars"},
    {InfoOf(InventoryFormat::Csv), "one row per car, as the car list, with the model's door count"},
    {InfoOf(InventoryFormat::Sqlite), "the whole inventory as SQLite tables, with the view car_list"},
};

QStringList Names()
{
    QStringList names;
    for (const FileFormat& format : kFormats) names << FromLatin1(format.name);
    return names;
}

// "a, b or c".
QString AsSentence(QStringList words)
{
    // takeLast below needs at least one word.
    if (words.isEmpty()) return {};
    // With the last word taken off, the join covers only the rest: json, csv, sqlite gives "json,
    // csv or sqlite", and a single word comes back alone.
    const QString last = words.takeLast();
    return words.isEmpty() ? last : words.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

}  // namespace

std::span<const FileFormat> FileFormats() { return kFormats; }

const FileFormat* FormatNamed(QStringView name)
{
    // The comparison minds case: "json" is found, "JSON" is not.
    for (const FileFormat& format : kFormats)
        if (name == FromLatin1(format.name)) return &format;
    return nullptr;
}

const FileFormat* FormatToldByName(const QString& path)
{
    const InventoryFormatInfo* told = FormatToldBy(path);
    for (const FileFormat& format : kFormats)
        if (told && format.format == told->format) return &format;
    return nullptr;
}

QString FormatChoices() { return Names().join(u'|'); }

QString FormatList() { return AsSentence(Names()); }

QString WholeInventoryFormats()
{
    QStringList titles;
    for (const FileFormat& format : kFormats)
        if (format.wholeInventory) titles << FromLatin1(format.title);
    return AsSentence(titles);
}

QString WholeInventoryEndings()
{
    QStringList endingsOfEach;
    for (const FileFormat& format : kFormats) {
        if (!format.wholeInventory) continue;
        QStringList endings;
        for (std::string_view extension : format.extensions)
            if (!extension.empty()) endings << FromLatin1(extension);
        endingsOfEach << endings.join(QStringLiteral(", "));
    }
    return endingsOfEach.join(QStringLiteral("; "));
}
