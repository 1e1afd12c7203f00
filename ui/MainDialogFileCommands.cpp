#include <QFileInfo>

#include "Database.h"
#include "DatabaseFile.h"
#include "DisplayName.h"
#include "MainDialog.h"
#include "platform/FailureReport.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

namespace {
const QString kFilter = QStringLiteral("Inventory data files (*.dat)|*.dat|");
const QString kDefaultExtension = QStringLiteral("dat");
}  // namespace

void MainDialog::OnNewDatabase()
{
    currentPath.clear();
    fileIdentity.reset();
    theDatabase.Clear();
    UpdateTitle();
    RefreshCarList();
}

void MainDialog::OnOpenDatabase()
{
    const QString path = ShowOpenFileDialog(this, kFilter);
    if (!path.isEmpty()) OpenDatabaseFile(path);
}

bool MainDialog::OpenDatabaseFile(const QString& path)
{
    // Read into a fresh inventory: a damaged file leaves the current one,
    // the path, the caption and the list as they were.
    FileIdentity identity;
    const bool loaded = RunReportingFailure(this, QStringLiteral("Failed to load database"),
                                            [&] { theDatabase = LoadDatabaseFile(path, {}, &identity); });
    if (!loaded) return false;
    currentPath = path;
    fileIdentity = identity;
    UpdateTitle();
    RefreshCarList();
    return true;
}

void MainDialog::OnSaveDatabase()
{
    if (currentPath.isEmpty()) {
        OnSaveDatabaseAs();
        return;
    }
    if (ChangedSince(currentPath, fileIdentity) &&
        ShowMessageBox(this,
                       QStringLiteral("\u201c%1\u201d has been changed by another program since it was opened or "
                                      "saved. Do you want to overwrite it?")
                           .arg(DisplayName(currentPath)),
                       QStringLiteral("File changed"), MB_EXCLAMATION_YESNO) != IDYES)
        return;
    RunReportingFailure(this, QStringLiteral("Failed to save database"),
                        [&] { fileIdentity = SaveDatabaseFile(currentPath, theDatabase); });
}

void MainDialog::OnSaveDatabaseAs()
{
    const QString path = ShowSaveFileDialog(this, kFilter, kDefaultExtension, DisplayName(currentPath));
    if (path.isEmpty()) return;
    if (QFileInfo::exists(path) &&
        ShowMessageBox(this, QStringLiteral("File already exists. Do you want to overwrite it?"),
                       QStringLiteral("File already exists"), MB_EXCLAMATION_YESNO) != IDYES)
        return;
    // The window names the new file from here on, whatever the write's
    // outcome; overwriting it was the user's own choice just now.
    currentPath = path;
    fileIdentity.reset();
    UpdateTitle();
    OnSaveDatabase();
}
