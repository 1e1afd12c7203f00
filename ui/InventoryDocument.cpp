#include "ui/InventoryDocument.h"

#include "ui/CsvTable.h"
#include "ui/DisplayName.h"
#include "ui/InventoryFiles.h"
#include "ui/ServerInventories.h"

#include "data/Database.h"
#include "file/DatabaseFile.h"

#include <QFileInfo>
#include <QUndoStack>

#include <utility>

InventoryDocument::InventoryDocument(QUndoStack& edits, QObject* parent) : QObject(parent), edits_(edits)
{
    connect(&edits_, &QUndoStack::cleanChanged, this, [this](bool clean) {
        modified_ = !clean;
        emit changed();
    });
}

QString InventoryDocument::CurrentPath() const
{
    const auto* file = std::get_if<FileLocation>(&location_);
    return file != nullptr ? file->currentPath : QString();
}

std::optional<InventoryFormat> InventoryDocument::FileFormat() const
{
    const auto* file = std::get_if<FileLocation>(&location_);
    return file != nullptr ? std::optional(file->format) : std::nullopt;
}

QString InventoryDocument::FileName() const
{
    if (const ServerLocation* server = Server()) return server->name;
    return FileNameOf(CurrentPath());
}

QString InventoryDocument::DisplayName() const
{
    if (const ServerLocation* server = Server()) return server->name;
    return ::DisplayName(CurrentPath());
}

QString InventoryDocument::PlaceName() const
{
    const ServerLocation* server = Server();
    if (!server) return DisplayName();
    if (server->revision == 0) return tr("%1 — server %2").arg(server->name, server->host);
    return tr("%1 — server %2 (revision %3)").arg(server->name, server->host).arg(server->revision);
}

QString InventoryDocument::Folder() const
{
    if (const auto* file = std::get_if<FileLocation>(&location_)) return QFileInfo(file->currentPath).absolutePath();
    if (const auto* untitled = std::get_if<Untitled>(&location_)) return untitled->tableFolder;
    return {};
}

void InventoryDocument::SetModified(bool modified)
{
    // Saved, the inventory is what the undo stack holds now; it is unsaved
    // again as soon as the stack moves away from here. Unsaved (a CSV
    // table's rows), no state of the stack is saved: undoing every edit
    // must not clear the mark and let closing lose the rows.
    if (modified)
        edits_.resetClean();
    else
        edits_.setClean();
    modified_ = modified;
    emit changed();
}

void InventoryDocument::New()
{
    edits_.clear();
    theDatabase.Clear();
    MoveTo(Untitled{}, false);
}

QString InventoryDocument::Open(const QString& path)
{
    // Read into a fresh inventory: a damaged file leaves the current one,
    // its place and its edits as they were.
    const InventoryFormat format = FormatOfFile(path);
    if (format != InventoryFormat::Csv) {
        FileIdentity identity;
        Replace(LoadInventoryFile(path, format, &identity));
        MoveTo(FileLocation{path, format, identity}, false);
        return {};
    }
    ImportedTable table = ImportCsvTable(path);
    Replace(std::move(table.db));
    // Save asks where to put the rows, and closing asks whether to save
    // them first.
    MoveTo(Untitled{QFileInfo(path).absolutePath()}, true);
    return TableReport(path, table.rows);
}

bool InventoryDocument::OpenFromServer(ServerLogin login, const QString& name)
{
    std::optional<ServerPull> pull = PullFromServer(nullptr, login, name);
    if (!pull) return false;
    Replace(std::move(pull->pulled.db));
    MoveTo(ServerLocation{std::move(login), name, pull->host, pull->pulled.revision}, false);
    return true;
}

bool InventoryDocument::Reload()
{
    const ServerLocation* server = Server();
    return server && OpenFromServer(server->login, server->name);
}

InventoryDocument::SaveOutcome InventoryDocument::SaveToServer(ServerLogin login, const QString& name,
                                                               const QString& host)
{
    location_ = ServerLocation{std::move(login), name, host, 0};
    emit changed();
    return Save();
}

InventoryDocument::SaveOutcome InventoryDocument::PushToItsServer(ServerLocation& server, IfChanged ifChanged)
{
    const std::optional<int64_t> ifRevision =
        ifChanged == IfChanged::Refuse ? std::optional(server.revision) : std::nullopt;
    emit serverWork(true);
    struct Ended {
        InventoryDocument& document;
        ~Ended() { emit document.serverWork(false); }
    } ended{*this};
    std::optional<ServerPush> push = PushToServer(nullptr, server.login, server.name, theDatabase, ifRevision);
    if (!push) return SaveOutcome::Cancelled;
    if (!push->revision) {
        theirPush_ = std::move(push->theirs);
        return SaveOutcome::ServerChanged;
    }
    server.revision = *push->revision;
    SetModified(false);
    return SaveOutcome::Saved;
}

InventoryDocument::SaveOutcome InventoryDocument::Save(IfChanged ifChanged)
{
    if (auto* server = std::get_if<ServerLocation>(&location_)) return PushToItsServer(*server, ifChanged);
    auto* file = std::get_if<FileLocation>(&location_);
    if (file == nullptr) return SaveOutcome::NeedsName;
    // The file is compared with the one last read or written under the
    // inventory's lock, so that an import that held it meanwhile is noticed.
    const std::optional<FileIdentity> unchangedSince = ifChanged == IfChanged::Refuse ? file->identity : std::nullopt;
    try {
        file->identity = SaveInventoryFile(file->currentPath, file->format, theDatabase, unchangedSince);
    } catch (const FileChangedError&) {
        return SaveOutcome::FileChanged;
    }
    SetModified(false);
    return SaveOutcome::Saved;
}

InventoryDocument::SaveOutcome InventoryDocument::SaveAs(const QString& path)
{
    SetCurrentFile(path);
    return Save();
}

void InventoryDocument::SetCurrentFile(const QString& path)
{
    if (path.isEmpty())
        location_ = Untitled{};
    else
        location_ = FileLocation{path, FormatOfFile(path), std::nullopt};
    emit changed();
}

void InventoryDocument::Replace(Database&& db)
{
    // The steps may hold records of the inventory they were made on.
    edits_.clear();
    theDatabase = std::move(db);
}

void InventoryDocument::MoveTo(InventoryLocation location, bool modified)
{
    location_ = std::move(location);
    SetModified(modified);
}
