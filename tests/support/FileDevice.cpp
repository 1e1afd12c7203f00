#include "FileDevice.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

[[noreturn]] void Fail(const std::string& what) { throw DeviceFailure{what + ": " + std::strerror(errno)}; }

}  // namespace

FileDevice::FileDevice(const std::string& path, Mode mode)
    : file_(std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "wb"))
{
    if (file_ == nullptr) Fail(path);
    std::setvbuf(file_, nullptr, _IONBF, 0);
    if (mode == Mode::Read) {
        std::error_code error;
        size_ = std::filesystem::file_size(path, error);
        if (error) {
            // The destructor does not run for a constructor that throws.
            std::fclose(file_);
            throw DeviceFailure{path + ": " + error.message()};
        }
    }
}

FileDevice::~FileDevice() { std::fclose(file_); }

size_t FileDevice::Read(void* buffer, size_t size)
{
    const size_t got = std::fread(buffer, 1, size, file_);
    if (got < size && std::ferror(file_)) Fail("read");
    position_ += got;
    return got;
}

void FileDevice::Write(const void* buffer, size_t size)
{
    if (std::fwrite(buffer, 1, size, file_) != size) Fail("write");
}
