/*
 * Appends the bytes read to start_ until it holds limit_ of them; bytes written are not kept.
 */
#include "tool/StartKeepingDevice.h"

#include <algorithm>

void StartKeepingDevice::Passed(const void* bytes, size_t size, Way way)
{
    // With a limit of 10 and 8 bytes kept, a read of 5 adds 2.
    const qsizetype room = limit_ - start_.size();
    if (way == Way::Read && room > 0)
        start_.append(static_cast<const char*>(bytes), std::min(room, static_cast<qsizetype>(size)));
}
