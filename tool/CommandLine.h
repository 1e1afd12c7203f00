#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

enum class Command { Help, Version, Show, Check, Export, Import, Push, Pull, Inventories, History, Drop };

struct FileFormat;

// The name that stands for standard input as a file to read and for
// standard output as -o.
inline const QString kStandardStream = QStringLiteral("-");

// What the user asked for. Paths are as given on the command line.
struct Invocation {
    Command command = Command::Help;
    Command helpTopic = Command::Help;   // help: the command to explain, or Help for all
    QString file;                        // the inventory (show, check, export, push) or the input (import)
    QString output;                      // -o: empty for standard output (export) or the --into file (import)
    QString into;                        // import --into: the inventory the rows are added to
    const FileFormat* format = nullptr;  // export: the format to write
    const FileFormat* from = nullptr;    // import: the format to read
    QString server;                      // push --to, or the CONNINFO of the other server commands
    QString name;                        // --as: the inventory's name on the server
    std::optional<int64_t> ifRevision;   // push, drop --if-revision: the revision the server must have
    std::optional<int64_t> revision;     // pull --revision: a kept revision rather than the current one
    char delimiter = '\0';               // -d: the CSV field separator; none given: ',' or, on import, by the heading
    bool quiet = false;                  // -q: no summary or progress line
    bool all = false;                    // check --all: every warning, not only the first of each kind
    bool strict = false;                 // --strict: check fails on warnings, import on numbers not plain int32
};

// Parses the arguments (the program name first). Throws ToolError with
// ExitCode::Usage and a one-line reason when they make no valid command.
Invocation ParseCommandLine(const QStringList& arguments);
