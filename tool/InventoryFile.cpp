#include "InventoryFile.h"

#include <QFile>

#include "Archive.h"
#include "ArchiveError.h"
#include "CommandLine.h"
#include "DatabaseFile.h"
#include "MemoryDevice.h"

namespace {
// The program's file layer words its errors for a message box; a command
// line names the file first and keeps to one line.
ToolError Worded(const FileAccessError& error)
{
    static const char* const kCannot[] = {"open", "create", "save"};
    return ToolError{QStringLiteral("%1: cannot %2: %3")
                         .arg(error.path(), QLatin1String(kCannot[static_cast<int>(error.step())]), error.reason())};
}

ToolError Damaged(const QString& path, const ArchiveError& error, ExitCode exit)
{
    return ToolError{QStringLiteral("%1: %2").arg(NameOf(path), QString::fromStdString(error.what())), exit};
}
}  // namespace

QString NameOf(const QString& path) { return path == kStandardStream ? QStringLiteral("standard input") : path; }

QByteArray ReadInput(const QString& path)
{
    QFile file;
    const bool standard = path == kStandardStream;
    if (standard)
        file.open(stdin, QIODevice::ReadOnly);
    else
        file.setFileName(path);
    if (!standard && !file.open(QIODevice::ReadOnly))
        throw ToolError{QStringLiteral("%1: cannot open: %2").arg(path, file.errorString())};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ToolError{QStringLiteral("%1: cannot read: %2").arg(NameOf(path), file.errorString())};
    return bytes;
}

void LoadInventory(Database& db, const QString& path, ExitCode damagedExit)
{
    try {
        if (path != kStandardStream) {
            db = LoadDatabaseFile(path);
            return;
        }
        const QByteArray bytes = ReadInput(path);
        MemoryDevice device(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        Archive archive(device, Archive::Direction::Load);
        Database loaded;
        loaded.Serialize(archive);
        db = std::move(loaded);
    } catch (const FileAccessError& error) {
        throw Worded(error);
    } catch (const ArchiveError& error) {
        throw Damaged(path, error, damagedExit);
    }
}

void SaveInventory(Database& db, const QString& path)
{
    try {
        SaveDatabaseFile(path, db);
    } catch (const FileAccessError& error) {
        throw Worded(error);
    } catch (const ArchiveError& error) {
        throw ToolError{QStringLiteral("%1: cannot write: %2").arg(path, QString::fromStdString(error.what()))};
    }
}

void WriteInventory(Database& db, QIODevice& out)
{
    MemoryDevice device;
    Archive archive(device, Archive::Direction::Store);
    db.Serialize(archive);
    archive.Close();
    const auto* data = reinterpret_cast<const char*>(device.bytes().data());
    if (out.write(data, qint64(device.bytes().size())) != qint64(device.bytes().size()))
        throw ToolError{QStringLiteral("standard output: cannot write: %1").arg(out.errorString())};
}
