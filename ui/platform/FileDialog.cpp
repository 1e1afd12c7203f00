#include "ui/platform/FileDialog.h"

#include <QFileDialog>

#include <algorithm>

namespace {
struct FileType {
    QString description;  // as Qt's dialog lists it, the patterns in parentheses
    QString extension;    // of its first pattern, for a name typed without one
};

QList<FileType> FileTypesFrom(const QString& filter)
{
    const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
    QList<FileType> types;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        // Qt reads the patterns from the parentheses that end the description.
        const QString suffix = QStringLiteral(" (%1)").arg(patterns);
        const QString first = patterns.section(u' ', 0, 0);
        types.append({description.endsWith(suffix) ? description : description + suffix,
                      first.startsWith(QLatin1String("*.")) ? first.mid(2) : QString()});
    }
    return types;
}

// Shows `dialog` with the types of `filter`, the one at `*type` selected,
// proposing `fileName`, and returns the file chosen, `*type` then the type
// the user chose.
QString RunFileDialog(QFileDialog& dialog, const QString& filter, int* type, const QString& fileName = {})
{
    // The platform's own dialog where it has one (unless the application
    // asks for Qt's, as the tests do), without an overwrite question: the
    // caller asks its own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QList<FileType> types = FileTypesFrom(filter);
    QStringList nameFilters;
    for (const FileType& fileType : types) nameFilters << fileType.description;
    dialog.setNameFilters(nameFilters);
    const auto indexOf = [&](const QString& nameFilter) {
        return static_cast<int>(std::max<qsizetype>(0, nameFilters.indexOf(nameFilter)));
    };
    // A name typed without extension gets the one of the type selected.
    const auto useType = [&](const QString& nameFilter) {
        if (dialog.acceptMode() == QFileDialog::AcceptSave && !types.isEmpty())
            dialog.setDefaultSuffix(types[indexOf(nameFilter)].extension);
    };
    const QMetaObject::Connection typeChosen = QObject::connect(&dialog, &QFileDialog::filterSelected, useType);
    if (type && *type > 0 && *type < types.size()) dialog.selectNameFilter(nameFilters[*type]);
    useType(dialog.selectedNameFilter());
    // After the type: selecting one gives the name that type's ending.
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    QObject::disconnect(typeChosen);
    if (!accepted) return {};
    if (type) *type = indexOf(dialog.selectedNameFilter());
    return dialog.selectedFiles().constFirst();
}
}  // namespace

QStringList NameFiltersFrom(const QString& filter)
{
    QStringList nameFilters;
    for (const FileType& type : FileTypesFrom(filter)) nameFilters << type.description;
    return nameFilters;
}

QString ShowOpenFileDialog(QWidget* owner, const QString& filter, const QString& folder)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(folder);
    return RunFileDialog(dialog, filter, nullptr);
}

QString ShowSaveFileDialog(QWidget* owner, const QString& filter, const QString& folder, const QString& fileName,
                           int* type)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(folder);
    return RunFileDialog(dialog, filter, type, fileName);
}
