#pragma once

#include "tool/CommandLine.h"
#include "tool/ToolOptions.h"

#include <QString>

// The --help text of one command, or of all of them for Command::Help:
// usage, options, formats and exit statuses, wrapped to 80 columns.
QString HelpText(Command topic = Command::Help);

// The option as the help lists it: "-o, --output FILE".
QString OptionHeading(const ToolOption& option);
