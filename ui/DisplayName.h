#pragma once

#include <QString>

// What the caption, the messages and the Save As dialog call the file at
// `path`: the text after the platform's last path separator, the whole path
// when it has none, and "Untitled" while the inventory has no file yet. A
// byte of the name that is no UTF-8 reads \xNN, as in the file layer's and
// the tool's messages.
QString DisplayName(const QString& path);
