#include <gtest/gtest.h>

#include "exchange/CsvImport.h"
#include "exchange/CsvReader.h"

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
        EXPECT_EQ(error.line, 5);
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

}  // namespace
