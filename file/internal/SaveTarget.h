#pragma once

#include <QByteArray>
#include <QString>

// Where a save writes: the folder of the real file, open, so that every
// later step finds the names the first one checked, and the file's name in
// it. `path` is the name the caller gave, for messages.
struct SaveTarget {
    QString path;
    int folder = -1;
    QByteArray folderPath;
    QByteArray name;
};
