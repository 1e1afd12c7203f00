#include "exchange/ModelResolver.h"

#include "data/TextRules.h"

CarModel* ResolveModel(Database& db, std::u16string_view brandText, std::u16string_view doorCountText,
                       std::u16string_view nameText)
{
    // Most rows name a model that is there already: AddModel would find it
    // and say Duplicate, having changed nothing, and the model would be
    // looked up a second time. Its refusals come first (an empty brand, door
    // count or name), so they are tested first and the answer stays the same.
    const std::u16string_view brand = Trimmed(brandText);
    const std::u16string_view name = Trimmed(nameText);
    if (!brand.empty() && !name.empty() && !Trimmed(doorCountText).empty()) {
        if (CarModel* existing = db.FindModel(brand, name)) return existing;
    }
    switch (db.AddModel(brandText, doorCountText, nameText)) {
        case AddResult::Added:
            return db.models.back().get();
        case AddResult::Duplicate:
            return db.FindModel(brand, name);
        case AddResult::MissingField:
            break;
    }
    return nullptr;
}
