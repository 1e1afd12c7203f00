// Where the POSIX calls are not there, a save renames a new file into place
// (see FileReplacementPortable.cpp): no journal of a killed save is left to
// roll back.

#include "file/internal/KilledSaveRollBack.h"

void RollBackKilledSaveOf(const QString&) {}
