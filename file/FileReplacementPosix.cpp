// Replacing a file's contents on POSIX systems, the way GLib's
// g_file_replace and editors' backup-copy modes do it. QSaveFile alone
// would write a new file and rename it over the old one, which gives the
// file the saving user's owner and group and splits its hard links.
//
// The target is found once (see RealFilePath), its folder opened and the
// file itself opened without following a link: every later step works on
// what was checked, so another user who may write the folder cannot steer
// the write elsewhere by putting a link in its place. Every save then
// writes the new contents to a temporary file beside the target and syncs
// it. Then one of two paths puts them in place:
//
// - Rename, when the target does not exist yet, or has one link, is not
//   mounted on a name of its own, and the temporary file could be given its owner, group, extended attributes
//   (the ACL among them) and mode. The rename swaps old for new in one step.
// - Overwrite in place (see OverwriteInPlace), when the target has more
//   than one link, or its owner, group, mode or an attribute cannot be
//   reproduced (a user saving a file of a group they are not in,
//   attributes only the owner may set), or when the target is mounted on
//   a name of its own (a bind mount, which a rename would leave showing
//   the old file) or cannot be renamed over.
//
// Before either, under the file's lock, what saves that were killed left
// behind is dealt with: a torn file gets its old contents back, stray
// temporary files go.
//
// A folder that does not let the user make a file in it gets no save: no
// backup could be kept there while the file is overwritten.

#include "file/FileAccessError.h"
#include "file/FileReplacement.h"
#include "file/InventoryLock.h"
#include "file/SystemPaths.h"
#include "file/internal/AttributeRules.h"
#include "file/internal/Contents.h"
#include "file/internal/FileAttributes.h"
#include "file/internal/InPlaceOverwrite.h"
#include "file/internal/KilledSaves.h"
#include "file/internal/MountedFile.h"
#include "file/internal/PosixSupport.h"
#include "file/internal/RestoredNotice.h"
#include "file/internal/TemporaryFile.h"

#include <QFile>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Step = FileAccessError::Step;

FileIdentity Replace(const SaveTarget& target, const std::function<void(QIODevice& file)>& write,
                     const std::optional<FileIdentity>& unchangedSince)
{
    const std::optional<Descriptor> existing = OpenExistingTarget(target);
    struct stat old {};
    if (existing) {
        old = StatusOf(existing->fd());
        // Checked on the file that would be replaced, not on its name again.
        if (unchangedSince && IdentityOf(old) != *unchangedSince) throw FileChangedError(target.path);
        if (RollBackKilledSave(target, existing->fd())) AnnounceRestored(target.path);
    }
    RemoveLeftoversOfKilledSaves(target);

    // A new file is made as any new file would be (the umask and the
    // folder's default ACL apply); one that takes an existing file's place
    // stays private until it has that file's owner and mode.
    std::optional<TemporaryFile> fresh;
    try {
        fresh.emplace(target, "new", existing ? 0600 : 0666);
    } catch (const SystemFailure& failure) {
        throw FileAccessError(target.path, Step::Create, SystemReason(failure.error()));
    }
    const bool renameKeepsIdentity =
        !existing || (old.st_nlink == 1 && !IsMountedFile(old) &&
                      ReproduceIdentity(old, existing->fd(), fresh->fd(), AttributeRules::OfSystem()));

    QFile device;
    if (!device.open(fresh->fd(), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        throw FileAccessError(target.path, Step::Create, device.errorString());
    write(device);
    device.close();

    Sync(fresh->fd());
    if (renameKeepsIdentity) {
        if (::renameat(target.folder, fresh->name().constData(), target.folder, target.name.constData()) == 0) {
            fresh->Keep();
            SyncFolder(target.folder);
            return IdentityAfterCommit(fresh->fd());
        }
        // A file mounted on its own cannot be renamed over; overwrite it.
        if (!existing || (errno != EBUSY && errno != EXDEV)) FailWithErrno();
    }
    // In place the old contents must be read for their backup.
    if ((::fcntl(existing->fd(), F_GETFL) & O_ACCMODE) == O_WRONLY)
        throw FileAccessError(target.path, Step::Commit, SystemReason(EACCES));
    const FileIdentity identity = OverwriteInPlace(target, existing->fd(), *fresh);
    fresh.reset();
    SyncFolder(target.folder);
    return identity;
}

}  // namespace

FileIdentity ReplaceFileContents(const QString& path, const std::function<void(QIODevice& file)>& write,
                                 const std::optional<FileIdentity>& unchangedSince)
{
    // Every writer of the file takes turns, so that what another left
    // beside it unlocked is a killed save's for certain.
    const InventoryLock lock(path);
    SaveTarget target = TargetOf(path);
    try {
        const Descriptor folder = OpenFolderOf(target);
        return Replace(target, write, unchangedSince);
    } catch (const SystemFailure& failure) {
        throw FileAccessError(path, target.folder < 0 ? Step::Create : Step::Commit, SystemReason(failure.error()));
    }
}
