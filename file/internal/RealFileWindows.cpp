#include "file/internal/RealFile.h"
#include "file/internal/WindowsSupport.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// The path the system opens for `path`, every link and junction on the
// way followed, or none when nothing is there to open.
std::optional<QString> FinalPathOf(const QString& path)
{
    const Handle file = LookAt(path);
    if (!file.valid()) return std::nullopt;
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(file.get(), final.data(), DWORD(final.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return std::nullopt;
        if (length < final.size()) {
            final.resize(length);
            return FromNativePath(final);
        }
        final.resize(length);
    }
}

}  // namespace

// Windows has no sticky shared folders, so no link is refused; the
// system follows links and junctions wherever they are in the path.
QString RealFilePath(const QString& path)
{
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    if (const std::optional<QString> final = FinalPathOf(absolute)) return *final;
    // A file not made yet goes where its folder really is.
    const QFileInfo info(absolute);
    if (const std::optional<QString> folder = FinalPathOf(info.path())) return QDir(*folder).filePath(info.fileName());
    return absolute;
}
