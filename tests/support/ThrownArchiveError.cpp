/*
 * Turns a thrown ArchiveError into a plain copy that outlives the catch block.
 */
#include "tests/support/ThrownArchiveError.h"

ThrownArchiveError ArchiveErrorThrownBy(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ArchiveError& error) {
        return {error.cause(), error.offset(), error.what()};
    }
    return {};
}
