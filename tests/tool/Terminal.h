#pragma once

#include "tests/tool/ToolTestSupport.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <chrono>

// A pseudo-terminal for a child: the tool sees isatty() on the streams it
// is given, or finds it as /dev/tty.
class Terminal {
public:
    Terminal();
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void BecomeStandardOutputOf(QProcess& process);
    // Standard error as well, as a command typed at a terminal has them.
    void BecomeStandardOutputAndErrorOf(QProcess& process);
    // The terminal of the child's session, which a prompt opens as
    // /dev/tty, its standard streams left as they are.
    void BecomeControllingTerminalOf(QProcess& process);

    // What the child wrote to it, once it has ended.
    QByteArray Shown();
    // What it shows until `text` has come, or `patience` has passed.
    QByteArray ShownUntil(const QByteArray& text, std::chrono::milliseconds patience);
    // Keys typed at it.
    void Type(const QByteArray& keys);
    // Whether it shows the keys typed.
    bool Echoes() const;

private:
    int master_ = -1;
    int slave_ = -1;
};

// A process in a session of its own without a terminal, as a service or
// cron runs one: there is no /dev/tty to ask on.
void RunWithoutTerminal(QProcess& process);

// A run of the tool whose progress line is due at once
// (OSTRIVAN_PROGRESS_AFTER_MS), so that a small file has it: what its exit
// status was and all a terminal, as its standard output and error, shows.
struct TerminalRun {
    int exitCode = -1;
    QString shown;
};
TerminalRun RunOnATerminal(const QStringList& arguments);
// The same run with its standard streams piped.
ToolRun RunPipedWithProgressDue(const QStringList& arguments);
