#include "tool/PasswordPrompt.h"

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

void WriteOut(int tty, const QByteArray& bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t written = ::write(tty, bytes.constData() + at, size_t(bytes.size() - at));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // the prompt is lost, the answer may still come
        at += written;
    }
}

// One line as typed, without its end; nullopt when the input ends before
// one. The terminal hands over a line at a time, at most its own buffer.
std::optional<QByteArray> ReadLine(int tty)
{
    QByteArray line;
    char c = 0;
    while (true) {
        const ssize_t got = ::read(tty, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return line.isEmpty() ? std::nullopt : std::optional<QByteArray>(line);
        if (c == '\n') break;
        line += c;
    }
    if (line.endsWith('\r')) line.chop(1);
    return line;
}

}  // namespace

std::optional<QByteArray> AskPasswordOnTerminal(const QString& user)
{
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return std::nullopt;
    const struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } close{tty};
    termios shown{};
    const bool echoes = ::tcgetattr(tty, &shown) == 0;
    WriteOut(tty, QStringLiteral("Password for user %1: ").arg(user).toUtf8());
    if (echoes) {
        termios hidden = shown;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(tty, TCSAFLUSH, &hidden);
    }
    std::optional<QByteArray> password = ReadLine(tty);
    if (echoes) ::tcsetattr(tty, TCSAFLUSH, &shown);
    // The line end typed was not shown either.
    WriteOut(tty, "\n");
    return password;
}
