/*
 * Turns the bytes of a CSV file into UTF-16 text and splits that text into records. Next moves one
 * cursor, pos_, forward and hands each field to ReadQuoted or ReadPlain, which stop at a comma, a
 * line end or the end of the text. line_ grows with each line end passed, also inside quotes, so
 * faults name the right line. The reader holds only a view, so the text must outlive it.
 */
#include "exchange/CsvReader.h"

#include "exchange/Utf8.h"

namespace {

// The line of bytes[offset], counting CRLF, LF and a lone CR as one line end
// each, as the reader does.
int LineOf(std::string_view bytes, size_t offset)
{
    int line = 1;
    // In CRLF only the LF counts: for "a\r\nb" and offset 3 the result is 2.
    for (size_t i = 0; i < offset; ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++line;
    return line;
}

}  // namespace

std::u16string DecodeCsvText(std::string_view bytes)
{
    std::u16string text;
    const size_t decoded = AppendUtf16Prefix(text, bytes);
    if (decoded != bytes.size())
        throw CsvError{LineOf(bytes, decoded), QStringLiteral("is not UTF-8 text; save it as CSV UTF-8")};
    return text;
}

CsvReader::CsvReader(std::u16string_view text) : text_(text)
{
    if (!text_.empty() && text_.front() == u'\uFEFF') pos_ = 1;
}

bool CsvReader::AtLineEnd() const { return pos_ < text_.size() && (text_[pos_] == u'\r' || text_[pos_] == u'\n'); }

// Call only where AtLineEnd holds, as text_[pos_] is read unchecked.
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

    recordLine_ = line_;
    size_t count = 0;
    for (;;) {
        // The caller's strings are reused from record to record; the resize below drops those left
        // from a longer one.
        if (count == fields.size()) fields.emplace_back();
        Text& field = fields[count++];
        field.clear();
        if (pos_ < text_.size() && text_[pos_] == u'"')
            ReadQuoted(field);
        else
            ReadPlain(field);

        if (pos_ >= text_.size()) break;
        if (AtLineEnd()) {
            SkipLineEnd();
            break;
        }
        // A comma that ends the text still opens a field: "a," gives "a" and an empty one.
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
    const int openedOn = line_;
    ++pos_;  // the opening quote
    for (;;) {
        const size_t quote = text_.find(u'"', pos_);
        if (quote == std::u16string_view::npos)
            throw CsvError{openedOn, QStringLiteral("a quoted field is not closed")};
        // A CR counts here unless an LF follows it before the quote; that LF then counts instead.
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
    // The fault names the line of the closing quote, while an unclosed field names the line where
    // it opened.
    if (pos_ < text_.size() && text_[pos_] != u',' && !AtLineEnd())
        throw CsvError{line_, QStringLiteral("text follows the closing quote of a field")};
}
