#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "Database.h"

// What one run of ostrivan-dat gave.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the commands in-process with `arguments` after the program name.
ToolRun RunTool(const QStringList& arguments);

// Runs the built executable as a process, `input` on its standard input.
ToolRun RunToolProcess(const QStringList& arguments, const QByteArray& input = {});

// A small inventory built through the edit operations, with texts that
// need quoting and escaping: a comma, quotes, a line break, text beyond
// ASCII, a character outside the BMP, and a brand without models.
void FillSampleInventory(Database& db);

// A scratch folder with helpers to put files into it.
class ScratchDir {
public:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString Write(const QString& name, const QByteArray& bytes) const;
    QString WriteInventory(const QString& name, Database& db) const;
    QByteArray Read(const QString& name) const;

private:
    QTemporaryDir dir_;
};
