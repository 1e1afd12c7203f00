#include "tests/support/ScratchFolder.h"

#include <random>
#include <stdexcept>
#include <system_error>

ScratchFolder::ScratchFolder()
{
    // A random name, taken only when create_directory made it: two runs at
    // once never share a folder, on any system.
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    std::random_device entropy;
    std::mt19937_64 names(entropy());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = temp / ("ostrivan-" + std::to_string(names()));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            folder_ = candidate;
            return;
        }
        if (error)
            throw std::runtime_error("cannot make a scratch folder in " + temp.string() + ": " + error.message());
    }
    throw std::runtime_error("cannot find a free scratch folder name in " + temp.string());
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;  // a destructor has no one to tell
    std::filesystem::remove_all(folder_, ignored);
}
