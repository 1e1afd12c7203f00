/*
 * Turns what Qt code holds (paths, open modes) into what the Win32 calls take, and what they give
 * back (error codes, handles, file times) into the program's own terms. An error code goes through
 * Failure, which settles the step and leaves the wording to SystemReason. Paths go out through
 * NativePath and come back through FromNativePath. The identity functions only borrow a handle,
 * while OpenOnHandle takes it over.
 */
#include "file/internal/WindowsSupport.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>

namespace {

// Where a path needs the \\?\ prefix: at MAX_PATH, less the room the
// system keeps for an 8.3 name in a folder's path.
constexpr qsizetype kShortPathLimit = MAX_PATH - 12;

// Nanoseconds from 1601, where FILETIME counts from, to 1970.
constexpr qint64 kUnixEpochIn100Ns = 116444736000000000;

// The C runtime's errno for the errors it maps (as its own _dosmaperr
// does), or 0.
int ErrnoOf(DWORD error)
{
    // Codes that share an errno end in the same text: both disk-full codes give ENOSPC. The 0 for
    // all others is no errno value, so SystemReason can test it as false.
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_NETWORK_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_CANNOT_MAKE:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        default:
            return 0;
    }
}

QString Formatted(DWORD error, DWORD language)
{
    // The system allocates the text and stores its address here, hence the cast; LocalFree must
    // release it. On failure the length is 0 and the result is an empty string, which SystemReason
    // takes as a cue to try its next choice.
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                          nullptr, error, language, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const QString reason = QString::fromWCharArray(text, length).trimmed();
    ::LocalFree(text);
    return reason;
}

}  // namespace

QString SystemReason(DWORD error)
{
    // Worded as the C runtime words them where it knows them, as reading
    // and writing through it are, and as on POSIX systems: one message in
    // both editions, whatever language Windows speaks.
    if (const int code = ErrnoOf(error)) return QString::fromLocal8Bit(std::strerror(code));
    QString reason = Formatted(error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (reason.isEmpty()) reason = Formatted(error, 0);
    if (reason.isEmpty()) return QStringLiteral("system error %1").arg(error);
    if (reason.endsWith(u'.')) reason.chop(1);
    return reason;
}

FileAccessError Failure(const QString& path, FileAccessError::Step step, DWORD error)
{
    // This overrides the caller's step: a sharing violation while opening is reported as Lock,
    // whatever was being attempted.
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return FileAccessError(path, FileAccessError::Step::Lock,
                               QStringLiteral("another program has it open and shares it with no one"));
    return FileAccessError(path, step, SystemReason(error));
}

std::wstring NativePath(const QString& path)
{
    QString native = QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    // The prefix turns off the system's own parsing, so the path must already be absolute, free of
    // dots and written with backslashes. From 248 characters on, C:\a becomes \\?\C:\a, and
    // \\server\share becomes \\?\UNC\server\share, its first two backslashes dropped.
    if (native.size() >= kShortPathLimit && !native.startsWith(QLatin1String("\\\\?\\")))
        native = native.startsWith(QLatin1String("\\\\")) ? QStringLiteral("\\\\?\\UNC\\") + native.mid(2)
                                                          : QStringLiteral("\\\\?\\") + native;
    return native.toStdWString();
}

QString FromNativePath(const std::wstring& path)
{
    // The longer UNC prefix is tested first, since the shorter one matches it too and would leave
    // UNC\server behind.
    QString plain = QString::fromStdWString(path);
    if (plain.startsWith(QLatin1String("\\\\?\\UNC\\")))
        plain = QStringLiteral("\\\\") + plain.mid(8);
    else if (plain.startsWith(QLatin1String("\\\\?\\")))
        plain = plain.mid(4);
    return QDir::fromNativeSeparators(plain);
}

Handle LookAt(const QString& path)
{
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. A failed open comes back as
    // a Handle that is not valid().
    return Handle(::CreateFileW(NativePath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

std::optional<FileIdentity> IdentityOfHandle(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return std::nullopt;
    // Widened before the shift, as a DWORD has only 32 bits: high 1 and low 5 give 4294967301.
    const auto wide = [](DWORD high, DWORD low) { return (quint64(high) << 32) | low; };
    const qint64 written = qint64(wide(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
    // One second past 1970 is 10000000 ticks above the epoch, which times 100 gives 1000000000
    // nanoseconds.
    return FileIdentity{info.dwVolumeSerialNumber, wide(info.nFileIndexHigh, info.nFileIndexLow),
                        qint64(wide(info.nFileSizeHigh, info.nFileSizeLow)), (written - kUnixEpochIn100Ns) * 100};
}

std::optional<FileIdentity> RegularFileIdentity(HANDLE handle)
{
    FILE_BASIC_INFO basic{};
    // A folder's handle also counts as FILE_TYPE_DISK, so the attributes have to rule it out.
    if (::GetFileType(handle) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) ||
        (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return IdentityOfHandle(handle);
}

bool OpenOnHandle(QFile& file, Handle handle, QIODevice::OpenMode mode)
{
    // Qt takes a C runtime descriptor; in binary mode it turns no line
    // end and no ^Z into anything else.
    const int fd =
        ::_open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), (mode & QIODevice::WriteOnly) ? 0 : _O_RDONLY);
    if (fd < 0) return false;
    // The descriptor owns the handle from here; without the release both would close it. Before
    // this point a failure leaves the closing to the parameter's destructor, after it to _close.
    handle.release();
    ::_setmode(fd, _O_BINARY);
    if (file.open(fd, mode | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) return true;
    ::_close(fd);
    return false;
}
