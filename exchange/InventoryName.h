#pragma once

#include <QString>

// The longest name an inventory may have on a server, in characters: far
// within what the server's indexes take of a key, at any number of bytes
// a character.
inline constexpr qsizetype kInventoryNameLimit = 255;

// Why `name` cannot name an inventory on a server, or an empty text when
// it can. A name is UTF-8 (the system's bytes of a command line may not
// be), not empty, without control characters, so that a listing shows it
// on one line, and at most kInventoryNameLimit characters long.
QString InventoryNameFault(const QString& name);
