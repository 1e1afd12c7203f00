/*
 * Builds a fixed list of inventory files in memory, each paired with its file name. The first ones
 * go through the edit operations and Store, so their bytes follow the program's format when that
 * changes. The last three are spelled out value by value with Bytes and stay as they are.
 */
#include "tests/support/SeedInventories.h"

#include "tests/support/Bytes.h"

namespace {

// Takes a plain function pointer, so a lambda passed here cannot capture anything.
std::vector<uint8_t> Stored(void (*fill)(Database&))
{
    Database db;
    fill(db);
    return Store(db);
}

}  // namespace

std::vector<NamedBytes> SeedInventories()
{
    return {
        {"empty.dat", Stored([](Database&) {})},
        {"one-car.dat", Stored([](Database& db) {
             db.AddModel(u"Audi", u"5", u"A4");
             db.AddCar(db.brands[0].get(), db.models[0].get(), u"2001", u"AB12345");
         })},
        {"two-brands.dat", Stored([](Database& db) {
             db.AddModel(u"\u0160koda", u"5", u"Octavia");
             db.AddModel(u"\u6771\u98A8", u"3", u"\U0001F697");
             db.AddModel(u"\u0160koda", u"3", u"Fabia");
             // One car for each model, with the plates P-0, P-1 and P-2. Deleting the middle one
             // then leaves P-0 and P-2, an inventory that has seen a deletion.
             for (int i = 0; i < 3; ++i)
                 db.AddCar(db.models[i]->brand, db.models[i].get(), u"1999",
                           std::u16string(u"P-") + char16_t(u'0' + i));
             db.DeleteCar(db.cars[1].get());
         })},
        {"long-name.dat", Stored([](Database& db) { db.AddModel(std::u16string(300, u'x'), u"4", u"M"); })},
        {"lone-surrogate.dat", Stored([](Database& db) {
             // 0xDBFF is the first half of a surrogate pair with no second half after it, and
             // 0xDC00 below is a second half on its own. Neither text is valid UTF-16, yet both
             // have to be stored.
             db.AddModel(u"B", u"4", std::u16string(u"M") + char16_t(0xDBFF));
             db.AddCar(db.brands[0].get(), db.models[0].get(), u"1", std::u16string(1, char16_t(0xDC00)));
         })},
        {"eight-bit.dat", Bytes()
                              .Int(1)
                              .Int(1)
                              .Int(0)
                              .Int(1)
                              .Int(0)
                              .List({3, 'C', 'i', 0xEB})
                              .Int(1)
                              .Int(0)
                              .Int(0)
                              .List({0xFF, 0x02, 0x00, 'C', '4'})
                              .Int(5)
                              .Int(0)
                              .data},
        {"dword-prefix.dat", Bytes()
                                 .Int(1)
                                 .Int(0)
                                 .Int(0)
                                 .Int(1)
                                 .Int(0)
                                 .List({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 'a', 0})
                                 .Int(0)
                                 .Int(0)
                                 .data},
        {"negative-counts.dat", Bytes().Int(3).Int(4).Int(5).Int(-1).Int(-7).Int(-2147483647 - 1).data},
    };
}
