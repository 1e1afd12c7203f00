#include "file/SystemPaths.h"

#include <QDir>

namespace {

constexpr char16_t kEscapedBytes = 0xDC00;

bool IsEscapedByte(const QString& text, qsizetype i)
{
    const char16_t unit = text[i].unicode();
    // After a high surrogate the unit is half of a real character: U+1F480 is D83D DC80, and its
    // DC80 must not be taken for byte 80.
    return unit >= kEscapedBytes + 0x80 && unit <= kEscapedBytes + 0xFF && (i == 0 || !text[i - 1].isHighSurrogate());
}

// A control a terminal would act on that is one byte in UTF-8.
bool IsControlByte(char16_t unit) { return unit < 0x20 || unit == 0x7F; }

// The C1 controls and the marks that reorder the text around them: two or
// three bytes each, so shown as the character they are.
bool IsHiddenCharacter(char16_t unit)
{
    return (unit >= 0x80 && unit <= 0x9F) || (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069);
}

// The length of the valid UTF-8 sequence at `at`, or 0.
int SequenceLength(const QByteArray& bytes, qsizetype at)
{
    // Past the end this gives 0, which is no continuation byte, so a sequence cut short by the end
    // counts as invalid.
    const auto byte = [&](qsizetype i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
    const unsigned lead = byte(at);
    if (lead < 0x80) return 1;
    const int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
    for (int i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
    const unsigned second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

}  // namespace

QString FromSystemPath(const QByteArray& bytes)
{
    QString path;
    path.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const int length = SequenceLength(bytes, at);
        if (length == 0) {
            // Byte E9 on its own becomes U+DCE9. Only this one byte is consumed, so a valid
            // sequence right after it is still found.
            path += QChar(char16_t(kEscapedBytes + static_cast<unsigned char>(bytes[at])));
            ++at;
        } else {
            path += QString::fromUtf8(bytes.constData() + at, length);
            at += length;
        }
    }
    return path;
}

QByteArray SystemPath(const QString& path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype plain = 0;  // where the run of text without escaped bytes began
    // The extra pass at i == size() writes out the last run of plain text.
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsEscapedByte(path, i)) continue;
        bytes += QStringView(path).mid(plain, i - plain).toUtf8();
        if (i < path.size()) bytes += static_cast<char>(path[i].unicode() - kEscapedBytes);
        plain = i + 1;
    }
    return bytes;
}

QString ShownWithEscapes(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (IsEscapedByte(text, i))
            shown += QStringLiteral("\\x%1").arg(unit - kEscapedBytes, 2, 16, QChar(u'0'));
        else if (IsControlByte(unit))
            shown += QStringLiteral("\\x%1").arg(static_cast<int>(unit), 2, 16, QChar(u'0'));
        else if (IsHiddenCharacter(unit))
            shown += QStringLiteral("\\u%1").arg(static_cast<int>(unit), 4, 16, QChar(u'0'));
        else
            shown += text[i];
    }
    return shown;
}

QString ShownPath(const QString& path) { return ShownWithEscapes(QDir::toNativeSeparators(path)); }
