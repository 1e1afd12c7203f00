#pragma once

#include <QString>

// A fault in the document an import reads, or a text an export cannot
// carry: `message` names the place (a JSON path, a table row, a record) and
// what is wrong there.
struct FormatError {
    QString message;
};
