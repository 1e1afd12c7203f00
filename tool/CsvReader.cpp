/*
 * Decodes UTF-8 bytes to UTF-16 and splits such text into CSV records. Decoding takes the whole
 * input and throws at the first malformed character, naming its line. The reader keeps one
 * position and one line count that move forward together, and each call to Next fills the caller's
 * vector with one record, taking the quoted or the plain path by the first character of the field.
 */
#include "CsvReader.h"

namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// The length of the well-formed character at bytes[i] and its code point,
// or 0 when there is none (RFC 3629: no overlong forms, no surrogates,
// nothing above U+10FFFF, no character cut off by the end).
size_t CharacterAt(std::string_view bytes, size_t i, char32_t& cp)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    const size_t left = bytes.size() - i;
    const unsigned char lead = byte(0);
    const auto continuation = [&](size_t k) { return InRange(byte(k), 0x80, 0xBF); };
    if (InRange(lead, 0xC2, 0xDF) && left >= 2 && continuation(1)) {
        cp = (char32_t(lead & 0x1F) << 6) | (byte(1) & 0x3F);
        return 2;
    }
    if (InRange(lead, 0xE0, 0xEF) && left >= 3 && continuation(2)) {
        // After E0 a lower second byte would be an overlong form, and after ED a higher one a
        // surrogate: ED A0 80 would give U+D800 and is refused.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        if (!InRange(byte(1), low, high)) return 0;
        cp = (char32_t(lead & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        return 3;
    }
    if (InRange(lead, 0xF0, 0xF4) && left >= 4 && continuation(2) && continuation(3)) {
        // These limits keep the result between F0 90 80 80, which is U+10000, and F4 8F BF BF,
        // which is U+10FFFF.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        if (!InRange(byte(1), low, high)) return 0;
        cp = (char32_t(lead & 0x07) << 18) | (char32_t(byte(1) & 0x3F) << 12) | (char32_t(byte(2) & 0x3F) << 6) |
             (byte(3) & 0x3F);
        return 4;
    }
    return 0;
}

// The line of bytes[offset], counting CRLF, LF and a lone CR as one line end
// each, as the reader does.
int LineOf(std::string_view bytes, size_t offset)
{
    int line = 1;
    for (size_t i = 0; i < offset; ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++line;
    return line;
}

}  // namespace

std::u16string DecodeCsvText(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            text.push_back(static_cast<char16_t>(bytes[i++]));
            continue;
        }
        char32_t cp = 0;
        const size_t length = CharacterAt(bytes, i, cp);
        if (length == 0) throw CsvError{LineOf(bytes, i), QStringLiteral("is not UTF-8 text; save it as CSV UTF-8")};
        if (cp >= 0x10000) {
            // A surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits give D83D and
            // whose low ten bits give DE00.
            text.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return text;
}

CsvReader::CsvReader(std::u16string_view text) : text_(text)
{
    // A byte order mark left in place would become part of the first header name.
    if (!text_.empty() && text_.front() == u'\uFEFF') pos_ = 1;
}

bool CsvReader::AtLineEnd() const { return pos_ < text_.size() && (text_[pos_] == u'\r' || text_[pos_] == u'\n'); }

void CsvReader::SkipLineEnd()
{
    if (text_[pos_] == u'\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\n') ++pos_;
    ++pos_;
    ++line_;
}

bool CsvReader::Next(std::vector<Text>& fields)
{
    while (AtLineEnd()) SkipLineEnd();
    if (pos_ >= text_.size()) return false;

    // Taken once blank lines are behind, so it is the line the record starts on even when a quoted
    // field runs over several.
    recordLine_ = line_;
    size_t count = 0;
    for (;;) {
        // Reuses the strings of the previous record; the resize after the loop drops any left
        // over.
        if (count == fields.size()) fields.emplace_back();
        Text& field = fields[count++];
        field.clear();
        if (pos_ < text_.size() && text_[pos_] == u'"')
            ReadQuoted(field);
        else
            ReadPlain(field);

        // Checked after the field is read, so "a," still yields two fields, the second empty.
        if (pos_ >= text_.size()) break;
        if (AtLineEnd()) {
            SkipLineEnd();
            break;
        }
        ++pos_;  // the comma
    }
    fields.resize(count);
    return true;
}

void CsvReader::ReadPlain(Text& field)
{
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != u',' && text_[pos_] != u'\r' && text_[pos_] != u'\n') ++pos_;
    field.assign(text_.substr(start, pos_ - start));
}

void CsvReader::ReadQuoted(Text& field)
{
    // line_ moves on as the field crosses lines, but an unclosed quote is reported where it
    // opened.
    const int openedOn = line_;
    ++pos_;  // the opening quote
    for (;;) {
        const size_t quote = text_.find(u'"', pos_);
        if (quote == std::u16string_view::npos)
            throw CsvError{openedOn, QStringLiteral("a quoted field is not closed")};
        // Line ends inside the quotes stay in the value as they are; counting them keeps the line
        // numbers of later records right.
        for (size_t i = pos_; i < quote; ++i)
            if (text_[i] == u'\n' || (text_[i] == u'\r' && (i + 1 == quote || text_[i + 1] != u'\n'))) ++line_;
        field.append(text_.substr(pos_, quote - pos_));
        pos_ = quote + 1;
        if (pos_ < text_.size() && text_[pos_] == u'"') {
            field.push_back(u'"');
            ++pos_;
            continue;
        }
        break;
    }
    if (pos_ < text_.size() && text_[pos_] != u',' && !AtLineEnd())
        throw CsvError{line_, QStringLiteral("text follows the closing quote of a field")};
}
