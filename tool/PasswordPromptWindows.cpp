#include "tool/PasswordPrompt.h"

#include <windows.h>

#include <string>

namespace {

HANDLE OpenConsole(const wchar_t* name)
{
    return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         0, nullptr);
}

void WriteOut(HANDLE console, const QString& text)
{
    DWORD written = 0;
    ::WriteConsoleW(console, text.utf16(), DWORD(text.size()), &written, nullptr);
}

// One line as typed, without its end; nullopt when the input ends before
// one. The console hands over a line at a time in its own line mode.
std::optional<QByteArray> ReadLine(HANDLE console)
{
    std::u16string line;
    wchar_t c = 0;
    DWORD got = 0;
    while (::ReadConsoleW(console, &c, 1, &got, nullptr) && got == 1) {
        if (c == L'\n') {
            if (!line.empty() && line.back() == u'\r') line.pop_back();
            return QString::fromStdU16String(line).toUtf8();
        }
        line += char16_t(c);
    }
    return line.empty() ? std::nullopt : std::optional<QByteArray>(QString::fromStdU16String(line).toUtf8());
}

// The console's own input and output, as /dev/tty is on POSIX; closed
// when this goes.
struct Console {
    HANDLE in = OpenConsole(L"CONIN$");
    HANDLE out = OpenConsole(L"CONOUT$");
    ~Console()
    {
        if (in != INVALID_HANDLE_VALUE) ::CloseHandle(in);
        if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
    }
};

}  // namespace

// The console's echo is off only while the answer is typed; Ctrl+C then
// ends the run with the console's own handler, and the shell that reads
// next sets the console's modes for itself.
std::optional<QByteArray> AskPasswordOnTerminal(const QString& user)
{
    const Console console;
    if (console.in == INVALID_HANDLE_VALUE || console.out == INVALID_HANDLE_VALUE) return std::nullopt;
    DWORD shown = 0;
    const bool settable = ::GetConsoleMode(console.in, &shown) != 0;
    WriteOut(console.out, QStringLiteral("Password for user %1: ").arg(user));
    if (settable) ::SetConsoleMode(console.in, shown & ~DWORD(ENABLE_ECHO_INPUT));
    const std::optional<QByteArray> password = ReadLine(console.in);
    if (settable) ::SetConsoleMode(console.in, shown);
    // The line end typed was not shown either.
    WriteOut(console.out, QStringLiteral("\n"));
    return password;
}
