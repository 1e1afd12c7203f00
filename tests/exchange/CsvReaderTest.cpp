/*
 * Small CSV texts go through the reader, the delimiter detection and the UTF-8 decoder, and
 * records, line numbers and errors are compared with written-out values. The parameterized cases
 * reach the reader through ReadAll, which gathers records until the text ends and lets a CsvError
 * pass to its caller. Decoding is tested apart from splitting. Both count CRLF, lone LF and lone
 * CR as one line end each, so an error names the same line whichever stage finds it.
 */
#include "exchange/CsvReader.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

struct Record {
    int line;
    std::vector<std::u16string> fields;
    bool operator==(const Record&) const = default;
};

std::vector<Record> ReadAll(std::u16string_view text, char16_t delimiter = u',')
{
    CsvReader reader(text, delimiter);
    std::vector<Record> records;
    // Next refills this one vector for each record, so every push_back takes a copy of it before
    // the next call.
    std::vector<Text> fields;
    while (reader.Next(fields)) records.push_back({reader.recordLine(), fields});
    return records;
}

// Found by GoogleTest through argument-dependent lookup, so a failed comparison prints lines and
// fields. Each UTF-16 unit is narrowed to a char, which is readable for the ASCII text of these
// cases.
void PrintTo(const Record& record, std::ostream* os)
{
    *os << "line " << record.line << ":";
    for (const auto& field : record.fields) *os << " [" << std::string(field.begin(), field.end()) << "]";
}

struct ReadCase {
    const char* name;
    std::u16string text;
    std::vector<Record> records;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class CsvRead : public testing::TestWithParam<ReadCase> {};

TEST_P(CsvRead, GivesTheRecordsAndTheirLines) { EXPECT_EQ(ReadAll(GetParam().text), GetParam().records); }

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRead,
    testing::Values(ReadCase{"CrLf", u"a,b\r\nc,d\r\n", {{1, {u"a", u"b"}}, {2, {u"c", u"d"}}}},
                    ReadCase{"LfAndCrAndNoFinalBreak", u"a\nb\rc", {{1, {u"a"}}, {2, {u"b"}}, {3, {u"c"}}}},
                    ReadCase{"ByteOrderMark", u"\uFEFFa,b\r\n", {{1, {u"a", u"b"}}}},
                    ReadCase{"EmptyFieldsAndSpacesKept", u", x ,\r\n", {{1, {u"", u" x ", u""}}}},
                    ReadCase{"EmptyLinesSkipped", u"a\r\n\r\n\nb\r\n", {{1, {u"a"}}, {4, {u"b"}}}},
                    ReadCase{"QuotedComma", u"\"a,b\",c\r\n", {{1, {u"a,b", u"c"}}}},
                    ReadCase{"DoubledQuotes", u"\"say \"\"hi\"\"\",\"\"\r\n", {{1, {u"say \"hi\"", u""}}}},
                    ReadCase{"LineBreaksInQuotes",
                             u"\"a\r\nb\",\"c\nd\re\"\r\nnext\r\n",
                             {{1, {u"a\r\nb", u"c\nd\re"}}, {5, {u"next"}}}},
                    ReadCase{"QuoteInsidePlainFieldIsText", u"a\"b,c\r\n", {{1, {u"a\"b", u"c"}}}},
                    ReadCase{"TrailingCommaAtEnd", u"a,", {{1, {u"a", u""}}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    std::u16string text;
    int line;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class CsvReadError : public testing::TestWithParam<ErrorCase> {};

TEST_P(CsvReadError, NamesTheLine)
{
    try {
        ReadAll(GetParam().text);
        FAIL() << "no error";
    } catch (const CsvError& error) {
        EXPECT_EQ(error.line(), GetParam().line);
        EXPECT_FALSE(error.reason().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvReadError,
                         testing::Values(ErrorCase{"UnclosedQuote", u"a\r\n\"b\r\nc,d\r\n", 2},
                                         ErrorCase{"TextAfterClosingQuote", u"a\r\n\"b\nc\"x,d\r\n", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CsvDelimiter, TheReaderSplitsAtTheOneItIsGiven)
{
    // With another delimiter a comma is plain text, so "d,e" stays one field without quotes.
    EXPECT_EQ(ReadAll(u"a;\"b;c\";d,e\r\n", u';'), (std::vector<Record>{{1, {u"a", u"b;c", u"d,e"}}}));
    EXPECT_EQ(ReadAll(u"a\t\"b\tc\"\t\r\n", u'\t'), (std::vector<Record>{{1, {u"a", u"b\tc", u""}}}));
}

TEST(CsvDelimiter, TheHeadingTellsIt)
{
    // clang-format off
    const struct {
        // The view points into a string literal, which outlives the loop.
        std::u16string_view text;
        char16_t delimiter;
    } cases[] = {
        {u"Brand;Model;Door count;Year;Plate no.\r\nA,B;C", u';'},
        {u"\uFEFFID;Brand\n", u';'},
        {u"Brand,Model;x\r\n", u','},  // a comma wins
        {u"Brand,Model\r\nA;B", u','},  // only the heading counts
        {u"Brand\rA;B", u','},
        {u"", u','},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(std::u16string(c.text)).toStdString());
        EXPECT_EQ(HeadingDelimiter(c.text), c.delimiter);
    }
}

// Every well-formed character decodes to its UTF-16 units; a byte that
// begins none is refused with its line, wherever it is, also a character
// that the end of the file cuts off.
TEST(CsvDecode, WellFormedUtf8BecomesUtf16)
{
    // The literal is split after the byte order mark because a hex escape takes every hex digit
    // that follows, and "a" is one. The mark stays in the decoded text as U+FEFF; it is the reader
    // that drops it.
    EXPECT_EQ(DecodeCsvText("\xEF\xBB\xBF"
                            "a,\xC5\xA0koda,\xE6\x9D\xB1,\xF0\x9F\x9A\x97,\xF4\x8F\xBF\xBF\r\n")
                  .view(),
              u"\uFEFFa,\u0160koda,\u6771,\U0001F697,\U0010FFFF\r\n");
}

TEST(CsvDecode, RefusesWhatIsNotUtf8WithItsLine)
{
    const struct {
        const char* name;
        std::string bytes;
        int line;
    } cases[] = {
        {"Windows1252", "h\r\n\x8Akoda\r\n", 2},
        {"LoneContinuation", "h\na\x80\n", 2},
        {"OverlongTwoBytes", "\xC0\x80", 1},
        {"OverlongThreeBytes", "h\r\r\xE0\x80\xAF", 3},
        {"EncodedSurrogate", "h\r\n\r\n\xED\xA0\x80", 3},
        {"AboveU10FFFF", "\xF4\x90\x80\x80", 1},
        {"LastLineEndsInsideACharacter", "h\r\nA,B,4,1,P\xC5", 2},
        {"FileEndsInsideAFourByteCharacter", "h\nx\n\xF0\x9F\x9A", 3},
        {"CutBeforeTheLineBreak", "h\r\nP\xE6\x9D\r\nnext\r\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeCsvText(c.bytes);
            // ADD_FAILURE records the failure and goes on, where FAIL would leave the test and
            // skip the remaining cases.
            ADD_FAILURE() << "decoded";
        } catch (const CsvError& error) {
            EXPECT_EQ(error.line(), c.line);
            EXPECT_EQ(error.reason().toStdString(), "is not UTF-8 text; save it as CSV UTF-8");
        }
    }
}

}  // namespace
