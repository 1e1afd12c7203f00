#pragma once

#include <QStringList>

// The command line's arguments, the program's name first, each a name of
// a file just as the system has it: argv's bytes on POSIX (see
// FromSystemPath), the UTF-16 command line on Windows, whose argv holds it
// in the ANSI code page and so loses every letter outside that.
QStringList CommandLineArguments(int argc, const char* const* argv);
