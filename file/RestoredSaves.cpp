/*
 * Holds one process-wide handler and hands it a finished sentence about the restored file; with no
 * handler set, the announcement is dropped.
 */
#include "file/RestoredSaves.h"

#include "file/SystemPaths.h"
#include "file/internal/RestoredNotice.h"

#include <QDir>

namespace {
std::function<void(const QString&)>& Notice()
{
    // Built on first use, so it exists whichever function is called first.
    static std::function<void(const QString&)> notice;
    return notice;
}
}  // namespace

void SetRestoredSaveNotice(std::function<void(const QString& sentence)> notice) { Notice() = std::move(notice); }

void AnnounceRestored(const QString& path)
{
    if (Notice())
        Notice()(QStringLiteral("\u201c%1\u201d was being saved when its program stopped; its previous contents have "
                                "been restored.")
                     .arg(ShownPath(path)));
}
