#include "file/internal/TemporaryFile.h"

#include "file/internal/PosixSupport.h"

#include <QRandomGenerator>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// Room for the longest tag ("old-" and a device and an inode in
// hexadecimal), the dots around it and '-' with six base-36 digits.
constexpr qsizetype kKept = 255 - 1 - 1 - 37 - 1 - 6;
}  // namespace

QByteArray SiblingPrefix(const QByteArray& name)
{
    // A 300-byte name is cut to 209 bytes, or fewer when byte 209 continues a UTF-8 character.
    qsizetype keep = std::min(name.size(), kKept);
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return '.' + name.left(keep) + '.';
}

QByteArray SiblingName(const QByteArray& name, const QByteArray& tag)
{
    // 36^6 is 2176782336, which still fits 32 bits, so the number has at most six digits.
    const quint32 random = QRandomGenerator::global()->bounded(quint32{36 * 36 * 36} * 36 * 36 * 36);
    return SiblingPrefix(name) + tag + '-' + QByteArray::number(random, 36);
}

TemporaryFile::TemporaryFile(const SaveTarget& target, const QByteArray& tag, mode_t mode)
    : folder_(target.folder), folderPath_(target.folderPath), targetName_(target.name)
{
    for (int attempt = 0; fd_ < 0; ++attempt) {
        name_ = SiblingName(targetName_, tag);
        fd_ = ::openat(folder_, name_.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Only a taken name is retried, with a new random number, up to 101 names in total.
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) FailWithErrno();
    }
    ::flock(fd_, LOCK_EX | LOCK_NB);
}

TemporaryFile::~TemporaryFile()
{
    // After a rename into place this name is gone, so the unlink fails harmlessly.
    if (!kept_) ::unlinkat(folder_, name_.constData(), 0);
    ::close(fd_);
}

void TemporaryFile::Retag(const QByteArray& tag)
{
    const QByteArray renamed = SiblingName(targetName_, tag);
    if (::renameat(folder_, name_.constData(), folder_, renamed.constData()) != 0) FailWithErrno();
    // Updated only after the rename succeeds, so the destructor removes the name that exists.
    name_ = renamed;
}

void TemporaryFile::Remove()
{
    if (::unlinkat(folder_, name_.constData(), 0) != 0) FailWithErrno();
    kept_ = true;  // gone: the name may be another's by the time this goes
}
