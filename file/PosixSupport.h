/*
 * Turns what POSIX calls report into the program's own types: an errno value into text, a stat
 * result into a FileIdentity.
 */
#pragma once

// Small pieces the POSIX file code shares; only POSIX builds include this.
#include <sys/stat.h>

#include <cstring>

#include <QString>

#include "file/FileIdentity.h"

inline QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

inline FileIdentity IdentityOf(const struct stat& status)
{
#ifdef __APPLE__
    const struct timespec& modified = status.st_mtimespec;
#else
    const struct timespec& modified = status.st_mtim;
#endif
    // The seconds are widened to 64 bits before the multiplication, which a 32-bit time_t would
    // overflow; 2 s and 5 ns give 2000000005.
    return FileIdentity{static_cast<quint64>(status.st_dev), static_cast<quint64>(status.st_ino),
                        static_cast<qint64>(status.st_size),
                        static_cast<qint64>(modified.tv_sec) * 1000000000 + modified.tv_nsec};
}
