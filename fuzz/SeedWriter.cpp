// Writes the fuzzer's generated seeds into the folder named: small files
// stored by the program's own code, and a few made by hand in forms the
// program never writes (8-bit text, long length prefixes, negative counts); the
// hostile files are fixtures of the tests, which seed the corpus as well.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Bytes.h"

namespace {

bool Write(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

std::vector<uint8_t> Stored(void (*fill)(Database&))
{
    Database db;
    fill(db);
    return Store(db);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::pair<const char*, std::vector<uint8_t>> seeds[] = {
        {"empty.dat", Stored([](Database&) {})},
        {"one-car.dat", Stored([](Database& db) {
             db.AddModel(u"Audi", u"5", u"A4");
             db.AddCar(db.brands[0].get(), db.models[0].get(), u"2001", u"AB12345");
         })},
        {"two-brands.dat", Stored([](Database& db) {
             db.AddModel(u"\u0160koda", u"5", u"Octavia");
             db.AddModel(u"\u6771\u98A8", u"3", u"\U0001F697");
             db.AddModel(u"\u0160koda", u"3", u"Fabia");
             for (int i = 0; i < 3; ++i)
                 db.AddCar(db.models[i]->brand, db.models[i].get(), u"1999",
                           std::u16string(u"P-") + char16_t(u'0' + i));
             db.DeleteCar(db.cars[1].get());
         })},
        {"long-name.dat", Stored([](Database& db) { db.AddModel(std::u16string(300, u'x'), u"4", u"M"); })},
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
    for (const auto& [name, bytes] : seeds) {
        if (!Write(folder, name, bytes)) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name);
            return 1;
        }
    }
    return 0;
}
