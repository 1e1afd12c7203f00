#pragma once

#include <QString>

// The name of the file at `path`: the text after the platform's last path
// separator, the whole path when it has none, and "Untitled" while the
// inventory has no file yet. Bytes that are no UTF-8 stay as the file
// layer keeps them (see FromSystemPath), so the name still finds the file:
// what Save As proposes.
QString FileNameOf(const QString& path);

// What the caption and the messages call that file: its name with each
// byte that is no UTF-8 written \xNN, as in the file layer's and the tool's
// messages.
QString DisplayName(const QString& path);
