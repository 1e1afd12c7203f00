/*
 * Opens a pseudo-terminal pair and hands its slave end to a child through a modifier that runs in
 * the child before the program starts. What the child writes there is read back from the master
 * end, and keys written to the master reach the child as input. A QProcess holds one such
 * modifier, so of several calls that set one on the same process, the last wins.
 */
#include "tests/tool/Terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

Terminal::Terminal()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    // Kept open until destruction, so the child's exit does not hang up the terminal and its last
    // output can still be read.
    slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave_, 0);
}

Terminal::~Terminal()
{
    ::close(slave_);
    ::close(master_);
}

void Terminal::BecomeStandardOutputOf(QProcess& process)
{
    process.setChildProcessModifier([slave = slave_] { ::dup2(slave, STDOUT_FILENO); });
}

void Terminal::BecomeStandardOutputAndErrorOf(QProcess& process)
{
    process.setChildProcessModifier([slave = slave_] {
        ::dup2(slave, STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
    });
}

void Terminal::BecomeControllingTerminalOf(QProcess& process)
{
    // The order matters: only a session leader can take a controlling terminal, and setsid makes
    // the child one.
    process.setChildProcessModifier([slave = slave_] {
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
    });
}

// With no text to match and no patience, this drains what is already waiting and stops at the
// first empty poll.
QByteArray Terminal::Shown() { return ShownUntil({}, std::chrono::milliseconds(0)); }

QByteArray Terminal::ShownUntil(const QByteArray& text, std::chrono::milliseconds patience)
{
    QByteArray shown;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    char block[4096];
    do {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{master_, POLLIN, 0};
        // Clamped at 0 because a negative timeout would make poll wait without end.
        if (::poll(&ready, 1, int(std::max<int64_t>(left.count(), 0))) != 1 || !(ready.revents & POLLIN)) break;
        const ssize_t n = ::read(master_, block, sizeof block);
        if (n <= 0) break;
        shown.append(block, n);
    } while (text.isEmpty() || !shown.contains(text));
    return shown;
}

void Terminal::Type(const QByteArray& keys)
{
    EXPECT_EQ(::write(master_, keys.constData(), size_t(keys.size())), keys.size());
}

bool Terminal::Echoes() const
{
    // The settings belong to the terminal, not the descriptor, so a change the child makes shows
    // here.
    termios settings{};
    EXPECT_EQ(::tcgetattr(slave_, &settings), 0);
    return (settings.c_lflag & ECHO) != 0;
}

void RunWithoutTerminal(QProcess& process)
{
    process.setChildProcessModifier([] { ::setsid(); });
}

namespace {

QProcessEnvironment ProgressDue()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OSTRIVAN_PROGRESS_AFTER_MS", "0");
    return environment;
}

}  // namespace

TerminalRun RunOnATerminal(const QStringList& arguments)
{
    Terminal terminal;
    const ToolRun run = RunToolProcess(arguments, [&](QProcess& process) {
        process.setProcessEnvironment(ProgressDue());
        terminal.BecomeStandardOutputAndErrorOf(process);
    });
    return {run.exitCode, QString::fromUtf8(terminal.Shown())};
}

ToolRun RunPipedWithProgressDue(const QStringList& arguments)
{
    return RunToolProcess(arguments, [](QProcess& process) { process.setProcessEnvironment(ProgressDue()); });
}
