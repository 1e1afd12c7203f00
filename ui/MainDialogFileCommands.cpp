#include "ui/CsvTable.h"
#include "ui/DisplayName.h"
#include "ui/InventoryFiles.h"
#include "ui/InventoryFormat.h"
#include "ui/MainDialog.h"
#include "ui/ProgramName.h"
#include "ui/platform/FailureReport.h"
#include "ui/platform/FileDialog.h"
#include "ui/platform/MessageBox.h"

#include "data/Database.h"
#include "file/DatabaseFile.h"
#include "file/FileIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace {
// Where the file dialogs start: the current file's folder; for an inventory
// without a file the folder of the table it was read from, else the user's
// documents, or home while there is no such folder.
QString StartFolder(const QString& currentPath, const QString& tableFolder)
{
    if (!currentPath.isEmpty()) return QFileInfo(currentPath).absolutePath();
    if (!tableFolder.isEmpty()) return tableFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}
}  // namespace

void MainDialog::OnNewDatabase()
{
    if (!SaveChangesFirst()) return;
    ForgetEdits();
    theDatabase.Clear();
    ShowNewInventory({}, std::nullopt);
}

void MainDialog::OnOpenDatabase()
{
    if (!SaveChangesFirst()) return;
    const QString path = ShowOpenFileDialog(this, OpenFilter(), StartFolder(currentPath, tableFolder_));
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
            Database loaded = LoadInventoryFile(path, format, &identity);
            ForgetEdits();
            theDatabase = std::move(loaded);
            return;
        }
        ImportedTable table = ImportCsvTable(path);
        ForgetEdits();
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
    tableFolder_ = QFileInfo(path).absolutePath();
    SetModified(true);
    if (const QString report = TableReport(path, tableRows); !report.isEmpty())
        ShowMessageBox(this, report, ProgramName(), MessageBoxType::ExclamationOk);
    return true;
}

void MainDialog::ShowNewInventory(const QString& path, std::optional<FileIdentity> identity)
{
    SetCurrentFile(path, identity);
    tableFolder_.clear();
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
        ShowSaveFileDialog(this, SaveFilter(), StartFolder(currentPath, tableFolder_), FileNameOf(currentPath), &type);
    if (chosen.isEmpty()) return false;
    const QString path = SavePathOf(chosen, formats[type]);
    // Looked for by the system's bytes: Qt's own look would miss a name
    // that is no UTF-8, and the file would be overwritten unasked.
    if (IdentityOfFile(path) &&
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
