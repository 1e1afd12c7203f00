#include "ui/InventoryFiles.h"

#include "ui/DisplayName.h"

#include "exchange/FormatError.h"
#include "exchange/JsonExport.h"
#include "exchange/JsonImport.h"
#include "exchange/OutputBuffer.h"
#include "exchange/SqliteExport.h"
#include "exchange/SqliteImport.h"
#include "file/DatabaseFile.h"

#include <stdexcept>

QString AboutFile(const QString& path, const QString& what) { return DisplayName(path) + QStringLiteral(": ") + what; }

void RefuseFile(const QString& path, const QString& what)
{
    throw std::runtime_error(AboutFile(path, what).toStdString());
}

Database LoadInventoryFile(const QString& path, InventoryFormat format, FileIdentity* identity)
{
    if (format == InventoryFormat::Dat) return LoadDatabaseFile(path, {}, identity);
    QByteArray bytes = ReadInventoryFile(path, identity);
    try {
        return format == InventoryFormat::Json ? ReadJson(bytes) : ReadSqlite(bytes, path);
    } catch (const FormatError& error) {
        RefuseFile(path, error.message());
    }
}

FileIdentity SaveInventoryFile(const QString& path, InventoryFormat format, Database& db,
                               const std::optional<FileIdentity>& unchangedSince)
{
    if (format == InventoryFormat::Dat) return SaveDatabaseFile(path, db, {}, unchangedSince);
    try {
        return ReplaceInventoryFile(
            path,
            [&](QIODevice& file) {
                OutputBuffer out(file, DisplayName(path));
                if (format == InventoryFormat::Json)
                    WriteJson(db, out);
                else
                    WriteSqlite(db, out);
            },
            unchangedSince);
    } catch (const FormatError& error) {
        RefuseFile(path, error.message());
    }
}
