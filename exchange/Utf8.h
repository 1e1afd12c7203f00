#pragma once

#include <string>
#include <string_view>

// Appends the UTF-8 form of one Unicode scalar value.
inline void AppendCodePoint(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

inline bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Reads the code point at text[i] and advances i past it. A lone surrogate
// is returned as itself (a value in D800..DFFF) so callers decide its form.
inline char32_t NextCodePoint(std::u16string_view text, size_t& i)
{
    const char16_t unit = text[i++];
    if (IsHighSurrogate(unit) && i < text.size() && IsLowSurrogate(text[i])) {
        const char16_t low = text[i++];
        return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
    }
    return unit;
}

inline bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// Appends text as UTF-8; a lone surrogate, which UTF-8 cannot carry,
// becomes U+FFFD. Returns whether the text was written exactly, with no
// such replacement.
bool AppendUtf8(std::string& out, std::u16string_view text);

// How much of a UTF-8 text DecodeUtf16Prefix decoded, and into how many
// UTF-16 units.
struct Utf16Decoded {
    size_t bytes = 0;
    size_t units = 0;
};

// Writes UTF-8 text as UTF-16 to `out`, which has room for one unit per
// byte (never fewer are needed), up to the first character that is not
// well-formed UTF-8 (as below).
Utf16Decoded DecodeUtf16Prefix(std::string_view utf8, char16_t* out);

// Appends UTF-8 text as UTF-16 up to the first character that is not
// well-formed UTF-8 (an overlong form, an encoded surrogate, a value beyond
// U+10FFFF, a cut sequence) and returns the length of the bytes decoded:
// all of them when the text is well-formed.
size_t AppendUtf16Prefix(std::u16string& out, std::string_view utf8);

// The same, returning whether all of the text was well-formed; `out` then
// holds part of it.
inline bool AppendUtf16(std::u16string& out, std::string_view utf8)
{
    return AppendUtf16Prefix(out, utf8) == utf8.size();
}
