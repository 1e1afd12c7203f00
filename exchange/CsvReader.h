#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "data/Records.h"

// A fault that stops reading a CSV file: its line and what is wrong.
struct CsvError {
    int line = 0;
    QString message;
};

// Decodes the bytes of a CSV file as UTF-8. Throws CsvError with the line
// of the first byte that is not part of a well-formed character, also when
// the text ends inside one; nothing is dropped or replaced.
std::u16string DecodeCsvText(std::string_view bytes);

// Reads RFC 4180 records one at a time from decoded text. Accepts CRLF, LF
// or CR line ends and a leading byte order mark; skips empty lines. Quoted
// fields keep their commas, doubled quotes (as one) and line breaks.
class CsvReader {
public:
    explicit CsvReader(std::u16string_view text);

    // Reads the next record into `fields`; false at the end of the text.
    // Throws CsvError for a quote that is never closed or text after a
    // closing quote.
    bool Next(std::vector<Text>& fields);

    // The line on which the record last read begins, counting from 1.
    int recordLine() const { return recordLine_; }

private:
    bool AtLineEnd() const;
    void SkipLineEnd();
    void ReadQuoted(Text& field);
    void ReadPlain(Text& field);

    std::u16string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
    int recordLine_ = 0;
};
