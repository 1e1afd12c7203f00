#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What must hold for any bytes whatever, however hostile: loading them
// either completes or fails with an ArchiveError, the same way whether the
// device knows its size or not; a completed load leaves every record linked
// to a parent that is in the inventory, and stores to bytes that load back
// to the same inventory. Returns what broke, or an empty string. Anything
// but an ArchiveError that the load throws goes on to the caller.
std::string CheckLoad(const std::vector<uint8_t>& bytes);
