// The floor of a whole process that loads an inventory file: it reads the
// file through and writes as much fresh memory as the loaded inventory
// keeps, and does nothing else.
//   ostrivan_load_floor <file> <bytes>
// bench/fresh-process-load.sh gets <bytes> from "ostrivan_load_once held".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// Large enough that the calls into the system cost nothing beside the
// copying, small enough to stay in the cache.
constexpr size_t kBlock = 256 * 1024;
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <file> <bytes>\n", argv[0]);
        return 64;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    const auto bytes = static_cast<size_t>(std::strtoull(argv[2], nullptr, 10));
    std::unique_ptr<unsigned char[]> memory(new unsigned char[bytes + 1]);
    std::vector<unsigned char> block(kBlock);
    unsigned sum = 0;
    while (const size_t got = std::fread(block.data(), 1, block.size(), file)) sum += block[got - 1];
    std::fclose(file);
    std::memset(memory.get(), static_cast<int>(sum | 1), bytes + 1);
    return memory[bytes / 2] == 0 ? 2 : 0;  // uses what was written
}
