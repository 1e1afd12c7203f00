#pragma once

#include <QString>

// Before the inventory at `path` is loaded: should a save in place of it
// have been killed while it overwrote the file, puts the old contents back
// under the inventory's lock (see RollBackKilledSave) and says so once
// (see SetRestoredSaveNotice); what killed saves left beside it goes too,
// their lock file among them, unless a live writer holds the lock. Does
// nothing when the user may not write the file; the load then finds what
// is there.
void RollBackKilledSaveOf(const QString& path);
