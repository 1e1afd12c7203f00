/*
 * Inventories are written to memory and the bytes compared with the expected JSON or CSV. Written
 * runs a writer through an OutputBuffer over a QBuffer; the small inventories check layout,
 * quoting and escaping. A generated one runs each format that has a writer and checks its record
 * count and progress calls against RecordsWritten. Inventories built by hand add the model first,
 * since that also makes the brand the car needs.
 */
#include "exchange/CsvExport.h"
#include "exchange/InventoryFormats.h"
#include "exchange/JsonExport.h"
#include "tests/support/InventoryGenerator.h"
#include "tests/support/SampleInventory.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <vector>

namespace {

// Takes anything callable with a database and an OutputBuffer, so plain functions and lambdas both
// fit.
template <class Writer>
std::string Written(const Database& db, Writer write)
{
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    OutputBuffer out(sink, QStringLiteral("memory"), 64);  // a small block: flushing happens mid-list
    write(db, out);
    // The sink is read while the buffer still exists, so the writer itself must have flushed the
    // last block before it returns.
    return sink.data().toStdString();
}

TEST(ExportWriters, JsonOfTheSampleInventory)
{
    Database db;
    FillSampleInventory(db);
    // The next ids are one past the highest in use: brands 0 to 2 give 3, models 0 and 1 give 2.
    // Text outside ASCII stays as UTF-8, while quotes and line breaks are escaped.
    EXPECT_EQ(Written(db, WriteJson),
              "{\n"
              "  \"nextBrandId\": 3,\n"
              "  \"nextModelId\": 2,\n"
              "  \"nextCarId\": 3,\n"
              "  \"brands\": [\n"
              "    {\"id\": 0, \"name\": \"\xC5\xA0koda\"},\n"
              "    {\"id\": 1, \"name\": \"Ford\"},\n"
              "    {\"id\": 2, \"name\": \"Lada\"}\n"
              "  ],\n"
              "  \"models\": [\n"
              "    {\"id\": 0, \"brand\": 0, \"name\": \"Octavia, Combi\", \"doorCount\": 5},\n"
              "    {\"id\": 1, \"brand\": 1, \"name\": \"Say \\\"hi\\\"\", \"doorCount\": 3}\n"
              "  ],\n"
              "  \"cars\": [\n"
              "    {\"id\": 0, \"model\": 0, \"plate\": \"AB 123\", \"year\": 2010},\n"
              "    {\"id\": 1, \"model\": 1, \"plate\": \"X\\nY\", \"year\": 1999},\n"
              "    {\"id\": 2, \"model\": 0, \"plate\": \"\xF0\x9F\x9A\x97 1\", \"year\": -5}\n"
              "  ]\n"
              "}\n");
}

TEST(ExportWriters, CsvOfTheSampleInventory)
{
    Database db;
    FillSampleInventory(db);
    // Each row is a car with its brand and model names joined in, so Lada, which has no model,
    // does not appear. The line break inside a plate is kept as it is within quotes, while rows
    // end with CRLF.
    EXPECT_EQ(Written(db, WriteCsv),
              "ID,Brand,Model,Door count,Year,Plate no.\r\n"
              "0,\xC5\xA0koda,\"Octavia, Combi\",5,2010,AB 123\r\n"
              "1,Ford,\"Say \"\"hi\"\"\",3,1999,\"X\nY\"\r\n"
              "2,\xC5\xA0koda,\"Octavia, Combi\",5,-5,\xF0\x9F\x9A\x97 1\r\n");
}

// Cells are quoted where they hold the delimiter in use, and only there.
TEST(ExportWriters, CsvSeparatedBySemicolonsOrTabs)
{
    Database db;
    ASSERT_EQ(db.AddModel(u"A;B", u"4", u"C,D"), AddResult::Added);
    ASSERT_EQ(db.AddCar(db.brands[0].get(), db.models[0].get(), u"2000", u"E\tF"), AddResult::Added);
    // Binds the delimiter, because Written passes only the database and the buffer.
    const auto separatedBy = [](char delimiter) {
        return [delimiter](const Database& db, OutputBuffer& out) { WriteCsvSeparatedBy(db, out, delimiter); };
    };
    EXPECT_EQ(Written(db, separatedBy(';')),
              "ID;Brand;Model;Door count;Year;Plate no.\r\n"
              "0;\"A;B\";C,D;4;2000;E\tF\r\n");
    EXPECT_EQ(Written(db, separatedBy('\t')),
              "ID\tBrand\tModel\tDoor count\tYear\tPlate no.\r\n"
              "0\tA;B\tC,D\t4\t2000\t\"E\tF\"\r\n");
}

TEST(ExportWriters, EmptyInventory)
{
    Database db;
    // Empty lists are written as [] on one line, and the CSV still has its heading.
    EXPECT_EQ(Written(db, WriteJson),
              "{\n  \"nextBrandId\": 0,\n  \"nextModelId\": 0,\n  \"nextCarId\": 0,\n"
              "  \"brands\": [],\n  \"models\": [],\n  \"cars\": []\n}\n");
    EXPECT_EQ(Written(db, WriteCsv), "ID,Brand,Model,Door count,Year,Plate no.\r\n");
}

// How one plate comes out in each format.
struct TextCase {
    const char* name;
    std::u16string plate;
    // The expected value with its surrounding quotes, in UTF-8 bytes.
    std::string json;
    std::string csv;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// A progress report divides the records a writer counts by RecordsWritten:
// each writer counts exactly that many, and the listener hears of every
// kRecordsPerCall-th, whatever the blocks flushed on the way.
TEST(ExportWriters, CountTheRecordsAProgressReportExpects)
{
    const Database& db = GeneratedInventory(120'000);  // and 21,000 brands and models
    for (const InventoryFormatInfo& info : kInventoryFormats) {
        // A format may have no write function, and calling an empty one would fail.
        if (!info.write) continue;
        SCOPED_TRACE(info.name);
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        OutputBuffer out(sink, QStringLiteral("memory"));
        std::vector<uint64_t> heard;
        out.OnRecords([&](uint64_t records) { heard.push_back(records); });
        info.write(db, out, ',');
        const uint64_t total = RecordsWritten(info, db);
        EXPECT_EQ(out.records(), total);
        std::vector<uint64_t> expected;
        // A total that is an exact multiple is still heard, hence <=. A total below
        // kRecordsPerCall gives an empty list, so the listener must then stay silent.
        for (uint64_t n = OutputBuffer::kRecordsPerCall; n <= total; n += OutputBuffer::kRecordsPerCall)
            expected.push_back(n);
        EXPECT_EQ(heard, expected);
    }
}

class ExportText : public testing::TestWithParam<TextCase> {};

TEST_P(ExportText, IsEscapedOrQuoted)
{
    Database db;
    ASSERT_EQ(db.AddModel(u"B", u"4", u"M"), AddResult::Added);
    ASSERT_EQ(db.AddCar(db.brands[0].get(), db.models[0].get(), u"1", GetParam().plate), AddResult::Added);
    // What surrounds the plate is part of the search, so a longer or differently quoted value does
    // not match. In JSON a comma follows, as the year comes next; in CSV the plate is last,
    // between the year 1 and the line end.
    EXPECT_NE(Written(db, WriteJson).find("\"plate\": " + GetParam().json + ","), std::string::npos);
    EXPECT_NE(Written(db, WriteCsv).find(",1," + GetParam().csv + "\r\n"), std::string::npos);
}

// A tab or control character needs no quotes in a comma-separated file, but JSON must escape it.
// The last case shows that an unpaired low surrogate does not swallow the pair behind it: it
// becomes U+FFFD in CSV, while D83D DE97 is still written as one four-byte character.
INSTANTIATE_TEST_SUITE_P(Cases, ExportText,
                         testing::Values(TextCase{"Plain", u"plain", "\"plain\"", "plain"},
                                         TextCase{"Comma", u"a,b", "\"a,b\"", "\"a,b\""},
                                         TextCase{"Quotes", u"say \"x\"", "\"say \\\"x\\\"\"", "\"say \"\"x\"\"\""},
                                         TextCase{"LineBreak", u"a\r\nb", "\"a\\r\\nb\"", "\"a\r\nb\""},
                                         TextCase{"ControlCharacters", u"back\\slash\ttab\x01",
                                                  "\"back\\\\slash\\ttab\\u0001\"", "back\\slash\ttab\x01"},
                                         // A lone surrogate: JSON keeps it as an escape, UTF-8 cannot carry it.
                                         TextCase{"LoneHighSurrogate", u"Z\xD800", "\"Z\\ud800\"", "Z\xEF\xBF\xBD"},
                                         TextCase{"LoneLowSurrogateThenPair",
                                                  u"\xDC00"
                                                  u"\xD83D"
                                                  u"\xDE97",
                                                  "\"\\udc00\xF0\x9F\x9A\x97\"", "\xEF\xBF\xBD\xF0\x9F\x9A\x97"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
