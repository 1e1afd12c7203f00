#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

enum class Command { Help, Version, Show, Check, Export, Import, Push, Pull, Inventories };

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
    QString server;                      // push --to, or the CONNINFO of pull and inventories
    QString name;                        // --as: the inventory's name on the server
    std::optional<int64_t> ifRevision;   // push --if-revision: the revision the server must have
    char delimiter = '\0';               // -d: the CSV field separator; none given: ',' or, on import, by the heading
    bool quiet = false;                  // -q: no summary line
    bool strict = false;                 // --strict: check fails on warnings, import on numbers not plain int32
};

// The set of commands an option applies to; Command::Help stands for no
// command at all, as in "ostrivan-dat --version".
using CommandSet = unsigned;
constexpr CommandSet CommandsOf(std::initializer_list<Command> commands)
{
    CommandSet set = 0;
    for (Command command : commands) set |= 1u << static_cast<unsigned>(command);
    return set;
}

// One option of the tool. The parser, --help and the checks of the bash
// completion and the man page all take the options from this table.
struct ToolOption {
    const char* name;         // the long name, after --
    char shortName;           // after -, or '\0' for none
    const char* valueName;    // what it takes, as the help shows it, or nullptr for a switch
    const char* description;  // a sentence without its capital and full stop
    CommandSet commands;      // the commands that take it
};

std::span<const ToolOption> ToolOptions();

bool Takes(const ToolOption& option, Command command);

// The option as the help lists it: "-o, --output FILE".
QString OptionHeading(const ToolOption& option);

// The description with the format names filled in.
QString DescriptionOf(const ToolOption& option);

// The names of the commands that take the option, "help" aside.
QStringList CommandsTaking(const ToolOption& option);

// The values -d takes: ",", ";" and "tab".
QStringList DelimiterNames();

// The names of the commands as --help lists them, "help" last.
QStringList CommandNames();

// The command of that name, "help" included.
std::optional<Command> CommandNamed(const QString& name);

// Parses the arguments (the program name first). Throws ToolError with
// ExitCode::Usage and a one-line reason when they make no valid command.
Invocation ParseCommandLine(const QStringList& arguments);

// The --help text of one command, or of all of them for Command::Help.
QString HelpText(Command topic = Command::Help);
