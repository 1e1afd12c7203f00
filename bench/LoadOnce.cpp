// One step of a measurement in a fresh process, page faults and all:
//   ostrivan_load_once make <cars> <file>   store a generated inventory
//   ostrivan_load_once repeats brands|models|cars <count> <file>
//                                           store <count> records of one kind
//                                           that all repeat the first (see
//                                           GenerateRepeats)
//   ostrivan_load_once read <file>          read the file in 4096-byte blocks
//   ostrivan_load_once load <file>          load it into an inventory
//   ostrivan_load_once held <file>          print the bytes a loaded inventory
//                                           keeps resident, for ostrivan_load_floor
// bench/fresh-process-load.sh times "read" against "load".
#include "bench/ResidentMemory.h"
#include "data/Archive.h"
#include "data/Database.h"
#include "tests/support/FileDevice.h"
#include "tests/support/InventoryGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

void Store(Database& db, const char* path)
{
    FileDevice file(path, FileDevice::Mode::Overwrite);
    Archive ar(file, Archive::Direction::Store);
    db.Serialize(ar);
    ar.Close();
}

std::optional<RepeatedRecords> RepeatedNamed(const char* name)
{
    if (std::strcmp(name, "brands") == 0) return RepeatedRecords::Brands;
    if (std::strcmp(name, "models") == 0) return RepeatedRecords::Models;
    if (std::strcmp(name, "cars") == 0) return RepeatedRecords::Cars;
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string step = argc > 1 ? argv[1] : "";
    try {
        if (step == "make" && argc == 4) {
            Database db;
            GenerateInventory(db, std::atoi(argv[2]));
            Store(db, argv[3]);
            return 0;
        }
        if (step == "repeats" && argc == 5 && RepeatedNamed(argv[2])) {
            Database db;
            GenerateRepeats(db, *RepeatedNamed(argv[2]), std::atoi(argv[3]));
            Store(db, argv[4]);
            return 0;
        }
        if (step == "read" && argc == 3) {
            FileDevice file(argv[2], FileDevice::Mode::Read);
            std::vector<unsigned char> block(4096);
            unsigned sum = 0;
            while (const size_t got = file.Read(block.data(), block.size())) sum += block[got - 1];
            return sum == 1 ? 2 : 0;  // uses what was read
        }
        if (step == "load" && argc == 3) {
            FileDevice file(argv[2], FileDevice::Mode::Read);
            Archive ar(file, Archive::Direction::Load);
            Database db;
            db.Serialize(ar);
            return db.cars.empty() ? 2 : 0;
        }
        if (step == "held" && argc == 3) {
            // What the load freed again (the file's mapping, its temporary
            // lists) does not count.
            ReturnFreedMemory();
            const std::optional<int64_t> before = ResidentBytes();
            Database db;
            {
                FileDevice file(argv[2], FileDevice::Mode::Read);
                Archive ar(file, Archive::Direction::Load);
                db.Serialize(ar);
            }
            ReturnFreedMemory();
            const std::optional<int64_t> after = ResidentBytes();
            if (!before || !after) return 2;
            std::printf("%lld\n", static_cast<long long>(*after - *before));
            return 0;
        }
    } catch (const ArchiveError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    } catch (const DeviceFailure& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage: %s make <cars> <file> | repeats brands|models|cars <count> <file> | read <file> | "
                 "load <file> | held <file>\n",
                 argv[0]);
    return 64;
}
