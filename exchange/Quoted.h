#pragma once

#include <QString>

#include <string_view>

// A text of a record or a row within a one-line message, in curly quotes,
// its line breaks and tabs shown as spaces.
inline QString Quoted(std::u16string_view text)
{
    QString shown = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    for (QChar& c : shown)
        if (c.unicode() < 0x20) c = u' ';
    return u'\u201C' + shown + u'\u201D';
}
