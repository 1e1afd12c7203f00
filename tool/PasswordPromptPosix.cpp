#include "tool/PasswordPrompt.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <optional>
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

// The terminal as it was, for a signal that ends the run while the answer
// is typed unseen (Ctrl+C): the shell after it would take keys unseen too.
int gPromptTerminal = -1;
termios gShownSettings{};

extern "C" void PutBackAndEnd(int signal)
{
    ::tcsetattr(gPromptTerminal, TCSAFLUSH, &gShownSettings);
    ::raise(signal);  // reset to its default by now: it ends the run
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Hides what is typed on `tty` while it lives, and shows it again however
// the run ends.
class HiddenTyping {
public:
    HiddenTyping(int tty, const termios& shown)
    {
        gPromptTerminal = tty;
        gShownSettings = shown;
        struct sigaction putBack {};
        putBack.sa_handler = PutBackAndEnd;
        putBack.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigemptyset(&putBack.sa_mask);
        for (size_t i = 0; i < std::size(kEndingSignals); ++i) ::sigaction(kEndingSignals[i], &putBack, &before_[i]);
        termios hidden = shown;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(tty, TCSAFLUSH, &hidden);
    }
    ~HiddenTyping()
    {
        ::tcsetattr(gPromptTerminal, TCSAFLUSH, &gShownSettings);
        for (size_t i = 0; i < std::size(kEndingSignals); ++i) ::sigaction(kEndingSignals[i], &before_[i], nullptr);
    }
    HiddenTyping(const HiddenTyping&) = delete;
    HiddenTyping& operator=(const HiddenTyping&) = delete;

private:
    struct sigaction before_[std::size(kEndingSignals)]{};
};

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
    const bool settable = ::tcgetattr(tty, &shown) == 0;
    std::optional<QByteArray> password;
    {
        // Hidden before the prompt shows: hiding flushes what was typed
        // so far, which must not be an answer to the prompt.
        std::optional<HiddenTyping> hidden;
        if (settable) hidden.emplace(tty, shown);
        WriteOut(tty, QStringLiteral("Password for user %1: ").arg(user).toUtf8());
        password = ReadLine(tty);
    }
    // The line end typed was not shown either.
    WriteOut(tty, "\n");
    return password;
}
