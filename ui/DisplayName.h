#pragma once

#include <QString>

// What the caption and the Save As dialog call the file at `path`: the text
// after the platform's last path separator, the whole path when it has none,
// and "Untitled" while the inventory has no file yet.
QString DisplayName(const QString& path);
