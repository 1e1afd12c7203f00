/*
 * A long text read in batches, or decoded in parts, must give what a plain pass over the whole
 * gives. ReadOneByOne and QString::fromUtf8 supply the expected results, so few values are written
 * out here. The inputs are large so that the work is divided, with quoted fields and multi-byte
 * characters lying across the places where it may be.
 */
#include "exchange/CsvReader.h"
#include "exchange/CsvRecordBatches.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

struct Record {
    int line;
    std::vector<Text> fields;
    bool operator==(const Record&) const = default;
};

std::vector<Record> ReadOneByOne(std::u16string_view text)
{
    CsvReader reader(text);
    std::vector<Record> records;
    std::vector<Text> fields;
    while (reader.Next(fields)) records.push_back({reader.recordLine(), fields});
    return records;
}

// Records handed over before a CsvError stay in the result, and the error is passed out beside
// them, so a test can check both.
std::vector<Record> ReadInBatches(std::u16string_view text, std::optional<CsvError>& error)
{
    std::vector<Record> records;
    try {
        ReadCsvRecords(text, u',', 0, 1, [&](const CsvRecordBatch& batch) {
            for (const CsvRecordBatch::Record& record : batch.records) {
                const auto fields = batch.FieldsOf(record);
                // The fields are copied out of the batch, so the records do not depend on it after
                // the callback returns.
                records.push_back({record.line, std::vector<Text>(fields.begin(), fields.end())});
            }
        });
    } catch (const CsvError& caught) {
        error = caught;
    }
    return records;
}

// Rows of every kind, and quoted fields long enough that the text's parts
// must begin inside them, one of them longer than several parts.
std::u16string LongText()
{
    std::u16string text;
    for (int i = 0; i < 60000; ++i) {
        const std::u16string n = QString::number(i).toStdU16String();
        text += u"Brand " + n + u",\"Model \"\"" + n + u"\"\"\",4,2000,P" + n + u"\r\n";
        if (i % 997 == 0) text += u"\r\n\n";
        if (i % 10007 == 0) {
            text += u"A,\"";
            // Each round adds 22 units and two line breaks. The field at i = 20014 therefore spans
            // 880,000 units and 80,000 breaks, the other five 198,000 units each. A part that
            // begins inside one sees commas and breaks that separate nothing.
            for (int line = 0; line < (i == 20014 ? 40000 : 9000); ++line) text += u"a long, quoted\r\nfield\n";
            text += u"\",4,2000,Q" + n + u"\n";
        }
    }
    return text;
}

TEST(CsvRecordBatches, GiveTheRecordsOfALongTextAsTheReaderDoes)
{
    const std::u16string text = LongText();
    std::optional<CsvError> error;
    const std::vector<Record> records = ReadInBatches(text, error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(records == ReadOneByOne(text));
}

// The records before a malformed one are handed over, and its line is the
// one the reader names, however far into the text it is.
TEST(CsvRecordBatches, StopAtAMalformedRecordOfALongText)
{
    for (const char16_t* malformed : {u"\"closed\" then text\n", u"\"never closed\n"}) {
        SCOPED_TRACE(QString::fromUtf16(malformed).toStdString());
        const std::u16string head = LongText();
        // Sound rows follow the malformed one, so work done ahead on them must not reach the
        // callback. They also hold quotes, which the open quote of the second case runs into; the
        // expected line and message are therefore taken from the reader.
        const std::u16string text = head + malformed + head;
        std::optional<CsvError> error;
        const std::vector<Record> records = ReadInBatches(text, error);
        EXPECT_TRUE(records == ReadOneByOne(head));

        CsvReader reader(text);
        std::vector<Text> fields;
        try {
            while (reader.Next(fields)) {}
            ADD_FAILURE() << "the reader took the malformed record";
        } catch (const CsvError& expected) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->line(), expected.line());
            EXPECT_EQ(error->message(), expected.message());
        }
    }
}

// Long enough to be decoded in parts, with characters of every length
// wherever the parts may be split.
TEST(CsvDecodeInParts, ALongTextDecodesAsAWhole)
{
    std::string bytes;
    while (bytes.size() < (size_t{24} << 20)) bytes += "a,\xC5\xA0koda,\xE6\x9D\xB1,\xF0\x9F\x9A\x97\r\n";
    EXPECT_TRUE(DecodeCsvText(bytes).view() ==
                QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toStdU16String());

    const size_t lines = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    std::string late = bytes;
    // A row is 19 bytes, so the tenth byte from the end is the first of the three-byte character
    // in the last row. A continuation byte there begins no character, and the error belongs to the
    // last line.
    late[late.size() - 10] = '\x80';
    std::string twice = late;
    // Byte 30 is offset 11 of the second row, the last byte of its three-byte character. With
    // faults in both row 2 and the last row, the earlier one must be named, whichever part is
    // decoded first.
    twice[30] = '\xFF';
    for (const auto& [faulty, line] : {std::pair{&late, int(lines)}, std::pair{&twice, 2}}) {
        try {
            DecodeCsvText(*faulty);
            ADD_FAILURE() << "decoded";
        } catch (const CsvError& error) {
            EXPECT_EQ(error.line(), line);
        }
    }
}

}  // namespace
