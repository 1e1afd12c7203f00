#pragma once

#include "tool/ToolOptions.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <vector>

// An option as it was given: which one, and the name it was written with,
// without its dashes ("o" or "output").
struct GivenOption {
    const ToolOption* option;
    QString writtenName;
};

// The command line read against the table of options, getopt's way: -fcsv
// and -oOUT carry their values, long options take --.
class ParsedOptions {
public:
    // The arguments with the program name first. A name the table does not
    // hold, or a value missing or given to a switch, is a usage error.
    explicit ParsedOptions(const QStringList& arguments);

    bool IsSet(Option option) const;
    // The value given last, or empty.
    QString Value(Option option) const;

    QStringList Positional() const { return parser_.positionalArguments(); }
    // In the order they were given.
    std::vector<GivenOption> Given() const;

private:
    QCommandLineParser parser_;
};
