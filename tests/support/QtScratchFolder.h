#pragma once

#include "data/Database.h"
#include "tests/support/FileContents.h"
#include "tests/support/ScratchFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The scratch folder for tests that name files as Qt does. Write and
// WriteInventory throw when the file cannot be made: the folder is the
// test's own, so that is the machine failing, not the code under test.
class QtScratchFolder : public ScratchFolder {
public:
    // The folder itself, with '/' between names as Qt gives paths.
    QString Folder() const;
    // The path of `name` inside the folder; nothing is created.
    QString Path(const QString& name) const;
    // Writes `bytes` as the file `name` and returns its path.
    QString Write(const QString& name, const QByteArray& bytes) const;
    // Saves `db` as the file `name` the way the program does; returns its path.
    QString WriteInventory(const QString& name, Database& db) const;
    // What the file `name` holds; empty when it cannot be read.
    QByteArray Read(const QString& name) const { return Contents(Path(name)); }
    // The names of the files in the folder itself, hidden ones too, sorted.
    QStringList Files() const;
};
