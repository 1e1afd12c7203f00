#pragma once

#include "exchange/CsvReader.h"

#include <cstddef>
#include <forward_list>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The records of one stretch of a CSV text, in order, their fields views
// into the text (or into `unescaped`).
struct CsvRecordBatch {
    struct Record {
        int line = 0;  // where the record begins
        size_t first = 0;
        size_t count = 0;
    };
    std::vector<Record> records;
    std::vector<std::u16string_view> fields;  // every record's, one after the other
    std::forward_list<Text> unescaped;
    std::optional<CsvError> error;  // the malformed record that ended the stretch early
    size_t begin = 0;               // where reading started
    size_t end = 0;                 // where the next record begins
    int endLine = 1;                // and its line

    std::span<const std::u16string_view> FieldsOf(const Record& record) const
    {
        return std::span(fields).subspan(record.first, record.count);
    }
};

// Reads the records of `text` from `position` (where a record begins, on
// line `line`) to its end, as CsvReader reads them, and hands them in
// order to `take`, a batch at a time, on the calling thread. A long text
// is read on worker threads meanwhile, parted at line ends; a part that
// proves to begin inside a quoted field is read again from where the part
// before it ended. Throws the CsvError of a malformed record once `take`
// has had the records before it; an exception from `take` ends the reading.
void ReadCsvRecords(std::u16string_view text, char16_t delimiter, size_t position, int line,
                    const std::function<void(const CsvRecordBatch&)>& take);
