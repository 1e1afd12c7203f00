/*
 * Carries out New, Open, Save and Save As for the window. The commands that replace the inventory
 * ask SaveChangesFirst before anything else, let document_ do the work and end in
 * ShowNewInventory. Both saves hand a callable to RunSave, which turns the document's outcome into
 * questions and may call itself or OnSaveDatabaseAs until the inventory is written, the user gives
 * up or a failure is shown. OpenDatabaseFile itself asks nothing about unsaved changes, so its
 * callers must have done that.
 */
#include "ui/InventoryFormat.h"
#include "ui/MainDialog.h"
#include "ui/ProgramName.h"
#include "ui/ServerConflictQuestion.h"
#include "ui/platform/FailureReport.h"
#include "ui/platform/FileDialog.h"
#include "ui/platform/MessageBox.h"

#include "file/FileIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

QString MainDialog::StartFolder() const
{
    if (const QString folder = document_->Folder(); !folder.isEmpty()) return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location can be empty or name a folder that does not exist; isDir is false for
    // both, and the dialog then starts at home.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool MainDialog::MayOverwrite(const QString& path)
{
    // Looked for by the system's bytes: Qt's own look would miss a name
    // that is no UTF-8, and the file would be overwritten unasked.
    return !IdentityOfFile(path) ||
           ShowMessageBox(this, tr("File already exists. Do you want to overwrite it?"), tr("File already exists"),
                          MessageBoxType::ExclamationYesNo) == MessageBoxAnswer::Yes;
}

void MainDialog::OnNewDatabase()
{
    if (!SaveChangesFirst()) return;
    document_->New();
    ShowNewInventory();
}

void MainDialog::OnOpenDatabase()
{
    if (!SaveChangesFirst()) return;
    const QString path = ShowOpenFileDialog(this, OpenFilter(), StartFolder());
    if (!path.isEmpty()) OpenDatabaseFile(path);
}

bool MainDialog::OpenDatabaseFile(const QString& path)
{
    // A file that cannot be read leaves the inventory, the caption and the
    // list as they were.
    QString report;
    if (!RunReportingFailure(this, tr("Failed to load database"), [&] { report = document_->Open(path); }))
        return false;
    ShowNewInventory();
    // Shown only after a successful load, when the list behind the box already holds the new cars.
    if (!report.isEmpty()) ShowMessageBox(this, report, ProgramName(), MessageBoxType::ExclamationOk);
    return true;
}

void MainDialog::ShowNewInventory()
{
    // Closed before the list is rebuilt, so that words typed for the old inventory do not filter
    // the new one.
    CloseFindBar();
    RefreshCarList();
}

bool MainDialog::OnSaveDatabase()
{
    return RunSave([this] { return document_->Save(); });
}

bool MainDialog::OnSaveDatabaseAs()
{
    // The type of the current file is offered first, and its name.
    const std::vector<InventoryFormat> formats = SavableFormats();
    const auto current = std::find(formats.begin(), formats.end(), document_->FileFormat());
    // An index counted from 0: if the current format is the third in `formats`, type is 2; a
    // format that is not among them starts at the first. The dialog can change it through the
    // pointer, and formats[type] then fits only while SaveFilter lists the types in the order of
    // SavableFormats.
    int type = current == formats.end() ? 0 : static_cast<int>(current - formats.begin());
    const QString chosen = ShowSaveFileDialog(this, SaveFilter(), StartFolder(), document_->FileName(), &type);
    if (chosen.isEmpty()) return false;
    const QString path = SavePathOf(chosen, formats[type]);
    // Asked about the path that SavePathOf made, since that is the file to be written, not
    // necessarily the name as chosen.
    if (!MayOverwrite(path)) return false;
    // The window names the new file from here on, whatever the write's
    // outcome; overwriting it was the user's own choice just now.
    return RunSave([&] { return document_->SaveAs(path); });
}

bool MainDialog::RunSave(const std::function<InventoryDocument::SaveOutcome()>& save)
{
    using Outcome = InventoryDocument::SaveOutcome;
    Outcome outcome = Outcome::Saved;
    if (!RunReportingFailure(this, tr("Failed to save database"), [&] { outcome = save(); })) return false;
    if (outcome == Outcome::NeedsName) return OnSaveDatabaseAs();
    if (outcome == Outcome::Saved) return true;
    if (outcome == Outcome::Cancelled) return false;
    if (outcome == Outcome::ServerChanged) {
        const ServerLocation* server = document_->Server();
        // Counts on ServerChanged coming only while document_ has a server: the pointer is used
        // without a test.
        switch (AskAboutTheirPush(this, server->name, document_->TheirPush(), server->revision == 0)) {
            case ServerConflictAnswer::SaveAsFile:
                return OnSaveDatabaseAs();
            case ServerConflictAnswer::Replace:
                // Runs through RunSave again rather than calling Save alone, so a failure or a
                // further outcome of the second write is handled like the first.
                return RunSave([this] { return document_->Save(InventoryDocument::IfChanged::Overwrite); });
            case ServerConflictAnswer::Cancel:
                return false;
        }
    }
    // Each case of the switch returns, so only an outcome not named above gets here.
    if (ShowMessageBox(this,
                       tr("“%1” has been changed by another program since it was opened or "
                          "saved. Do you want to overwrite it?")
                           .arg(document_->DisplayName()),
                       tr("File changed"), MessageBoxType::ExclamationYesNo) != MessageBoxAnswer::Yes)
        return false;
    return RunSave([this] { return document_->Save(InventoryDocument::IfChanged::Overwrite); });
}
