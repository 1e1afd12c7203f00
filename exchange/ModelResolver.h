#pragma once

#include "data/Database.h"

// The model a row names, leaving the inventory exactly as Database::AddModel
// does: the model it adds, or the one its duplicate test found; nullptr
// where it gives MissingField (a brand it creates on the way stays, as it
// does there).
CarModel* ResolveModel(Database& db, std::u16string_view brandText, std::u16string_view doorCountText,
                       std::u16string_view nameText);
