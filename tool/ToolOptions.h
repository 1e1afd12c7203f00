#pragma once

#include "tool/EnumSet.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

// The options of the tool, named by these wherever the code means one, so
// that its spelling is written once, in its row.
enum class Option {
    Output,
    Format,
    From,
    Into,
    Strict,
    All,
    Delimiter,
    To,
    As,
    IfRevision,
    Revision,
    Quiet,
    Help,
    Version
};

using OptionSet = EnumSet<Option>;

// One option of the tool. The parser, --help and the checks of the bash
// completion and the man page all take the options from this table; the
// commands that take each say so in their rows.
struct ToolOption {
    Option option;
    const char* name;         // the long name, after --
    char shortName;           // after -, or '\0' for none
    const char* valueName;    // what it takes, as the help shows it, or nullptr for a switch
    const char* description;  // a sentence without its capital and full stop, "%L" and the like filled in by the help
};

// In the order --help lists them.
std::span<const ToolOption> ToolOptions();

const ToolOption& ToolOptionOf(Option option);

// The option of a long or one-letter name, dashes left off, or nullptr.
const ToolOption* ToolOptionNamed(QStringView name);

// The values -d takes: ",", ";" and "tab".
QStringList DelimiterNames();

// The separator -d names, if it names one.
std::optional<char> DelimiterNamed(const QString& name);

// The same for a sentence: "\",\", \";\" or \"tab\"".
QString DelimiterChoices();
