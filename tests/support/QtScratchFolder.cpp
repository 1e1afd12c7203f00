/*
 * Turns the scratch folder's std::filesystem paths into QString and creates test files below it,
 * each under a path made by Path.
 */
#include "tests/support/QtScratchFolder.h"

#include "file/DatabaseFile.h"

#include <QDir>

#include <stdexcept>

namespace {
// With '/' between names, as Qt writes every path it gives back.
QString QtPath(const std::filesystem::path& path)
{
    // Going through UTF-16 carries names beyond ASCII across without depending on the locale's
    // 8-bit encoding.
    return QDir::fromNativeSeparators(QString::fromStdU16String(path.u16string()));
}
}  // namespace

QString QtScratchFolder::Folder() const { return QtPath(folder()); }

QString QtScratchFolder::Path(const QString& name) const { return QDir(Folder()).filePath(name); }

QString QtScratchFolder::Write(const QString& name, const QByteArray& bytes) const
{
    const QString path = Path(name);
    // WriteContents gives back the failure as text; an empty text means the file was written.
    if (const QString failure = WriteContents(path, bytes); !failure.isEmpty())
        throw std::runtime_error("cannot write " + failure.toStdString());
    return path;
}

QString QtScratchFolder::WriteInventory(const QString& name, Database& db) const
{
    const QString path = Path(name);
    SaveDatabaseFile(path, db);
    return path;
}

QStringList QtScratchFolder::Files() const { return QDir(Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
