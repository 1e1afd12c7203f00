#pragma once

// Small pieces the Windows file code shares; only Windows builds include
// this. Every name goes to the system as UTF-16, through the W functions.
#include "file/FileAccessError.h"
#include "file/FileIdentity.h"

#include <QIODevice>
#include <QString>

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

// Every other opener may read, write, rename and remove: what a lock or a
// save needs to keep others from doing is kept by the locks themselves.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The text for `error`: strerror's where the C runtime has an errno for
// it, else the system's, in English where the system has it (no full stop
// at the end either way).
QString SystemReason(DWORD error);

// The error a step that failed with `error` gives: a file that another
// program holds open without sharing it is in use (the program should wait
// or close it), not broken.
FileAccessError Failure(const QString& path, FileAccessError::Step step, DWORD error);

// `path` as the W functions take it: absolute, with the system's
// separators, and past MAX_PATH with the \\?\ prefix that lifts the limit.
std::wstring NativePath(const QString& path);

// A path the system gave (GetFinalPathNameByHandleW) as Qt writes paths.
QString FromNativePath(const std::wstring& path);

// An open handle, closed when this goes.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle& operator=(Handle&& other) noexcept
    {
        Close();
        handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        return *this;
    }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
    void Close()
    {
        if (valid()) ::CloseHandle(release());
    }

private:
    HANDLE handle_;
};

// Opens `path` for nothing but a look at what it is: opening a device so
// does not act on it, and a folder opens too.
Handle LookAt(const QString& path);

// The identity of the open file (volume and file index for device and
// inode), or none when the system gives none.
std::optional<FileIdentity> IdentityOfHandle(HANDLE handle);

// The same, but only for a regular file on a disk: none for a folder, a
// device, a pipe or a console.
std::optional<FileIdentity> RegularFileIdentity(HANDLE handle);

class QFile;

// Opens `file` on the handle, unbuffered and as bytes; the file owns it
// from then on. Returns false, the handle closed, when Qt cannot take it.
bool OpenOnHandle(QFile& file, Handle handle, QIODevice::OpenMode mode);
