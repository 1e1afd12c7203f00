// LockFileEx locks, which the system lets go of when their holder dies.
// They are mandatory for the bytes they cover, so they cover one byte far
// past any contents: the holder's details at the start of a lock file,
// and the inventory itself, stay readable to all.

#include "file/internal/LockDetails.h"
#include "file/internal/LockFile.h"
#include "file/internal/WindowsSupport.h"

namespace {

constexpr DWORD kLockedOffsetHigh = 0x40000000;  // byte 2^62

HANDLE AsHandle(void* handle) { return static_cast<HANDLE>(handle); }

bool Lock(HANDLE file, bool shared)
{
    OVERLAPPED at{};
    at.OffsetHigh = kLockedOffsetHigh;
    return ::LockFileEx(file, (shared ? 0 : LOCKFILE_EXCLUSIVE_LOCK) | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

void Unlock(HANDLE file)
{
    OVERLAPPED at{};
    at.OffsetHigh = kLockedOffsetHigh;
    ::UnlockFileEx(file, 0, 1, 0, &at);
}

bool IsRunning(qint64 pid)
{
    const Handle process(::OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid)));
    return process.valid() && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

// What the lock file open as `file` says of its holder.
QByteArray DetailsIn(HANDLE file)
{
    char buffer[512];
    DWORD got = 0;
    OVERLAPPED start{};
    if (file == INVALID_HANDLE_VALUE || !::ReadFile(file, buffer, sizeof buffer, &got, &start)) got = 0;
    return QByteArray(buffer, int(got));
}

// The lock file opened as it is, a link there not followed.
Handle OpenLockFile(const std::wstring& name, DWORD access, DWORD disposition)
{
    return Handle(::CreateFileW(name.c_str(), access, kShareAll, nullptr, disposition,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                nullptr));
}

}  // namespace

LockFile::LockFile(const QString& path, const QString&, bool shared) : path_(path), shared_(shared) {}

LockFile::~LockFile()
{
    if (!handle_) return;
    if (taken_) Unlock(AsHandle(handle_));
    ::CloseHandle(AsHandle(handle_));
    if (!taken_) return;
    // Removed only when no one else has it open (a waiter, a reader): an
    // open that shares nothing fails while any other handle is there, and
    // meanwhile keeps newcomers out, who try again.
    const Handle last(::CreateFileW(NativePath(path_).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

LockFile::Attempt LockFile::TryLock()
{
    using Step = FileAccessError::Step;
    if (!handle_) {
        const std::wstring name = NativePath(path_);
        Handle file = OpenLockFile(name, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
        const DWORD error = file.valid() ? ERROR_SUCCESS : ::GetLastError();
        // Held by one that lets no one else write it, as QLockFile does
        // (and this code in the moment its last holder removes it).
        if (error == ERROR_SHARING_VIOLATION) {
            heldDetails_ = DetailsIn(OpenLockFile(name, GENERIC_READ, OPEN_EXISTING).get());
            return Attempt::Held;
        }
        // One this user may only read: reading is enough to lock it.
        if (error == ERROR_ACCESS_DENIED) file = OpenLockFile(name, GENERIC_READ, OPEN_EXISTING);
        if (!file.valid()) {
            const Handle look = OpenLockFile(name, 0, OPEN_EXISTING);
            if (look.valid()) throw FileAccessError(path_, Step::NotRegular);
            return Attempt::Unusable;
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileType(file.get()) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file.get(), &info) ||
            (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            throw FileAccessError(path_, Step::NotRegular);
        // Another name of it could be any file at all.
        if (info.nNumberOfLinks != 1) throw FileAccessError(path_, Step::NotOwn);
        handle_ = file.release();
    }
    if (!Lock(AsHandle(handle_), shared_))
        return ::GetLastError() == ERROR_LOCK_VIOLATION ? Attempt::Held : Attempt::Unusable;
    taken_ = true;
    // The details name the writer that readers wait for; readers are many.
    if (shared_) return Attempt::Taken;
    const QByteArray details = LockDetails();
    DWORD written = 0;
    OVERLAPPED start{};
    if (::WriteFile(AsHandle(handle_), details.constData(), DWORD(details.size()), &written, &start))
        ::SetEndOfFile(AsHandle(handle_));
    return Attempt::Taken;
}

QString LockFile::Holder() const
{
    const QString named = HolderNamedIn(handle_ ? DetailsIn(AsHandle(handle_)) : heldDetails_, IsRunning);
    return named.isEmpty() ? QStringLiteral("another program") : named;
}

FileItselfLock::FileItselfLock(const QString& path, bool shared) : shared_(shared)
{
    Handle file(::CreateFileW(NativePath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    const std::optional<FileIdentity> identity = file.valid() ? RegularFileIdentity(file.get()) : std::nullopt;
    if (!identity) return;
    key_ = QStringLiteral("file %1:%2").arg(identity->device).arg(identity->inode);
    handle_ = file.release();
}

FileItselfLock::~FileItselfLock()
{
    if (handle_) ::CloseHandle(AsHandle(handle_));
}

bool FileItselfLock::TryLock()
{
    return !handle_ || Lock(AsHandle(handle_), shared_) || ::GetLastError() != ERROR_LOCK_VIOLATION;
}
