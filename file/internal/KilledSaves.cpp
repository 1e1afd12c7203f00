#include "file/internal/KilledSaves.h"

#include "file/InventoryLock.h"
#include "file/SystemPaths.h"
#include "file/internal/Contents.h"
#include "file/internal/PosixSupport.h"
#include "file/internal/RestoredNotice.h"
#include "file/internal/SaveInPlaceMark.h"
#include "file/internal/TemporaryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

// The hidden files beside the target whose names begin with its prefix and
// then `tag`.
std::vector<QByteArray> Siblings(const SaveTarget& target, const QByteArray& tag)
{
    std::vector<QByteArray> found;
    const int fd = ::openat(target.folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return found;
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return found;
    }
    const QByteArray start = SiblingPrefix(target.name) + tag;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith(start)) found.push_back(name);
    }
    ::closedir(folder);
    return found;
}

// The sibling `name` opened for reading, when it is a regular file that
// `owner` owns, without other names (one could be any file at all), and
// the advisory lock on it could be taken: its writer is gone. Else -1.
int Claim(const SaveTarget& target, const QByteArray& name, uid_t owner)
{
    const int fd = ::openat(target.folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat status {};
    struct stat named {};
    const bool claimed = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1 &&
                         status.st_uid == owner && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                         ::fstatat(target.folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                         SameFile(status, named);
    if (claimed) return fd;
    ::close(fd);
    return -1;
}

}  // namespace

QByteArray JournalTag(const struct stat& file)
{
    return "old-" + QByteArray::number(quint64(file.st_dev), 16) + '-' + QByteArray::number(quint64(file.st_ino), 16);
}

namespace {

struct Journal {
    Descriptor file;
    QByteArray name;
};

// The journal of a killed save of the file with status `file`, claimed.
std::optional<Journal> ClaimJournal(const SaveTarget& target, const struct stat& file)
{
    for (const QByteArray& name : Siblings(target, JournalTag(file) + '-')) {
        // A root save that failed keeps its backup with the file's owner.
        for (const uid_t owner : {::geteuid(), file.st_uid}) {
            const int fd = Claim(target, name, owner);
            if (fd >= 0) return Journal{Descriptor(fd), name};
        }
    }
    return std::nullopt;
}

}  // namespace

bool HasKilledSaveJournal(const SaveTarget& target, const struct stat& file)
{
    return ClaimJournal(target, file).has_value();
}

bool RollBackKilledSave(const SaveTarget& target, int file)
{
    const std::optional<Journal> journal = ClaimJournal(target, StatusOf(file));
    if (!journal) return false;
    CopyWhole(journal->file.fd(), file);
    UnmarkSaveInPlace(file);
    ::unlinkat(target.folder, journal->name.constData(), 0);
    // A journal that outlives its removal would only put back the same
    // contents again; the restore has happened either way.
    ::fsync(target.folder);
    return true;
}

namespace {

// Claims each leftover of a killed save in turn and hands it to `use`,
// until `use` returns false. Returns whether there was one.
template <class Use>
bool ClaimLeftovers(const SaveTarget& target, Use use)
{
    bool found = false;
    for (const char* tag : {"new-", "part-"}) {
        for (const QByteArray& name : Siblings(target, tag)) {
            const int fd = Claim(target, name, ::geteuid());
            if (fd < 0) continue;
            found = true;
            const bool more = use(name);
            ::close(fd);
            if (!more) return true;
        }
    }
    return found;
}

}  // namespace

bool HasLeftoversOfKilledSaves(const SaveTarget& target)
{
    return ClaimLeftovers(target, [](const QByteArray&) { return false; });
}

void RemoveLeftoversOfKilledSaves(const SaveTarget& target)
{
    ClaimLeftovers(target, [&](const QByteArray& name) {
        ::unlinkat(target.folder, name.constData(), 0);
        return true;
    });
}

void RollBackKilledSaveOf(const QString& path)
{
    try {
        SaveTarget target = TargetOf(path);
        const Descriptor folder = OpenFolderOf(target);
        struct stat file {};
        if (::fstatat(target.folder, target.name.constData(), &file, AT_SYMLINK_NOFOLLOW) != 0) return;
        const bool journal = HasKilledSaveJournal(target, file);
        // Saved in place through another hard link: the journal is beside that name.
        if (!journal)
            if (const std::optional<QString> saved = OtherNameSavedInPlace(target, file)) RollBackKilledSaveOf(*saved);
        struct stat lockFile {};
        const bool leftovers = HasLeftoversOfKilledSaves(target) ||
                               ::lstat(SystemPath(InventoryLock::LockFilePath(path)).constData(), &lockFile) == 0;
        if (!journal && !leftovers) return;
        // A torn file is worth the wait for a writer; mere leftovers are
        // not, they go with that writer's save.
        const InventoryLock lock(path, journal ? InventoryLock::Patience() : std::chrono::milliseconds(0));
        const std::optional<Descriptor> existing = OpenExistingTarget(target);
        if (journal && existing && RollBackKilledSave(target, existing->fd())) AnnounceRestored(path);
        RemoveLeftoversOfKilledSaves(target);
    } catch (const std::runtime_error&) {
        // The load goes on and finds what is there (a wait given up, a
        // lock held, a file the user may not write, a system call that
        // failed); a save says why.
    }
}
