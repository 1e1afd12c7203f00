/*
 * Converts between UTF-16 and UTF-8 with opposite answers to bad input: encoding replaces a lone
 * surrogate and goes on, decoding stops before the first malformed sequence. Both size the output
 * string up front and cut it back to what was written. AppendUtf16Prefix supplies the buffer that
 * DecodeUtf16Prefix fills, and trims it by the counts returned.
 */
#include "exchange/Utf8.h"

#include <algorithm>
#include <cstddef>

bool AppendUtf8(std::string& out, std::u16string_view text)
{
    // Most texts are ASCII: copy the leading run of it without a capacity
    // check per byte.
    const size_t start = out.size();
    out.resize(start + text.size());
    char* end = out.data() + start;
    size_t i = 0;
    for (; i < text.size() && text[i] < 0x80; ++i) *end++ = static_cast<char>(text[i]);
    // Drops the unused tail, so that what follows is appended right behind the ASCII run.
    out.resize(static_cast<size_t>(end - out.data()));

    bool exact = true;
    while (i < text.size()) {
        if (text[i] < 0x80) {
            out.push_back(static_cast<char>(text[i++]));
            continue;
        }
        const char32_t cp = NextCodePoint(text, i);
        // NextCodePoint has already joined proper pairs, so a surrogate here is a lone one; once
        // false, `exact` stays false.
        exact = exact && !IsSurrogate(cp);
        AppendCodePoint(out, IsSurrogate(cp) ? U'\uFFFD' : cp);
    }
    return exact;
}

Utf16Decoded DecodeUtf16Prefix(std::string_view utf8, char16_t* out)
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* p = begin;
    const auto* const end = p + utf8.size();
    char16_t* written = out;
    // `p` moves only past whole characters, so both counts end at the same character.
    const auto stop = [&] { return Utf16Decoded{static_cast<size_t>(p - begin), static_cast<size_t>(written - out)}; };
    while (p < end) {
        if (*p < 0x80) {
            // Most text is ASCII: a whole run of it widened at once.
            const auto* run = p;
            while (run < end && *run < 0x80) ++run;
            written = std::copy(p, run, written);
            p = run;
            continue;
        }
        const unsigned char lead = *p;
        // The second byte's range rules out overlong forms, surrogates and
        // values above U+10FFFF (Unicode's table of well-formed sequences).
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, cp = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, cp = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            // F4 90 80 80 would decode to 0x110000, one past the last code point.
            if (lead == 0xF4) high = 0x8F;
        } else {
            return stop();
        }
        // The length is tested first: a cut sequence may have no p[1] to read.
        if (static_cast<size_t>(end - p) < length || p[1] < low || p[1] > high) return stop();
        for (size_t k = 1; k < length; ++k) {
            if ((p[k] & 0xC0) != 0x80) return stop();
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        p += length;
        // U+1F600 leaves 0xF600 after the subtraction, giving D83D and DE00: four bytes, two
        // units.
        if (cp < 0x10000) {
            *written++ = static_cast<char16_t>(cp);
        } else {
            *written++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            *written++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return stop();
}

size_t AppendUtf16Prefix(std::u16string& out, std::string_view utf8)
{
    const size_t at = out.size();
    out.resize(at + utf8.size());
    const Utf16Decoded decoded = DecodeUtf16Prefix(utf8, out.data() + at);
    out.resize(at + decoded.units);
    return decoded.bytes;
}
