#pragma once

#include "exchange/InventoryFormats.h"

#include <QString>

#include <vector>

// The kinds of file the window opens are those of exchange/: it saves
// those that hold a whole inventory back in their own format, and imports
// the rows of a CSV table into a new inventory.

// The format the window reads the file at `path` in: the one its name
// tells; any other name is read as an inventory data file, as it always was.
InventoryFormat FormatOfFile(const QString& path);

// The filters of the file dialogs (see ui/platform/FileDialog.h), the
// types in the order of the formats above, inventory data files first and
// the default: Open's lists every type, Save As's the savable ones.
QString OpenFilter();
QString SaveFilter();

// The savable formats, in the order of SaveFilter().
std::vector<InventoryFormat> SavableFormats();

// The path Save As writes for the name the user gave with the file type of
// `chosen` selected, so that FormatOfFile tells the format to write: a name
// that tells a savable format keeps it; any other gets the chosen type's
// usual ending, unless that is the inventory data file, whose files keep
// the name given, as they always did.
QString SavePathOf(const QString& path, InventoryFormat chosen);
