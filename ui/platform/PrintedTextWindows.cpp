#include "ui/platform/PrintedText.h"

#include <QByteArray>

#include <fcntl.h>
#include <io.h>

// The C library's text mode would turn each "\n" into "\r\n", and the ANSI
// code page cannot hold every name: the bytes go out as on Linux.
bool PrintText(std::FILE* stream, const QString& text)
{
    std::fflush(stream);
    _setmode(_fileno(stream), _O_BINARY);
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.constData(), 1, bytes.size(), stream) == size_t(bytes.size()) && std::fflush(stream) == 0;
}
