#include "ModelResolver.h"

#include <functional>

#include "TextRules.h"

size_t ModelResolver::KeyHash::operator()(const Key& key) const
{
    const size_t brand = std::hash<Text>{}(key.first);
    return brand ^ (std::hash<Text>{}(key.second) + 0x9e3779b97f4a7c15ULL + (brand << 6) + (brand >> 2));
}

CarModel* ModelResolver::Resolve(const Text& brandText, const Text& doorCountText, const Text& nameText)
{
    Key key{Trim(brandText), Trim(nameText)};
    // A known pair is what AddModel would report as a duplicate, but only
    // once the door count has passed its test, which comes first.
    if (const auto known = models_.find(key); known != models_.end() && !Trim(doorCountText).empty())
        return known->second;

    switch (db_.AddModel(brandText, doorCountText, nameText)) {
        case AddResult::Added:
            return models_.insert_or_assign(std::move(key), db_.models.back().get()).first->second;
        case AddResult::Duplicate:  // the inventory had it before this import
            return models_.insert_or_assign(key, FindModel(key)).first->second;
        case AddResult::MissingField:
            break;
    }
    return nullptr;
}

// The model AddModel's duplicate test found: under the first brand of that
// name, the first model of that name.
CarModel* ModelResolver::FindModel(const Key& key) const
{
    for (const auto& brand : db_.brands) {
        if (brand->name != key.first) continue;
        for (CarModel* model : brand->models)
            if (model->name == key.second) return model;
        break;
    }
    return nullptr;
}
