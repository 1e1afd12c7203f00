#pragma once

#include "ui/InventoryFormat.h"

#include "file/FileIdentity.h"

#include <QString>

#include <optional>
#include <variant>

// Where an open inventory lives: one alternative for each kind of place.

// Nowhere yet: a new inventory, or the rows of a CSV table, which no file
// holds until Save As names one.
struct Untitled {
    // The folder of the table it was read from, where Save As starts;
    // empty: none.
    QString tableFolder;
};

// An inventory file.
struct FileLocation {
    QString currentPath;
    InventoryFormat format = InventoryFormat::Dat;  // the one its name tells
    // The file as it was last read or written here, so Save notices another
    // program's change; none: nothing to compare with.
    std::optional<FileIdentity> identity;
};

using InventoryLocation = std::variant<Untitled, FileLocation>;
