#include "file/internal/InPlaceOverwrite.h"

#include "file/FileAccessError.h"
#include "file/SystemPaths.h"
#include "file/internal/Contents.h"
#include "file/internal/KilledSaves.h"
#include "file/internal/PosixSupport.h"
#include "file/internal/SaveInPlaceMark.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Step = FileAccessError::Step;

// Reserves room for `size` bytes so that the overwrite does not run out of
// space half-way. Where the file system cannot reserve, the overwrite's own
// failure is caught and the old contents put back.
void Reserve(int fd, off_t size)
{
#ifdef __linux__
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) FailWithErrno();
#else
    (void)fd;
    (void)size;
#endif
}

// Whether the target's name still names the file open as `file`: another
// user who may write the folder could have put a link in its place.
bool StillNamed(const SaveTarget& target, const struct stat& file)
{
    struct stat named {};
    return ::fstatat(target.folder, target.name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, file);
}

}  // namespace

FileIdentity OverwriteInPlace(const SaveTarget& target, int file, TemporaryFile& fresh)
{
    const struct stat old = StatusOf(file);
    TemporaryFile backup(target, "part", 0600);
    CopyContents(file, backup.fd(), old.st_size);
    Sync(backup.fd());
    backup.Retag(JournalTag(old));
    SyncFolder(target.folder);
    Reserve(file, StatusOf(fresh.fd()).st_size);
    if (!StillNamed(target, old)) throw FileAccessError(target.path, Step::Replaced);
    MarkSaveInPlace(target, file);

    try {
        CopyWhole(fresh.fd(), file);
        // A journal left behind would put the old contents back at the next
        // load: until it is gone the save has not happened.
        backup.Remove();
        UnmarkSaveInPlace(file);
    } catch (const SystemFailure& failure) {
        try {
            CopyWhole(backup.fd(), file);
            UnmarkSaveInPlace(file);
        } catch (const SystemFailure&) {
            backup.Keep();
            (void)!::fchown(backup.fd(), old.st_uid, old.st_gid);
            (void)!::fchmod(backup.fd(), old.st_mode & 0777);
            throw FileAccessError(target.path, Step::Commit,
                                  QStringLiteral("%1; its old contents are kept in \u201c%2\u201d")
                                      .arg(SystemReason(failure.error()), ShownPath(FromSystemPath(backup.path()))));
        }
        throw;
    }
    return IdentityAfterCommit(file);
}
