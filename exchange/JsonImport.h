#pragma once

#include "data/Database.h"

#include <QByteArray>

// Rebuilds the inventory that a JSON export holds: the counters, every
// brand, model and car in its order, texts code unit for code unit (a lone
// surrogate is read from its \uXXXX escape). Parses `json` in place, so its
// bytes are changed. Throws FormatError naming the JSON path of the first
// fault: malformed JSON, a missing, unknown or repeated key, a wrong type, a
// number beyond 32 bits, or a broken limit of a loadable file.
Database ReadJson(QByteArray& json);
