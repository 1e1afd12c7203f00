/*
 * Keeps one table of the file formats and answers from it every question about them: which one a
 * name or a file ending means, and how messages list them. Lookups hand out pointers into this
 * constant table, so they stay valid for the whole run. A null `read` marks a format that cannot
 * rebuild an inventory, and the lists for import leave it out.
 */
#include "tool/FileFormats.h"

#include <QStringList>

#include "exchange/CsvExport.h"
#include "exchange/JsonExport.h"
#include "exchange/JsonImport.h"
#include "exchange/SqliteExport.h"
#include "exchange/SqliteImport.h"
#include "tool/CommandLine.h"

namespace {

// A writer that carries every text exactly, or refuses.
template <void (*Write)(const Database&, OutputBuffer&)>
std::vector<InexactCell> Exactly(const Database& db, OutputBuffer& out)
{
    Write(db, out);
    return {};
}

// The first entry is the default of export.
constexpr FileFormat kFormats[] = {
    {"json",
     "JSON",
     "the whole inventory: counters, brands, models and cars",
     {".json"},
     Exactly<WriteJson>,
     [](QByteArray& bytes, const QString&) { return ReadJson(bytes); }},
    {"csv", "CSV", "one row per car, as the car list, with the model's door count", {".csv"}, WriteCsv, nullptr},
    {"sqlite",
     "SQLite",
     "the whole inventory as SQLite tables, with the view car_list",
     {".sqlite", ".sqlite3", ".db"},
     Exactly<WriteSqlite>,
     [](QByteArray& bytes, const QString& path) {
         // Standard input has no file behind it, so the reader gets a null path instead of the
         // dash.
         return ReadSqlite(bytes, path == kStandardStream ? QString() : path);
     }},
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

QString FromLatin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::span<const FileFormat> FileFormats() { return kFormats; }

const FileFormat* FormatNamed(QStringView name)
{
    // The comparison minds case: "json" is found, "JSON" is not.
    for (const FileFormat& format : kFormats)
        if (name == FromLatin1(format.name)) return &format;
    return nullptr;
}

const FileFormat* FormatOfFile(const QString& path)
{
    // The first match in table order wins, whatever the case of the ending. Unused places in
    // `extensions` are empty and must be skipped, since every path ends with an empty text and the
    // first format with a spare place would match them all.
    for (const FileFormat& format : kFormats)
        for (std::string_view extension : format.extensions)
            if (!extension.empty() && path.endsWith(FromLatin1(extension), Qt::CaseInsensitive)) return &format;
    return nullptr;
}

QString FormatChoices() { return Names().join(u'|'); }

QString FormatList() { return AsSentence(Names()); }

QString WholeInventoryFormats()
{
    QStringList titles;
    for (const FileFormat& format : kFormats)
        if (format.read != nullptr) titles << FromLatin1(format.title);
    return AsSentence(titles);
}

QString WholeInventoryEndings()
{
    // Commas part the endings of one format and semicolons the formats, which gives ".json;
    // .sqlite, .sqlite3, .db".
    QStringList endingsOfEach;
    for (const FileFormat& format : kFormats) {
        if (format.read == nullptr) continue;
        QStringList endings;
        for (std::string_view extension : format.extensions)
            if (!extension.empty()) endings << FromLatin1(extension);
        endingsOfEach << endings.join(QStringLiteral(", "));
    }
    return endingsOfEach.join(QStringLiteral("; "));
}
