/*
 * Implements a ByteDevice on a C stream and turns failed calls into DeviceFailure. The size is
 * taken once, on opening for reading; Read and MapRemaining both advance position_, and the bytes
 * left follow from the two.
 */
#include "tests/support/FileDevice.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define OSTRIVAN_CAN_MAP 1
#endif

namespace {

// Reads errno, so call it directly after the call that failed.
[[noreturn]] void Fail(const std::string& what) { throw DeviceFailure{what + ": " + std::strerror(errno)}; }

}  // namespace

FileDevice::FileDevice(const std::string& path, Mode mode)
    : file_(std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "wb"))
{
    if (file_ == nullptr) Fail(path);
    // setvbuf has to come before any other operation on the stream.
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

FileDevice::~FileDevice()
{
#if defined(OSTRIVAN_CAN_MAP)
    if (mapping_ != nullptr) ::munmap(mapping_, size_);
#endif
    std::fclose(file_);
}

std::optional<std::span<const uint8_t>> FileDevice::MapRemaining()
{
#if defined(OSTRIVAN_CAN_MAP)
    if (mapping_ == nullptr && size_ != 0) {
        // mmap wants a page-aligned offset and refuses length 0, so a file that is not empty is
        // mapped whole and position_ is applied to the span: with 10 of 100 bytes read, it starts
        // at 10 and holds 90.
        void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, ::fileno(file_), 0);
        if (mapped == MAP_FAILED) return std::nullopt;
        mapping_ = mapped;
    }
    if (mapping_ != nullptr) {
        const std::span<const uint8_t> rest(static_cast<const uint8_t*>(mapping_) + position_, size_ - position_);
        position_ = size_;
        return rest;
    }
#endif
    return std::nullopt;
}

size_t FileDevice::Read(void* buffer, size_t size)
{
    const size_t got = std::fread(buffer, 1, size, file_);
    // A short count at the end of the file is a normal result; only the stream's error flag makes
    // it a failure.
    if (got < size && std::ferror(file_)) Fail("read");
    position_ += got;
    return got;
}

void FileDevice::Write(const void* buffer, size_t size)
{
    if (std::fwrite(buffer, 1, size, file_) != size) Fail("write");
}
