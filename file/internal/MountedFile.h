#pragma once

#include <sys/stat.h>

// Whether the file with status `file` is mounted on a name of its own (a
// bind mount), at the name it was found by or any other. A rename over
// either name would leave the other showing the old file, so such a file
// is overwritten in place. Only Linux tells; elsewhere false.
bool IsMountedFile(const struct stat& file);
