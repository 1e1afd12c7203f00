#include "ui/platform/FileDialog.h"

#include <QFileDialog>

namespace {
QString RunFileDialog(QFileDialog& dialog, const QString& filter)
{
    // The platform's own dialog where it has one (unless the application
    // asks for Qt's, as the tests do), without an overwrite question: the
    // caller asks its own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(NameFiltersFrom(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}
}  // namespace

QStringList NameFiltersFrom(const QString& filter)
{
    const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
    QStringList nameFilters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        // Qt reads the patterns from the parentheses that end the description.
        const QString suffix = QStringLiteral(" (%1)").arg(patterns);
        nameFilters.append(description.endsWith(suffix) ? description : description + suffix);
    }
    return nameFilters;
}

QString ShowOpenFileDialog(QWidget* owner, const QString& filter, const QString& folder)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(folder);
    return RunFileDialog(dialog, filter);
}

QString ShowSaveFileDialog(QWidget* owner, const QString& filter, const QString& defaultExtension,
                           const QString& folder, const QString& fileName)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultExtension);
    dialog.setDirectory(folder);
    dialog.selectFile(fileName);
    return RunFileDialog(dialog, filter);
}
