// Replacing a file's contents on Windows. The new contents go to a file
// beside the target, are flushed to the disk, and ReplaceFileW puts them
// in place: the file keeps its creation time, attributes, ACL, short name
// and streams. The old contents make way under a backup name first, so
// that a save killed in between leaves them whole (see
// KilledSavesWindows.cpp); a file that is not there yet, or a volume
// where ReplaceFileW cannot work, gets the new file by MoveFileExW,
// written through. Nothing ever writes into the target itself, so its
// name never shows half an inventory.
//
// The target is looked at through one handle, which stays open until the
// new contents are complete and lets no one rename or remove it meanwhile;
// ReplaceFileW needs it closed, and is the next step.

#include "file/FileAccessError.h"
#include "file/FileReplacement.h"
#include "file/InventoryLock.h"
#include "file/internal/RealFile.h"
#include "file/internal/RestoredNotice.h"
#include "file/internal/SaveSiblings.h"
#include "file/internal/WindowsSupport.h"

#include <QFile>

namespace {

using Step = FileAccessError::Step;

// The existing target, open for reading and writing so that a file the
// user may not write is refused before anything is written, or none.
std::optional<Handle> OpenExistingTarget(const QString& path, const QString& real)
{
    const Handle look = LookAt(real);
    if (!look.valid()) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return std::nullopt;
        throw Failure(path, Step::Create, error);
    }
    if (!RegularFileIdentity(look.get())) throw FileAccessError(path, Step::NotRegular);
    Handle file(::ReOpenFile(look.get(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, 0));
    if (!file.valid()) throw Failure(path, Step::Commit, ::GetLastError());
    return file;
}

// The new contents, gone with their handle unless kept: a save killed
// while it writes them leaves nothing behind.
class NewContents {
public:
    NewContents(const QString& path, const QString& real) : path_(path), name_(NativePath(NewContentsPath(real)))
    {
        Handle file(::CreateFileW(name_.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) throw Failure(path, Step::Create, ::GetLastError());
        handle_ = file.get();
        if (!SetRemoved(true)) throw Failure(path, Step::Create, ::GetLastError());
        if (!OpenOnHandle(file_, std::move(file), QIODevice::WriteOnly))
            throw FileAccessError(path, Step::Create, file_.errorString());
    }
    ~NewContents()
    {
        file_.close();
        if (closed_ && !placed_) ::DeleteFileW(name_.c_str());
    }
    NewContents(const NewContents&) = delete;
    NewContents& operator=(const NewContents&) = delete;

    QIODevice& device() { return file_; }
    const std::wstring& name() const { return name_; }

    // On the disk and closed, kept until placed (or removed by name).
    void Complete()
    {
        if (!::FlushFileBuffers(handle_) || !SetRemoved(false)) throw Failure(path_, Step::Commit, ::GetLastError());
        file_.close();
        closed_ = true;
    }
    void Placed() { placed_ = true; }

private:
    bool SetRemoved(bool removed)
    {
        FILE_DISPOSITION_INFO disposition{removed};
        return ::SetFileInformationByHandle(handle_, FileDispositionInfo, &disposition, sizeof disposition);
    }

    QString path_;
    std::wstring name_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;  // owned by file_
    QFile file_;
    bool closed_ = false;
    bool placed_ = false;
};

void MoveIntoPlace(const QString& path, const NewContents& fresh, const std::wstring& target)
{
    if (!::MoveFileExW(fresh.name().c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw Failure(path, Step::Commit, ::GetLastError());
}

void Replace(const QString& path, NewContents& fresh, const std::wstring& target, const std::wstring& backup)
{
    if (::ReplaceFileW(target.c_str(), fresh.name().c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                       nullptr)) {
        fresh.Placed();
        ::DeleteFileW(backup.c_str());
        return;
    }
    const DWORD error = ::GetLastError();
    switch (error) {
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
            // The old contents are in the backup, the new ones still beside it.
            if (!::MoveFileExW(fresh.name().c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
                const DWORD moveError = ::GetLastError();
                ::MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
                throw Failure(path, Step::Commit, moveError);
            }
            ::DeleteFileW(backup.c_str());
            break;
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        case ERROR_UNABLE_TO_REMOVE_REPLACED:
        case ERROR_INVALID_FUNCTION:
        case ERROR_INVALID_PARAMETER:
        case ERROR_NOT_SUPPORTED:
            // Both files as they were, on a volume that cannot replace.
            MoveIntoPlace(path, fresh, target);
            break;
        default:
            throw Failure(path, Step::Commit, error);
    }
    fresh.Placed();
}

}  // namespace

FileIdentity ReplaceFileContents(const QString& path, const std::function<void(QIODevice& file)>& write,
                                 const std::optional<FileIdentity>& unchangedSince)
{
    // Every writer of the file takes turns, so that what another left
    // beside it is a killed save's for certain.
    const InventoryLock lock(path);
    const QString real = RealFilePath(path);
    if (RecoverKilledSave(real)) AnnounceRestored(path);
    std::optional<Handle> existing = OpenExistingTarget(path, real);
    // Checked on the file that would be replaced, not on its name again.
    if (existing && unchangedSince && IdentityOfHandle(existing->get()) != *unchangedSince)
        throw FileChangedError(path);

    NewContents fresh(path, real);
    write(fresh.device());
    fresh.Complete();

    const std::wstring target = NativePath(real);
    if (existing) {
        existing->Close();
        Replace(path, fresh, target, NativePath(BackupPath(real)));
    } else {
        MoveIntoPlace(path, fresh, target);
        fresh.Placed();
    }
    // The save has succeeded by then: without an identity the next save
    // at worst asks whether to overwrite a file another program changed.
    const Handle saved = LookAt(real);
    return (saved.valid() ? IdentityOfHandle(saved.get()) : std::nullopt).value_or(FileIdentity{});
}
