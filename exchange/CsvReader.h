#pragma once

#include "data/Records.h"

#include <QString>

#include <forward_list>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

// A fault that stops reading a CSV file: what() is "line N: " and what is
// wrong; a command line words the line its own way, from the parts.
class CsvError : public std::runtime_error {
public:
    CsvError(int line, const QString& reason);
    QString message() const { return QString::fromUtf8(what()); }
    int line() const { return line_; }
    QString reason() const { return QString::fromUtf8(what() + reasonStart_); }

private:
    int line_;
    size_t reasonStart_;  // where the reason begins in what()
};

// The UTF-16 text of a CSV file.
class CsvText {
public:
    CsvText(std::unique_ptr<char16_t[]> units, size_t size) : units_(std::move(units)), size_(size) {}
    std::u16string_view view() const { return {units_.get(), size_}; }
    operator std::u16string_view() const { return view(); }

private:
    std::unique_ptr<char16_t[]> units_;
    size_t size_;
};

// Decodes the bytes of a CSV file as UTF-8, a long file in parts on worker
// threads. Throws CsvError with the line of the first byte that is not part
// of a well-formed character, also when the text ends inside one; nothing
// is dropped or replaced.
CsvText DecodeCsvText(std::string_view bytes);

// The field separator of a CSV text whose first line is a heading: a
// semicolon when that line holds one and no comma (as spreadsheets save CSV
// where the comma is the decimal mark), else a comma.
char16_t HeadingDelimiter(std::u16string_view text);

// Reads RFC 4180 records one at a time from decoded text, their fields
// separated by `delimiter` (a comma, a semicolon or a tab). Accepts CRLF,
// LF or CR line ends and a leading byte order mark; skips empty lines.
// Quoted fields keep their delimiters, doubled quotes (as one) and line
// breaks.
class CsvReader {
public:
    explicit CsvReader(std::u16string_view text, char16_t delimiter = u',');
    // Reads from `position`, where a record or an empty line begins, which
    // is on line `line`; a byte order mark there is text.
    CsvReader(std::u16string_view text, char16_t delimiter, size_t position, int line);

    // Reads the next record into `fields`; false at the end of the text.
    // Throws CsvError for a quote that is never closed or text after a
    // closing quote.
    bool Next(std::vector<Text>& fields);
    // The same without copies: the fields are views into the text, but for
    // quoted fields with doubled quotes, which are kept unescaped in
    // `unescaped` (its texts never move).
    bool Next(std::vector<std::u16string_view>& fields, std::forward_list<Text>& unescaped);

    // The line on which the record last read begins, counting from 1.
    int recordLine() const { return recordLine_; }
    // Where the next record begins (the empty lines after a record are
    // skipped with it), and its line.
    size_t position() const { return pos_; }
    int line() const { return line_; }

private:
    bool AtLineEnd() const;
    void SkipLineEnd();
    std::u16string_view ReadQuoted(std::forward_list<Text>& unescaped);
    std::u16string_view ReadPlain();

    std::u16string_view text_;
    char16_t delimiter_;
    std::vector<std::u16string_view> views_;  // Next's copying form reads through these
    size_t pos_ = 0;
    int line_ = 1;
    int recordLine_ = 0;
};
