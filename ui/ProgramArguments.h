#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What the command line of the program asks for. It is read before there
// is an application object, so that --help, --version and a usage error
// need no display.
struct ProgramArguments {
    enum class Action { ShowWindow, PrintHelp, PrintVersion, UsageError };
    Action action = Action::ShowWindow;
    QString file;  // ShowWindow: the file to open at start; empty: none
    // ShowWindow: the server inventory to open at start instead (--server
    // CONNINFO --as NAME); empty: none.
    QString server;
    QString inventory;
    QString error;  // UsageError: what is wrong, one line
    // ShowWindow: where Qt's own options (-style Fusion, -reverse, ...) and
    // their values are among the arguments, in order, for QApplication to
    // take; the file is never among them, so Qt cannot read it as one of its
    // options.
    std::vector<int> qtArguments;
    bool platformNamed = false;  // -platform is among them: no display needed
};

// Reads the arguments after the program's name (see CommandLineArguments)
// in order: the first of --help, --version
// or an unknown option decides; otherwise one FILE at most ("--" ends the
// options, so a file name may begin with '-'), among any of the options
// every Qt program takes, with one dash or two; or --server CONNINFO and
// --as NAME together in place of FILE.
ProgramArguments ReadProgramArguments(const QStringList& arguments);

// What --help prints.
QString ProgramHelp();
