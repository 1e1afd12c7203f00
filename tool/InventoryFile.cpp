#include "tool/InventoryFile.h"

#include "tool/CommandLine.h"
#include "tool/InputKind.h"
#include "tool/StartKeepingDevice.h"

#include "data/Archive.h"
#include "data/ArchiveError.h"
#include "data/MemoryDevice.h"
#include "exchange/OutputBuffer.h"
#include "file/CountingDevice.h"
#include "file/DatabaseFile.h"
#include "file/FileReplacement.h"
#include "file/QtByteDevice.h"
#include "file/WholeFiles.h"

#include <QFile>
#include <QtGlobal>

#include <cstdio>

namespace {
// The program's file layer words its errors for a message box; a command
// line names the file first and keeps to one line.
ToolError Worded(const FileAccessError& error)
{
    using Step = FileAccessError::Step;
    const auto cannot = [&](const char* verb) {
        return ToolError{QStringLiteral("%1: cannot %2: %3").arg(error.path(), QLatin1String(verb), error.reason())};
    };
    // No default: a step added later must be worded here too.
    switch (error.step()) {
        case Step::Open:
            return cannot("open");
        case Step::Create:
            return cannot("create");
        case Step::Commit:
            return cannot("save");
        case Step::Read:
            return cannot("read");
        case Step::NotRegular:
            return ToolError{QStringLiteral("%1: is not a regular file").arg(error.path())};
        case Step::NotOwn:
            return ToolError{QStringLiteral("%1: has other names or is another user's; left alone").arg(error.path())};
        case Step::Lock:
            return ToolError{QStringLiteral("%1: in use: %2").arg(error.path(), error.reason())};
        case Step::UntrustedLink:
            return ToolError{QStringLiteral("%1: is another user's symbolic link in a shared folder; not followed")
                                 .arg(error.path())};
        case Step::PendingLog:
            return ToolError{QStringLiteral("%1: %2").arg(error.path(), error.reason())};
        case Step::Replaced:
            return ToolError{
                QStringLiteral("%1: was replaced while it was being saved; nothing was written").arg(error.path())};
    }
    Q_UNREACHABLE();
}

template <class Work>
auto Worded(Work work)
{
    try {
        return work();
    } catch (const FileAccessError& error) {
        throw Worded(error);
    }
}

// A file that is no longer the one loaded was put in its place between the
// load and the save: to the command line that is a file replaced.
template <class Work>
auto WordedAsSaved(const QString& path, Work work)
{
    try {
        return Worded(work);
    } catch (const FileChangedError&) {
        throw Worded(FileAccessError(path, FileAccessError::Step::Replaced));
    }
}
}  // namespace

QString NameOf(const QString& path) { return path == kStandardStream ? QStringLiteral("standard input") : path; }

namespace {
// The first bytes of the file at `path`, to tell what it looks like.
QByteArray FirstBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(kSniffBytes) : QByteArray();
}

// The archive's bytes through a device that shows `progress` how far they
// have come, of `total` where that tells (a load from a pipe counts them
// only). None where nothing would show: the device costs a call a block.
DeviceFilter Counted(Progress* progress, std::function<std::optional<uint64_t>(const ByteDevice&)> total,
                     std::optional<CountingDevice>& counting)
{
    if (!progress || !progress->Active()) return {};
    return [progress, total = std::move(total), &counting](ByteDevice& file) -> ByteDevice& {
        counting.emplace(file, [progress, of = total(file)](uint64_t bytes) {
            if (of)
                progress->Show(bytes, *of);
            else
                progress->ShowCount(bytes, QStringLiteral("bytes"));
        });
        return *counting;
    };
}

// Standard input is read as it comes, as a file is: never held whole. It
// cannot be read twice, so its first bytes are kept on the way, to tell
// what it looks like; a failed load puts them in `start`.
Database LoadStandardInput(QByteArray& start, const DeviceFilter& filter)
{
    QFile input;
    input.open(fileno(stdin), QIODevice::ReadOnly | QIODevice::Unbuffered);
    QtByteDevice device(input);
    StartKeepingDevice keeping(device, kSniffBytes);
    try {
        return LoadDatabase(filter ? filter(keeping) : keeping);
    } catch (const ArchiveError&) {
        start = keeping.Start();
        throw;
    }
}

void Load(Database& db, const QString& path, ExitCode damagedExit, FileIdentity* identity, bool hinted,
          Progress* progress)
{
    std::optional<CountingDevice> counting;
    const DeviceFilter filter = Counted(
        progress, [](const ByteDevice& file) { return file.BytesLeft(); }, counting);
    QByteArray start;
    try {
        if (path == kStandardStream)
            db = LoadStandardInput(start, filter);
        else
            db = Worded([&] { return LoadDatabaseFile(path, filter, identity); });
    } catch (const ArchiveError& error) {
        QString reason = QString::fromStdString(error.what());
        if (hinted && path != kStandardStream) start = FirstBytes(path);
        const QString hint = hinted ? LoadHint(SniffInput(start)) : QString();
        // The hint goes on the same sentence, which then ends after it.
        if (!hint.isEmpty()) {
            if (reason.endsWith(u'.')) reason.chop(1);
            reason += QStringLiteral("; ") + hint;
        }
        throw ToolError{QStringLiteral("%1: %2").arg(NameOf(path), reason), damagedExit};
    }
}
}  // namespace

void LoadInventory(Database& db, const QString& path, ExitCode damagedExit, FileIdentity* identity, Progress* progress)
{
    Load(db, path, damagedExit, identity, false, progress);
}

void LoadInventoryInput(Database& db, const QString& path, ExitCode damagedExit, Progress* progress)
{
    Load(db, path, damagedExit, nullptr, true, progress);
}

void SaveInventory(Database& db, const QString& path, const std::optional<FileIdentity>& unchangedSince,
                   Progress* progress)
{
    std::optional<CountingDevice> counting;
    const DeviceFilter filter = Counted(
        progress, [&db](const ByteDevice&) { return db.StoredSize(); }, counting);
    try {
        WordedAsSaved(path, [&] { return SaveDatabaseFile(path, db, filter, unchangedSince); });
    } catch (const ArchiveError& error) {
        throw ToolError{QStringLiteral("%1: cannot write: %2").arg(path, QString::fromStdString(error.what()))};
    }
}

std::unique_ptr<InventoryLock> LockInventory(const QString& path)
{
    // The lock is built inside Worded because its constructor is what can fail.
    return Worded([&] { return std::make_unique<InventoryLock>(path); });
}

QByteArray ReadInputFile(const QString& path, WriteAheadLog log)
{
    // Standard input has no log beside it.
    if (path != kStandardStream) return Worded([&] { return ReadWholeFile(path, nullptr, log); });
    return ReadStandardInput();
}

QByteArray ReadStandardInput(const std::function<void(const QByteArray& firstLine, const QByteArray& start)>& firstLine)
{
    QFile file;
    file.open(fileno(stdin), QIODevice::ReadOnly);
    const auto failed = [&] {
        return ToolError{QStringLiteral("%1: cannot read: %2").arg(NameOf(kStandardStream), file.errorString())};
    };
    QByteArray bytes;
    if (firstLine) {
        qsizetype lineEnd = -1;
        while (lineEnd < 0 && bytes.size() < kFirstLineBytes) {
            const QByteArray more = file.read(kFirstLineBytes - bytes.size());
            if (file.error() != QFileDevice::NoError) throw failed();
            if (more.isEmpty()) break;
            bytes += more;
            lineEnd = bytes.indexOf('\n');
            if (const qsizetype cr = bytes.indexOf('\r'); cr >= 0 && (lineEnd < 0 || cr < lineEnd)) lineEnd = cr;
        }
        firstLine(bytes.left(lineEnd < 0 ? bytes.size() : lineEnd), bytes);
    }
    bytes += file.readAll();
    if (file.error() != QFileDevice::NoError) throw failed();
    return bytes;
}

void WriteInventory(Database& db, QIODevice& out)
{
    // The inventory is stored whole in memory and the archive closed before the first byte goes to
    // `out`, so a Serialize that throws leaves the output untouched.
    MemoryDevice device;
    Archive archive(device, Archive::Direction::Store);
    db.Serialize(archive);
    archive.Close();
    WriteAll(out, QStringLiteral("standard output"), reinterpret_cast<const char*>(device.bytes().data()),
             static_cast<qint64>(device.bytes().size()));
}

void WriteOutputFile(const QString& path, const std::function<void(QIODevice& file)>& write)
{
    // `write` runs within this call, so a FileAccessError it throws is worded as well.
    Worded([&] { return ReplaceFileContents(path, write); });
}
