/*
 * Checks that the JSON and SQLite formats carry an inventory without loss, and that the JSON
 * import refuses a broken document with an exact message. The round-trip tests run once per
 * format: stored bytes are loaded, exported, imported and stored again, and both byte sequences
 * must match. That covers record order, repeated ids, counters and texts in one comparison. The
 * expected bytes must be in the form Store writes, so seeds and fixtures are loaded and stored
 * first. The JSON faults come mostly from small edits to one sound document.
 */
#include "exchange/FormatError.h"
#include "exchange/JsonExport.h"
#include "exchange/JsonImport.h"
#include "exchange/SqliteExport.h"
#include "exchange/SqliteImport.h"
#include "tests/support/Bytes.h"
#include "tests/support/ExportedBytes.h"
#include "tests/support/InventoryGenerator.h"
#include "tests/support/SeedInventories.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <set>
#include <string>

// Formats that carry a whole inventory: an export imports back to the very
// same bytes, and a document that breaks a limit is refused, naming where.
namespace {

std::vector<uint8_t> BytesOf(const QByteArray& bytes) { return {bytes.begin(), bytes.end()}; }
QByteArray FromBytes(const std::vector<uint8_t>& bytes)
{
    // The explicit size keeps zero bytes, which a stored inventory is full of; without it the copy
    // would end at the first one.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

struct Inventory {
    std::string name;
    std::vector<uint8_t> bytes;
    // Set for an inventory that the SQLite export must refuse. A new case with a lone surrogate
    // needs it, or its SQLite round trip ends in a FormatError.
    bool holdsLoneSurrogates = false;
};

// The bytes are the stored form: the brand, model and car counters, then three lists, each led by
// its count. A brand is id and name; a model is id, brand id, name and door count; a car is id,
// model id, plate and year. The worked example thus reads as counters 1, 1, 1, brand 0 Ford, model
// 0 Ka of brand 0 with 5 doors, and car 0 of model 0 from 2001. A count must match the records
// after it, or the numbers that follow are read in the wrong role.
std::vector<Inventory> Inventories()
{
    // The empty case is six zero integers of four bytes: three counters and three counts. Brand 0,
    // model 1 and car 7 repeat in the duplicate case, so a format must not treat an id as unique.
    // Car 7 is also above its counter of 1: brand and model ids stay below their counters here,
    // car ids need not. In the last surrogate plate D800 stays alone, because D83D after it is
    // another high half, which pairs with its own DE97.
    return {
        {"empty", std::vector<uint8_t>(24, 0)},
        {"worked example", Bytes()
                               .Int(1)
                               .Int(1)
                               .Int(1)
                               .Int(1)
                               .Int(0)
                               .Str(u"Ford")
                               .Int(1)
                               .Int(0)
                               .Int(0)
                               .Str(u"Ka")
                               .Int(5)
                               .Int(1)
                               .Int(0)
                               .Int(0)
                               .Str(u"AB 1234")
                               .Int(2001)
                               .data},
        {"empty brands, models and texts", Bytes()
                                               .Int(3)
                                               .Int(2)
                                               .Int(0)
                                               .Int(3)
                                               .Int(0)
                                               .Str(u"")
                                               .Int(1)
                                               .Str(u"Lada")
                                               .Int(2)
                                               .Str(u"Fiat")
                                               .Int(2)
                                               .Int(0)
                                               .Int(2)
                                               .Str(u"Panda")
                                               .Int(0)
                                               .Int(1)
                                               .Int(2)
                                               .Str(u"")
                                               .Int(-4)
                                               .Int(0)
                                               .data},
        {"duplicate ids: references name the later record", Bytes()
                                                                .Int(2)
                                                                .Int(2)
                                                                .Int(1)
                                                                .Int(3)
                                                                .Int(0)
                                                                .Str(u"Old")
                                                                .Int(1)
                                                                .Str(u"B")
                                                                .Int(0)
                                                                .Str(u"New")
                                                                .Int(3)
                                                                .Int(1)
                                                                .Int(0)
                                                                .Str(u"M")
                                                                .Int(4)
                                                                .Int(1)
                                                                .Int(0)
                                                                .Str(u"M")
                                                                .Int(4)
                                                                .Int(0)
                                                                .Int(1)
                                                                .Str(u"N")
                                                                .Int(2)
                                                                .Int(3)
                                                                .Int(7)
                                                                .Int(1)
                                                                .Str(u"P")
                                                                .Int(1)
                                                                .Int(7)
                                                                .Int(0)
                                                                .Str(u"P")
                                                                .Int(2)
                                                                .Int(7)
                                                                .Int(1)
                                                                .Str(u"Q")
                                                                .Int(3)
                                                                .data},
        {"lone surrogates and a pair",
         Bytes()
             .Int(1)
             .Int(1)
             .Int(1)
             .Int(1)
             .Int(0)
             .Str(u"\xD800")
             .Int(1)
             .Int(0)
             .Int(0)
             .Str(u"x\xDBFF")
             .Int(4)
             .Int(2)
             .Int(0)
             .Int(0)
             .Str(u"\xDC00y")
             .Int(1)
             .Int(1)
             .Int(0)
             .Str(u"\xDFFF\xD800\U0001F697")
             .Int(2)
             .data,
         true},
        {"counters above every id, extreme numbers", Bytes()
                                                         .Int(100)
                                                         .Int(200)
                                                         .Int(INT32_MIN)
                                                         .Int(1)
                                                         .Int(99)
                                                         .Str(u"B")
                                                         .Int(1)
                                                         .Int(199)
                                                         .Int(99)
                                                         .Str(u"M")
                                                         .Int(INT32_MAX)
                                                         .Int(2)
                                                         .Int(INT32_MAX)
                                                         .Int(199)
                                                         .Str(u"P")
                                                         .Int(INT32_MIN)
                                                         .Int(-1)
                                                         .Int(199)
                                                         .Str(u"Q")
                                                         .Int(0)
                                                         .data},
        {"texts that need escaping", Bytes()
                                         .Int(1)
                                         .Int(1)
                                         .Int(1)
                                         .Int(1)
                                         .Int(0)
                                         .Str(u"\"quoted\" \\ back/slash")
                                         .Int(1)
                                         .Int(0)
                                         .Int(0)
                                         .Str(u"tab\tline\nbreak\r\x01\x1F\x7F")
                                         .Int(3)
                                         .Int(1)
                                         .Int(0)
                                         .Int(0)
                                         .Str(u"\u0160koda \u6771 \uFFFF")
                                         .Int(1999)
                                         .data},
    };
}

// The fuzzers' seeds, as the program stores them: the loader accepts each
// (negative counts read as none), and the hand-made ones in forms it never
// writes come back in its own.
std::vector<Inventory> StoredSeeds()
{
    // Seeds are flagged by file name, so a further seed whose texts hold a lone surrogate has to
    // be listed here.
    const std::set<std::string> withLoneSurrogates = {"lone-surrogate.dat"};
    std::vector<Inventory> stored;
    for (const NamedBytes& seed : SeedInventories()) {
        Database db;
        Load(db, seed.bytes);
        // Keeps what Store gives rather than the seed's own bytes: a negative count, for instance,
        // is stored as none, so the raw seed could never equal its round trip.
        stored.push_back({seed.name, Store(db), withLoneSurrogates.count(seed.name) > 0});
    }
    return stored;
}

// A format's writer and reader, as an export and an import use them.
struct WholeFormat {
    // Also becomes the last part of the test's name, so it must be unique among the formats and
    // made of letters, digits or underscores, as GoogleTest requires.
    const char* name;
    void (*write)(const Database&, OutputBuffer&);
    // The bytes are passed by non-const reference, so callers keep them in a variable of their own
    // and should not count on them being unchanged afterwards.
    Database (*read)(QByteArray& bytes);
};

// Names the format in test listings.
void PrintTo(const WholeFormat& format, std::ostream* os) { *os << format.name; }

const WholeFormat kJson{"json", WriteJson, ReadJson};
// Bytes from no file: there is no write-ahead log beside them.
const WholeFormat kSqlite{"sqlite", WriteSqlite, ReadSqlite};

class WholeInventoryFormats : public testing::TestWithParam<WholeFormat> {
protected:
    // Exports `bytes` to the format and imports that back; the inventory as stored then.
    static QByteArray RoundTrip(const std::vector<uint8_t>& bytes)
    {
        // Two separate databases are used, so what is stored at the end can come only from the
        // exported bytes and not from the one loaded first.
        Database db;
        Load(db, bytes);
        QByteArray exported = ExportedBytes(db, GetParam().write);
        Database back = GetParam().read(exported);
        return FromBytes(Store(back));
    }
};

TEST_P(WholeInventoryFormats, AnExportImportsBackToTheSameBytes)
{
    std::vector<Inventory> inventories = Inventories();
    for (Inventory& seed : StoredSeeds()) inventories.push_back(std::move(seed));
    for (const Inventory& inventory : inventories) {
        SCOPED_TRACE(inventory.name);
        Database loaded;
        Load(loaded, inventory.bytes);  // every case is a file the loader accepts
        // The format is recognised by its writer function. JSON goes on to the full round trip,
        // since it can write a lone surrogate as an escape.
        if (inventory.holdsLoneSurrogates && GetParam().write == WriteSqlite) {
            // SQLite text cannot hold them exactly: refused.
            EXPECT_THROW(ExportedBytes(loaded, WriteSqlite), FormatError);
            continue;
        }
        EXPECT_EQ(RoundTrip(inventory.bytes), FromBytes(inventory.bytes));
    }
}

TEST_P(WholeInventoryFormats, GeneratedInventoriesAndFixturesComeBackWhole)
{
    Database generated;
    GenerateInventory(generated, 20'000);
    // Takes out every third car. The index allows for the list closing up after each deletion: at
    // i = 6 two cars are already gone, so position 6 / 3 * 2 = 4 holds the car that began at 6.
    // The division has to come first, and the pointer is looked up afresh each time because the
    // positions shift.
    for (int i = 0; i < 20'000; i += 3) generated.DeleteCar(generated.cars[size_t(i) / 3 * 2].get());
    const std::vector<uint8_t> stored = Store(generated);
    EXPECT_EQ(RoundTrip(stored), FromBytes(stored));

    // Files made by hand or found by fuzzing: those that load come back as
    // the program itself would store them.
    for (const QFileInfo& fixture : QDir(QStringLiteral(OSTRIVAN_FIXTURES)).entryInfoList(QDir::Files)) {
        SCOPED_TRACE(fixture.fileName().toStdString());
        QFile file(fixture.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Database db;
        // Only a refusal by the loader skips a fixture; another exception fails the test. The
        // round trip below is outside this block, so a fixture that loads must not hold a lone
        // surrogate, which the SQLite export refuses with a FormatError.
        try {
            Load(db, BytesOf(file.readAll()));
        } catch (const ArchiveError&) {
            continue;
        }
        const std::vector<uint8_t> asStored = Store(db);
        EXPECT_EQ(RoundTrip(asStored), FromBytes(asStored));
    }
}

// The names replace GoogleTest's plain indices, so a failure reads as .../json or .../sqlite.
INSTANTIATE_TEST_SUITE_P(Formats, WholeInventoryFormats, testing::Values(kJson, kSqlite),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The smallest document with one record of each kind. Its exact text, spaces and line breaks
// included, fixes the byte positions in the messages below: the B of the brand's name is byte 84,
// counted from 0, and the brand's first key starts at byte 66. A change in the layout shifts those
// numbers.
const QByteArray kDocument = R"({"nextBrandId": 1, "nextModelId": 1, "nextCarId": 1,
 "brands": [{"id": 0, "name": "B"}],
 "models": [{"id": 0, "brand": 0, "name": "M", "doorCount": 4}],
 "cars": [{"id": 0, "model": 0, "plate": "P", "year": 2000}]})";

// Works on a copy and replaces each occurrence of the text, so the text must be specific: "id": 0
// stands in three records, which is why the cases that change an id start from the name of the
// list. A text that is not found leaves the document sound, and the case then fails for want of a
// fault.
QByteArray Replaced(const char* from, const QByteArray& to) { return QByteArray(kDocument).replace(from, to); }

// Eighteen cars, the last naming a model that is not there.
QByteArray EighteenCars()
{
    // Cars 0 to 16 name model 0, which exists; car 17 names model 3. The ids run far past the
    // nextCarId of 1, yet the fault expected is the missing model, so car ids are not held to
    // their counter.
    QByteArray cars;
    for (int i = 0; i < 18; ++i)
        cars += (i ? ", " : "") + QByteArray(R"({"id": )") + QByteArray::number(i) + R"(, "model": )" +
                (i == 17 ? "3" : "0") + R"(, "plate": "P)" + QByteArray::number(i) + R"(", "year": 1})";
    return Replaced(R"({"id": 0, "model": 0, "plate": "P", "year": 2000})", cars);
}

QString FailureOf(QByteArray bytes) { return FaultOf(ReadJson, std::move(bytes)); }

TEST(JsonImport, RefusesADocumentThatBreaksALimitNamingThePlace)
{
    struct Case {
        QByteArray json;
        // Places are written as paths from $, the whole document, with list positions counted from
        // 0: $.cars[17] is the eighteenth car.
        QString fault;
    };
    // The years 2147483648 and -2147483649 are one step outside the 32-bit range at either end.
    // 2000.0 is refused for the way it is written, although its value is whole. Of the bad bytes,
    // C3 lacks a continuation byte, ED A0 80 spells the surrogate D800, which UTF-8 forbids, and
    // FF never occurs in UTF-8; the last is reported by its byte in the file instead of a path. In
    // the missing comma case, byte 214 is the quote that opens the stray "id".
    const Case cases[] = {
        {EighteenCars(), "$.cars[17].model: no model has the id 3"},
        {Replaced(R"("brand": 0)", R"("brand": 1)"), "$.models[0].brand: no brand has the id 1"},
        {Replaced(R"("brands": [{"id": 0)", R"("brands": [{"id": 1)"),
         "$.brands[0].id: the brand id 1 is out of range (the brand counter is 1)"},
        {Replaced(R"("models": [{"id": 0)", R"("models": [{"id": -1)"),
         "$.models[0].id: the model id -1 is out of range (the model counter is 1)"},
        {Replaced(R"("nextModelId": 1)", R"("nextModelId": -1)"), "$.nextModelId: the model counter is negative (-1)"},
        {Replaced(R"("brand": 0, )", ""), "$.models[0]: the key \"brand\" is missing"},
        {Replaced(R"(, "nextCarId": 1)", ""), "$: the key \"nextCarId\" is missing"},
        {Replaced(R"("year": 2000)", R"("year": "2000")"), "$.cars[0].year: must be a whole number, not a text"},
        {Replaced(R"("year": 2000)", R"("year": 2000.0)"),
         "$.cars[0].year: must be a whole number, not a number with a fraction or an exponent"},
        {Replaced(R"("year": 2000)", R"("year": 2147483648)"), "$.cars[0].year: 2147483648 is beyond the 32-bit range"},
        {Replaced(R"("year": 2000)", R"("year": -2147483649)"),
         "$.cars[0].year: -2147483649 is beyond the 32-bit range"},
        {Replaced(R"("plate": "P")", R"("plate": null)"), "$.cars[0].plate: must be a text, not null"},
        {Replaced(R"("name": "B")", R"("name": ["B"])"), "$.brands[0].name: must be a text, not a list"},
        {Replaced(R"("brands": [{"id": 0, "name": "B"}])", R"("brands": {})"),
         "$.brands: must be a list, not an object"},
        {Replaced(R"("year": 2000})", R"("year": 2000}, true)"), "$.cars[1]: must be an object, not true or false"},
        {Replaced(R"("year": 2000)", R"("year": 2000, "colour": "red")"), "$.cars[0]: unknown key \"colour\""},
        {Replaced(R"("plate": "P")", R"("plate": "P", "plate": "Q")"), "$.cars[0]: the key \"plate\" appears twice"},
        {Replaced(R"("nextCarId": 1)", R"("nextCarId": 1, "cars": [])"), "$: the key \"cars\" appears twice"},
        {"[]", "$: must be an object, not a list"},
        {Replaced(R"("name": "B")", "\"name\": \"\xC3\x28\""), "$.brands[0].name: the text is not UTF-8"},
        {Replaced(R"("name": "B")", "\"name\": \"\xED\xA0\x80\""), "$.brands[0].name: the text is not UTF-8"},
        {Replaced(R"("name": "B")", "\"name\": \"\xFF\""), "the file is not UTF-8 (byte 84)"},
        {Replaced(R"("name": "B")", R"("name": "\uD8")"),
         "$.brands[0].name: the JSON is malformed at byte 84: Incorrect hex digit after \\u escape in string."},
        {Replaced(R"("year": 2000)", R"("year": 2000 "id": 1)"),
         "$.cars[0]: the JSON is malformed at byte 214: Missing a comma or '}' after an object member."},
        {kDocument + " {}", QStringLiteral("$: the JSON is malformed at byte %1: The document root must not be "
                                           "followed by other values.")
                                .arg(kDocument.size() + 1)},
        {"", "$: the JSON is malformed at byte 0: The document is empty."},
        {Replaced(R"({"id": 0, "name": "B"})", "{,"),
         "$.brands[0]: the JSON is malformed at byte 66: Missing a name for "
         "object member."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        // Compared as std::string so that a mismatch prints as readable text.
        EXPECT_EQ(FailureOf(c.json).toStdString(), c.fault.toStdString());
    }
    // The unedited document has to import, or the faults above could come from the document itself
    // instead of the edits. It is copied because kDocument is const and ReadJson wants bytes it
    // may change.
    QByteArray sound = kDocument;
    const Database db = ReadJson(sound);
    EXPECT_EQ(db.brands.size(), 1u);
    EXPECT_EQ(db.models.size(), 1u);
    EXPECT_EQ(db.cars.size(), 1u);
}

TEST(JsonImport, TakesKeysInAnyOrderAndEscapesAsJsonAllows)
{
    // The car names model 0, and the model brand 0, before either list has appeared, so a
    // reference cannot be resolved at the moment it is read. The raw string passes the backslashes
    // to the parser untouched, and the spaces around the document must be accepted too.
    QByteArray json = R"( {"cars": [{"year": 1, "plate": "\u0050\/\ud83d\ude97", "model": 0, "id": 5}],
        "models": [{"doorCount": 2, "name": "M", "brand": 0, "id": 0}], "nextCarId": 9,
        "brands": [{"name": "\uDC00\\uD800", "id": 0}], "nextModelId": 1, "nextBrandId": 1} )";
    const Database db = ReadJson(json);
    EXPECT_EQ(db.nextCarId, 9);
    EXPECT_EQ(db.cars.at(0)->plate, u"P/\U0001F697");
    // The only car sits at position 0 but keeps its id 5, so ids are taken from the document and
    // not from the order of the list.
    EXPECT_EQ(db.cars.at(0)->id, 5);
    // A lone surrogate's escape, then an escaped backslash followed by the letters of one.
    EXPECT_EQ(db.brands.at(0)->name, std::u16string(1, char16_t(0xDC00)) + u"\\uD800");
}

}  // namespace
