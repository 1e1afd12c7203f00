#include "exchange/ModelResolver.h"

#include "data/TextRules.h"

CarModel* ResolveModel(Database& db, const Text& brandText, const Text& doorCountText, const Text& nameText)
{
    switch (db.AddModel(brandText, doorCountText, nameText)) {
        case AddResult::Added:
            return db.models.back().get();
        case AddResult::Duplicate:
            return db.FindModel(Trim(brandText), Trim(nameText));
        case AddResult::MissingField:
            break;
    }
    return nullptr;
}
