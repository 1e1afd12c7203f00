#include "exchange/CsvImport.h"
#include "exchange/CsvReader.h"

#include <QString>

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The rows before a malformed one are in the inventory when the import
// stops, each refused row named by its own line, whatever the reader has
// already read past.
TEST(CsvImport, StopsAtAMalformedRowWithTheRowsBeforeItTaken)
{
    Database db;
    try {
        ImportCsv(
            u"Brand,Model,Door count,Year,Plate no.\n"
            u"A,B,4,2000,P1\n"
            u"A,B,4,2001,P1\n"
            u"A,B,4,2002,P2\n"
            u"A,\"B,4,2003,P3\n",
            db);
        FAIL() << "the unclosed quote was taken";
    } catch (const CsvError& error) {
        EXPECT_EQ(error.line(), 5);
    }
    ASSERT_EQ(db.cars.size(), 2u);
    EXPECT_EQ(db.cars[0]->plate, u"P1");
    EXPECT_EQ(db.cars[1]->plate, u"P2");

    Database again;
    const ImportResult result = ImportCsv(
        u"Brand,Model,Door count,Year,Plate no.\r\n"
        u"A,B,4,2000,P1\r\n"
        u"A,B,4,2001,\" P1 \"\r\n"
        u"A,,4,2002,P2\r\n"
        u"A,B,4,2003,P3",
        again);
    EXPECT_EQ(result.taken, 2);
    ASSERT_EQ(result.rejected.size(), 2u);
    EXPECT_EQ(result.rejected[0].line, 3);
    EXPECT_EQ(result.rejected[1].line, 4);
    ASSERT_EQ(again.cars.size(), 2u);
    EXPECT_EQ(again.cars[1]->plate, u"P3");
}

// The progress a long import reports only grows, and ends with the whole
// text read, also for a text that ends without a line end. The text is long
// enough to be read in stretches on a machine of more than one core.
TEST(CsvImport, ReportsProgressUpToTheWholeText)
{
    std::u16string csv = u"Brand,Model,Door count,Year,Plate no.\n";
    for (int i = 0; i < 80'000; ++i)
        csv += u"A,B,4,2000,P" + std::u16string(QString::number(i).toStdU16String()) + u"\n";
    csv += u"A,B,4,2000,last";
    Database db;
    std::vector<size_t> read;
    const ImportResult result = ImportCsv(csv, db, CsvNumbers::AsTheDialogs, u',', [&](size_t done, size_t of) {
        EXPECT_EQ(of, csv.size());
        read.push_back(done);
    });
    EXPECT_EQ(result.taken, 80'001);
    ASSERT_FALSE(read.empty());
    EXPECT_TRUE(std::is_sorted(read.begin(), read.end()));
    EXPECT_EQ(read.back(), csv.size());
}

// Each model lists its cars in row order after those it held before, also
// when a malformed row stops the import: the inventory is whole either way.
TEST(CsvImport, ModelsListTheirCarsInRowOrderAfterTheCarsTheyHad)
{
    const auto platesOf = [](const CarModel& model) {
        std::vector<std::u16string> plates;
        for (const Car* car : model.cars) plates.emplace_back(car->plate);
        return plates;
    };
    using Plates = std::vector<std::u16string>;
    for (const bool malformedEnd : {false, true}) {
        SCOPED_TRACE(malformedEnd ? "stopped" : "complete");
        Database db;
        ImportCsv(u"Brand,Model,Door count,Year,Plate no.\nA,X,4,2000,P1\n", db);
        std::u16string text =
            u"Brand,Model,Door count,Year,Plate no.\n"
            u"A,Y,4,2001,P2\n"
            u"A,X,4,2002,P3\n"
            u"A,Y,4,2003,P3\n"
            u"A,Y,4,2004,P4\n"
            u"A,X,4,2005,P5\n";
        if (malformedEnd) text += u"A,\"X,4,2006,P6\n";
        try {
            ImportCsv(text, db);
            EXPECT_FALSE(malformedEnd);
        } catch (const CsvError&) {
            EXPECT_TRUE(malformedEnd);
        }
        ASSERT_EQ(db.models.size(), 2u);
        EXPECT_EQ(platesOf(*db.models[0]), (Plates{u"P1", u"P3", u"P5"}));
        EXPECT_EQ(platesOf(*db.models[1]), (Plates{u"P2", u"P4"}));
        for (const auto& car : db.cars)
            EXPECT_EQ(car->model->name, car->plate == u"P2" || car->plate == u"P4" ? u"Y" : u"X");
    }
}

}  // namespace
