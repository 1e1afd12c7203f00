/*
 * Sends the inventory data file to the file layer and every other format through the read and
 * write functions of its InventoryFormatInfo. Loading fills in the file's identity and saving
 * returns the new one; passed back as unchangedSince, it lets the next save notice another
 * program's change.
 */
#include "ui/InventoryFiles.h"

#include "ui/DisplayName.h"

#include "data/ArchiveError.h"
#include "exchange/FormatError.h"
#include "exchange/InventoryFormats.h"
#include "exchange/OutputBuffer.h"
#include "file/DatabaseFile.h"
#include "file/FileReplacement.h"

#include <stdexcept>

QString AboutFile(const QString& path, const QString& what) { return DisplayName(path) + QStringLiteral(": ") + what; }

void RefuseFile(const QString& path, const QString& what)
{
    throw std::runtime_error(AboutFile(path, what).toStdString());
}

Database LoadInventoryFile(const QString& path, InventoryFormat format, FileIdentity* identity)
{
    // The file layer streams its own format; the others are read whole.
    if (format == InventoryFormat::Dat) {
        try {
            return LoadDatabaseFile(path, {}, identity);
        } catch (const ArchiveError& error) {
            // The archive's sentence does not know the file; the message names it first.
            QString fault = QString::fromUtf8(error.what());
            // The sentence now follows the name and a colon, so its first letter becomes small.
            fault[0] = fault[0].toLower();
            throw std::runtime_error(QStringLiteral("\u201c%1\u201d: %2").arg(DisplayName(path), fault).toStdString());
        }
    }
    const InventoryFormatInfo& info = InfoOf(format);
    // A release build drops this check, so callers must keep CSV away themselves, as
    // InventoryDocument::Open does.
    Q_ASSERT(info.wholeInventory && info.read);
    QByteArray bytes =
        ReadInventoryFile(path, identity, info.writeAheadLog ? WriteAheadLog::Refused : WriteAheadLog::None);
    // Reading the bytes stays outside the try: its failures pass on unchanged, and only a
    // FormatError gets the file's name put before it here.
    try {
        return info.read(bytes);
    } catch (const FormatError& error) {
        RefuseFile(path, error.message());
    }
}

FileIdentity SaveInventoryFile(const QString& path, InventoryFormat format, Database& db,
                               const std::optional<FileIdentity>& unchangedSince)
{
    if (format == InventoryFormat::Dat) return SaveDatabaseFile(path, db, {}, unchangedSince);
    const InventoryFormatInfo& info = InfoOf(format);
    Q_ASSERT(info.wholeInventory && info.write);
    // A FileChangedError must pass through here as it is, since InventoryDocument::Save catches it
    // to report FileChanged.
    try {
        return ReplaceFileContents(
            path,
            [&](QIODevice& file) {
                OutputBuffer out(file, DisplayName(path));
                info.write(db, out, ',');
            },
            unchangedSince);
    } catch (const FormatError& error) {
        RefuseFile(path, error.message());
    }
}
