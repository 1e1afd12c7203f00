#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// File dialogs take their filter in the Windows edition's form: pairs of
// "description|pattern" separated and ended by '|', patterns joined by ';',
// e.g. "Inventory data files (*.dat)|*.dat|"; the types are numbered from 0
// in that order.
QStringList NameFiltersFrom(const QString& filter);

// Both use the platform's own file dialog where there is one.

// Asks for an existing file to open, starting in `folder`. Returns its full
// path, or an empty string when the user cancels.
QString ShowOpenFileDialog(QWidget* owner, const QString& filter, const QString& folder);

// Asks for a file name to save under, proposing `fileName` in `folder`,
// with the file type at index `*type` of `filter` selected (the first when
// `type` is null); a name typed without extension gets the first one of
// the type selected when the user accepts. The dialog does not ask about
// overwriting: the caller asks its own question. Returns the full path, and
// the type chosen in `*type`, or an empty string when the user cancels.
QString ShowSaveFileDialog(QWidget* owner, const QString& filter, const QString& folder, const QString& fileName,
                           int* type = nullptr);
