// A console shows UTF-16 text, written with WriteConsoleW: the tool's UTF-8
// lines would show in the console's code page otherwise. Redirected to a
// file or a pipe, the streams carry the same UTF-8 bytes as on Linux.

#include "tool/ClosedStream.h"
#include "tool/StandardStream.h"

#include <QFile>
#include <QStringDecoder>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

class ConsoleStream : public QIODevice {
public:
    explicit ConsoleStream(HANDLE console) : console_(console) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // The decoder keeps a character cut between two writes for the next.
        const QString text = decoder_.decode(QByteArrayView(data, size));
        for (qsizetype at = 0; at < text.size();) {
            qsizetype chunk = std::min<qsizetype>(text.size() - at, 8192);
            if (chunk > 1 && text[at + chunk - 1].isHighSurrogate()) --chunk;
            DWORD written = 0;
            if (!::WriteConsoleW(console_, text.utf16() + at, DWORD(chunk), &written, nullptr) || written == 0) {
                setErrorString(qt_error_string(int(::GetLastError())));
                return -1;
            }
            at += qsizetype(written);
        }
        return size;
    }

private:
    HANDLE console_;
    QStringDecoder decoder_{QStringDecoder::Utf8};
};

}  // namespace

std::unique_ptr<QIODevice> OpenStandardStream(int fd)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr)
        return std::make_unique<ClosedStream>(qt_error_string(ERROR_INVALID_HANDLE));
    if (DWORD mode = 0; ::GetConsoleMode(handle, &mode)) return std::make_unique<ConsoleStream>(handle);
    ::_setmode(fd, _O_BINARY);
    auto file = std::make_unique<QFile>();
    file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return file;
}

void UseStandardInputAsBytes() { ::_setmode(::_fileno(stdin), _O_BINARY); }

bool IsTerminal(QIODevice& device) { return dynamic_cast<ConsoleStream*>(&device) != nullptr; }
