#pragma once

#include <QString>
#include <QStringList>

enum class Command { Help, Version, Show, Check, Export, Import };
struct FileFormat;

// What the user asked for. Paths are as given on the command line.
struct Invocation {
    Command command = Command::Help;
    QString file;                        // the inventory (show, check, export) or the CSV (import)
    QString output;                      // -o: empty for standard output (export) or the --into file (import)
    QString into;                        // import --into: the inventory the rows are added to
    const FileFormat* format = nullptr;  // export: the format to write
};

// Parses the arguments (the program name first). Throws ToolError with
// ExitCode::Usage and a one-line reason when they make no valid command.
Invocation ParseCommandLine(const QStringList& arguments);

// The --help text: commands, options and exit status.
QString HelpText();
