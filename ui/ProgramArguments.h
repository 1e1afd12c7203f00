#pragma once

#include <QString>

// What the command line of the program asks for. It is read before there
// is an application object, so that --help, --version and a usage error
// need no display.
struct ProgramArguments {
    enum class Action { ShowWindow, PrintHelp, PrintVersion, UsageError };
    Action action = Action::ShowWindow;
    QString file;   // ShowWindow: the file to open at start; empty: none
    QString error;  // UsageError: what is wrong, one line
};

// Reads argv[1] to argv[argc - 1] in order: the first of --help, --version
// or an unknown option decides; otherwise one FILE at most ("--" ends the
// options, so a file name may begin with '-').
ProgramArguments ReadProgramArguments(int argc, const char* const* argv);

// What --help prints.
QString ProgramHelp();
