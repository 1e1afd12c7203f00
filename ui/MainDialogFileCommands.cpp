#include <algorithm>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "data/Database.h"
#include "file/DatabaseFile.h"
#include "ui/CsvTable.h"
#include "ui/DisplayName.h"
#include "ui/InventoryFiles.h"
#include "ui/InventoryFormat.h"
#include "ui/MainDialog.h"
#include "ui/ProgramName.h"
#include "ui/platform/FailureReport.h"
#include "ui/platform/FileDialog.h"
#include "ui/platform/MessageBox.h"

namespace {
// Where the file dialogs start: the current file's folder; for an inventory
// without a file the user's documents, or home while there is no such folder.
QString StartFolder(const QString& currentPath)
{
    if (!currentPath.isEmpty()) return QFileInfo(currentPath).absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}
}  // namespace

void MainDialog::OnNewDatabase()
{
    if (!SaveChangesFirst()) return;
    theDatabase.Clear();
    ShowNewInventory({}, std::nullopt);
}

void MainDialog::OnOpenDatabase()
{
    if (!SaveChangesFirst()) return;
    const QString path = ShowOpenFileDialog(this, OpenFilter(), StartFolder(currentPath));
    if (!path.isEmpty()) OpenDatabaseFile(path);
}

bool MainDialog::OpenDatabaseFile(const QString& path)
{
    // Read into a fresh inventory: a damaged file leaves the current one,
    // the path, the caption and the list as they were.
    const InventoryFormat format = FormatOfFile(path);
    FileIdentity identity;
    ImportResult tableRows;
    const bool loaded = RunReportingFailure(this, QStringLiteral("Failed to load database"), [&] {
        if (format != InventoryFormat::Csv) {
            theDatabase = LoadInventoryFile(path, format, &identity);
            return;
        }
        ImportedTable table = ImportCsvTable(path);
        theDatabase = std::move(table.db);
        tableRows = std::move(table.rows);
    });
    if (!loaded) return false;
    if (format != InventoryFormat::Csv) {
        ShowNewInventory(path, identity);
        return true;
    }
    // The table's rows are a new inventory that no file holds yet: Save
    // asks where to put it, and closing asks whether to save it first.
    ShowNewInventory({}, std::nullopt);
    SetModified(true);
    if (!tableRows.rejected.empty())
        ShowMessageBox(this, RowsNotTaken(path, tableRows), ProgramName(), MessageBoxType::ExclamationOk);
    return true;
}

void MainDialog::ShowNewInventory(const QString& path, std::optional<FileIdentity> identity)
{
    SetCurrentFile(path, identity);
    SetModified(false);
    CloseFindBar();
    RefreshCarList();
}

void MainDialog::SetCurrentFile(const QString& path, std::optional<FileIdentity> identity)
{
    currentPath = path;
    fileIdentity_ = identity;
    UpdateTitle();
}

bool MainDialog::OnSaveDatabase()
{
    if (currentPath.isEmpty()) return OnSaveDatabaseAs();
    // The file is compared with the one last read or written under the
    // inventory's lock, so that an import that held it meanwhile is noticed.
    bool changed = false;
    const auto save = [&](std::optional<FileIdentity> unchangedSince) {
        return RunReportingFailure(this, QStringLiteral("Failed to save database"), [&] {
            try {
                fileIdentity_ = SaveInventoryFile(currentPath, FormatOfFile(currentPath), theDatabase, unchangedSince);
            } catch (const FileChangedError&) {
                changed = true;
            }
        });
    };
    bool saved = save(fileIdentity_);
    if (changed) {
        if (ShowMessageBox(this,
                           QStringLiteral("\u201c%1\u201d has been changed by another program since it was opened or "
                                          "saved. Do you want to overwrite it?")
                               .arg(DisplayName(currentPath)),
                           QStringLiteral("File changed"), MessageBoxType::ExclamationYesNo) != MessageBoxAnswer::Yes)
            return false;
        saved = save(std::nullopt);
    }
    if (saved) SetModified(false);
    return saved;
}

bool MainDialog::OnSaveDatabaseAs()
{
    // The type of the current file is offered first, and its name.
    const std::vector<InventoryFormat> formats = SavableFormats();
    const auto current = std::find(formats.begin(), formats.end(), FormatOfFile(currentPath));
    int type = current == formats.end() ? 0 : static_cast<int>(current - formats.begin());
    const QString chosen =
        ShowSaveFileDialog(this, SaveFilter(), StartFolder(currentPath), DisplayName(currentPath), &type);
    if (chosen.isEmpty()) return false;
    const QString path = SavePathOf(chosen, formats[type]);
    if (QFileInfo::exists(path) &&
        ShowMessageBox(this, QStringLiteral("File already exists. Do you want to overwrite it?"),
                       QStringLiteral("File already exists"),
                       MessageBoxType::ExclamationYesNo) != MessageBoxAnswer::Yes)
        return false;
    // The window names the new file from here on, whatever the write's
    // outcome; overwriting it was the user's own choice just now. Save
    // writes it in the format its name tells.
    SetCurrentFile(path, std::nullopt);
    return OnSaveDatabase();
}
