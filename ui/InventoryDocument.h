#pragma once

#include "ui/InventoryLocation.h"

#include "exchange/PostgresPull.h"

#include <QObject>
#include <QString>

#include <optional>

class Database;
class QUndoStack;

// What the window has open: theDatabase, where it lives and whether it
// holds changes that no Save has written. New, Open, Save and Save As do
// the file work and tell how it went; whatever asks the user is the
// window's. They fail with the exceptions of ui/InventoryFiles.h, and
// change nothing then.
class InventoryDocument : public QObject {
    Q_OBJECT
public:
    enum class SaveOutcome {
        Saved,
        NeedsName,    // no file holds the inventory yet: Save As must name one
        FileChanged,  // another program changed the file since: nothing written
        // Another desk pushed the server's inventory since, or removed it:
        // nothing written (see TheirPush).
        ServerChanged,
        Cancelled,  // the user stopped the work at the server
    };
    // What Save does with a file that another program changed since.
    enum class IfChanged { Refuse, Overwrite };

    // `edits`: the undo stack of the edits made to theDatabase, which the
    // document empties whenever it replaces theDatabase.
    explicit InventoryDocument(QUndoStack& edits, QObject* parent = nullptr);

    // The inventory's file and its format; empty and none while no file
    // holds it.
    QString CurrentPath() const;
    std::optional<InventoryFormat> FileFormat() const;
    // Its name, "Untitled" while no file holds it (see FileNameOf), and
    // that name as captions and messages show it; a server's inventory's
    // own name.
    QString FileName() const;
    QString DisplayName() const;
    // What the caption names: the display name, and for a server's
    // inventory the server and its revision too.
    QString PlaceName() const;
    // Where it lives on a server; nullptr: elsewhere.
    const ServerLocation* Server() const { return std::get_if<ServerLocation>(&location_); }
    // After a ServerChanged: the inventory as the server has it now; none:
    // someone removed it.
    const std::optional<InventorySummary>& TheirPush() const { return theirPush_; }
    // The folder it came from: the file's, or the CSV table's; empty: none.
    QString Folder() const;

    // Whether theDatabase holds changes that no Save has written. Edits set
    // it; New, a completed Open and a completed Save clear it, and so does
    // undoing or redoing back to where they left it. A CSV table's rows
    // are unsaved from the start.
    bool IsModified() const { return modified_; }
    // Sets or clears that mark; cleared, the undo stack's clean state is
    // where it stands now, set, the stack has no clean state until a save.
    void SetModified(bool modified);

    // An empty inventory that no file holds.
    void New();
    // Reads the file at `path` whole into theDatabase. A CSV table's rows
    // become a new inventory that no file holds; the text returned tells
    // of the rows (see TableReport), empty for any other file.
    QString Open(const QString& path);
    // The inventory `name` on the server at `login`, read whole into
    // theDatabase. Returns false when the user cancelled; throws with the
    // reason, changing nothing.
    bool OpenFromServer(ServerLogin login, const QString& name);
    // Reads a server's inventory again, in theDatabase's place, its place
    // and login kept; as OpenFromServer otherwise.
    bool Reload();
    // Writes theDatabase to its file, or pushes it to its server: there
    // Refuse means unless the server still has the revision opened or
    // last saved.
    SaveOutcome Save(IfChanged ifChanged = IfChanged::Refuse);
    // Makes `name` on the server at `login` (`host` as the caption names
    // it) its place, as a new inventory there, and pushes it.
    SaveOutcome SaveToServer(ServerLogin login, const QString& name, const QString& host);
    // Writes it to `path`, its file from now on even if the write fails.
    SaveOutcome SaveAs(const QString& path);
    // Makes `path` its file, as Save As does before it writes: in the
    // format its name tells, with no earlier state of it to compare with.
    // Empty: no file.
    void SetCurrentFile(const QString& path);

signals:
    // The name or the unsaved mark may have changed.
    void changed();
    // A push to the server begins or has ended (its revision known then).
    void serverWork(bool running);

private:
    // Puts `db` in theDatabase's place, the edits of the old one forgotten.
    void Replace(Database&& db);
    void MoveTo(InventoryLocation location, bool modified);

    SaveOutcome PushToItsServer(ServerLocation& server, IfChanged ifChanged);

    QUndoStack& edits_;
    InventoryLocation location_;
    std::optional<InventorySummary> theirPush_;
    bool modified_ = false;  // the undo stack is away from its clean state
};
