#pragma once

#include "data/Database.h"

#include <string_view>

// Databases whose text type cannot hold every text a .dat file can: their
// exports refuse such a text, naming its record, before writing anything.

// What in a text cannot be held, in words ("a lone surrogate"), or null.
using UnholdablePart = const char* (*)(std::u16string_view text);

// A lone UTF-16 surrogate, which UTF-8 cannot carry.
const char* LoneSurrogateIn(std::u16string_view text);

// Throws FormatError for the first brand name, model name or plate in
// which `unholdable` finds something: "car id 5 (number 3 in the list): its
// plate holds a lone surrogate, which `database` text cannot hold exactly;
// the json format keeps it".
void RefuseUnholdableTexts(const Database& db, const char* database, UnholdablePart unholdable);
