#pragma once

#include "tool/CommandLine.h"
#include "tool/EnumSet.h"
#include "tool/ToolError.h"
#include "tool/ToolOptions.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

class ParsedOptions;

using CommandSet = EnumSet<Command>;

// What follows a command's name on the command line.
enum class Operand {
    None,        // help and --version: nothing, or help's topic
    File,        // the inventory, or import's input
    Connection,  // the CONNINFO of a PostgreSQL server
};

// One command of the tool: the parser, the help and the run all take it
// from its row. Help stands also for no command at all, as in
// "ostrivan-dat --version"; Version has no name, only its option.
struct ToolCommand {
    Command command;
    const char* name;         // as typed, or nullptr
    const char* usage;        // the lines after "ostrivan-dat", "%F" standing for the formats; nullptr: not listed
    const char* description;  // indented under the usage
    Operand operand;
    OptionSet options;  // the options it takes
    // The checks of the options against each other, and their values read
    // into `invocation`; throws a usage error. nullptr: none to make.
    void (*validate)(const ParsedOptions& options, Invocation& invocation);
    ExitCode (*run)(const Invocation& invocation, QIODevice& out, QIODevice& err);
};

// In the order --help lists them.
std::span<const ToolCommand> ToolCommands();

const ToolCommand& ToolCommandOf(Command command);

bool Takes(const ToolOption& option, Command command);

// The names of the commands that take the option, "help" aside.
QStringList CommandsTaking(const ToolOption& option);

// The names of the commands in the set, "help" aside.
QStringList CommandNamesIn(CommandSet commands);

// The names of the commands as --help lists them, "help" last.
QStringList CommandNames();

// The command of that name, "help" included.
std::optional<Command> CommandNamed(const QString& name);
