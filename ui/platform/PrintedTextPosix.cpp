/*
 * Converts to the locale's encoding first, so success counts encoded bytes, not characters.
 */
#include "ui/platform/PrintedText.h"

#include <QByteArray>

bool PrintText(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    return std::fwrite(bytes.constData(), 1, bytes.size(), stream) == size_t(bytes.size()) && std::fflush(stream) == 0;
}
