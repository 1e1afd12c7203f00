#pragma once

#include <QString>

// Tells the notice set with SetRestoredSaveNotice that the file at `path`
// got its contents from before a killed save back.
void AnnounceRestored(const QString& path);
