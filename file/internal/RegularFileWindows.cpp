#include "file/internal/RealFile.h"
#include "file/internal/RegularFile.h"
#include "file/internal/WindowsSupport.h"

FileIdentity OpenRegularFile(QFile& file, const QString& path)
{
    using Step = FileAccessError::Step;
    // Looked at before it is read: a handle that may neither read nor write
    // does not act on a device, and a console or a pipe is refused.
    const Handle look = LookAt(RealFilePath(path));
    if (!look.valid()) throw Failure(path, Step::Open, ::GetLastError());
    const std::optional<FileIdentity> identity = RegularFileIdentity(look.get());
    if (!identity) throw FileAccessError(path, Step::NotRegular);
    // Read through the very file looked at, never found by its name again.
    Handle reading(::ReOpenFile(look.get(), GENERIC_READ, kShareAll, FILE_FLAG_SEQUENTIAL_SCAN));
    if (!reading.valid()) throw Failure(path, Step::Open, ::GetLastError());
    // Another program's lock on a part of the file would fail a read half-way:
    // a shared lock on all of it fails now instead, and keeps it readable
    // until the file is closed.
    OVERLAPPED whole{};
    if (identity->size > 0 && !::LockFileEx(reading.get(), LOCKFILE_FAIL_IMMEDIATELY, 0, DWORD(identity->size),
                                            DWORD(quint64(identity->size) >> 32), &whole))
        throw Failure(path, Step::Open, ::GetLastError());
    if (!OpenOnHandle(file, std::move(reading), QIODevice::ReadOnly))
        throw FileAccessError(path, Step::Open, file.errorString());
    return *identity;
}
