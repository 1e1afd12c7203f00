// Writes the fuzzer's generated seeds into the folder named; the hostile
// files are fixtures of the tests, which seed the corpus as well.
#include "tests/support/SeedInventories.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool Write(const std::string& folder, const NamedBytes& seed)
{
    std::ofstream file(folder + "/" + seed.name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
    return static_cast<bool>(file);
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
    for (const NamedBytes& seed : SeedInventories()) {
        if (!Write(folder, seed)) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), seed.name.c_str());
            return 1;
        }
    }
    return 0;
}
