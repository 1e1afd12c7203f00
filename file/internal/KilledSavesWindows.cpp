// A save on Windows writes new contents beside the file, and ReplaceFileW
// moves the old ones to a backup name before the new ones take the file's.
// A save killed between those two steps leaves the file's name empty and
// its old contents whole in the backup; one killed before leaves new
// contents that the system removes with their last handle, or that the
// next save removes.

#include "file/InventoryLock.h"
#include "file/internal/KilledSaveRollBack.h"
#include "file/internal/RealFile.h"
#include "file/internal/RestoredNotice.h"
#include "file/internal/SaveSiblings.h"
#include "file/internal/WindowsSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

constexpr qsizetype kMaxName = 255;

// ".<name>.", shortened to leave room for a tag of `tagLength`.
QString Prefix(const QString& fileName, qsizetype tagLength)
{
    const QString plain = u'.' + fileName + u'.';
    if (plain.size() + tagLength <= kMaxName) return plain;
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    QString shortened = fileName.left(kMaxName - tagLength - hash.size() - 3);
    if (!shortened.isEmpty() && shortened.back().isHighSurrogate()) shortened.chop(1);
    return u'.' + shortened + u'~' + hash + u'.';
}

QString Sibling(const QString& realPath, const QString& tag)
{
    const QFileInfo file(realPath);
    return file.dir().filePath(Prefix(file.fileName(), tag.size()) + tag);
}

bool Exists(const QString& path) { return ::GetFileAttributesW(NativePath(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// New contents of a killed save: every ".<name>.new-*" beside the file.
void RemoveNewContents(const QString& realPath)
{
    const QString pattern = Sibling(realPath, QStringLiteral("new-*"));
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(NativePath(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        // One another program holds open stays, as it shares no removal.
        ::DeleteFileW(NativePath(QFileInfo(pattern).dir().filePath(name)).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

}  // namespace

QString NewContentsPath(const QString& realPath)
{
    return Sibling(realPath, QStringLiteral("new-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
}

QString BackupPath(const QString& realPath) { return Sibling(realPath, QStringLiteral("old")); }

bool RecoverKilledSave(const QString& realPath)
{
    RemoveNewContents(realPath);
    const std::wstring backup = NativePath(BackupPath(realPath));
    if (::GetFileAttributesW(backup.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    if (Exists(realPath)) {
        ::DeleteFileW(backup.c_str());
        return false;
    }
    return ::MoveFileExW(backup.c_str(), NativePath(realPath).c_str(), MOVEFILE_WRITE_THROUGH);
}

void RollBackKilledSaveOf(const QString& path)
{
    try {
        const QString real = RealFilePath(path);
        if (!Exists(BackupPath(real))) return;
        const InventoryLock lock(path);
        if (RecoverKilledSave(real)) AnnounceRestored(path);
    } catch (const std::runtime_error&) {
        // The load goes on and finds what is there; a save says why.
    }
}
