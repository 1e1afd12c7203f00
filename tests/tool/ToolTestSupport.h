#pragma once

#include "data/Database.h"
#include "tests/support/QtScratchFolder.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// A scratch folder that holds the sample inventory (see
// FillSampleInventory) as sample.dat, at `dat`.
struct SampleFolder : QtScratchFolder {
    SampleFolder();
    Database sample;
    QString dat;
};

// A line as the tool says it on standard error: after its own name.
inline QString Said(const QString& text) { return QStringLiteral("ostrivan-dat: ") + text; }

// What one run of ostrivan-dat gave.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the commands in-process with `arguments` after the program name.
ToolRun RunTool(const QStringList& arguments);

// Runs the built executable as a process; `prepare` may redirect its
// streams or limit it before it starts.
ToolRun RunToolProcess(const QStringList& arguments, const std::function<void(QProcess&)>& prepare = {});

// The same with `input` on its standard input.
ToolRun RunToolProcessWithInput(const QStringList& arguments, const QByteArray& input);
