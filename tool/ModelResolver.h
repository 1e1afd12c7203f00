#pragma once

#include <unordered_map>
#include <utility>

#include "Database.h"

// Gives the model a row names, leaving the inventory exactly as
// Database::AddModel would, but answers a (brand, model) pair seen before
// from a hash map instead of AddModel's scans of brands and models.
class ModelResolver {
public:
    explicit ModelResolver(Database& db) : db_(db) {}

    // The model named by the texts as typed; nullptr where AddModel gives
    // MissingField (a brand it creates on the way stays, as it does there).
    CarModel* Resolve(const Text& brandText, const Text& doorCountText, const Text& nameText);

private:
    using Key = std::pair<Text, Text>;  // trimmed brand name, trimmed model name
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };

    CarModel* FindModel(const Key& key) const;

    Database& db_;
    std::unordered_map<Key, CarModel*, KeyHash> models_;
};
