#pragma once

#include <QString>

// Before the inventory at `path` is loaded: should a save of it have been
// killed half-way, puts the old contents back under the inventory's lock
// and says so once (see SetRestoredSaveNotice); what killed saves left
// beside it goes too, unless a live writer holds the lock. Does nothing
// when the user may not write the file; the load then finds what is there.
void RollBackKilledSaveOf(const QString& path);
