#include "tests/support/Bytes.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// What AddModel's look-ups must answer, by the plain scans in list order.
Brand* FirstBrandNamed(const Database& db, const Text& trimmed)
{
    for (const auto& brand : db.brands)
        if (brand->name == trimmed) return brand.get();
    return nullptr;
}

CarModel* FirstModelNamed(const Database& db, const Text& brandName, const Text& modelName)
{
    const Brand* brand = FirstBrandNamed(db, brandName);
    if (brand == nullptr) return nullptr;
    for (CarModel* model : brand->models)
        if (model->name == modelName) return model;
    return nullptr;
}

// A file whose brands and models take their names from a handful of texts,
// so that brands share names and a brand holds a model name more than once.
std::vector<uint8_t> FileWithRepeatedNames(std::mt19937& rng, const std::vector<Text>& names)
{
    const int brands = 1 + static_cast<int>(rng() % 5);
    const int models = static_cast<int>(rng() % 20);
    Bytes b;
    b.Int(brands).Int(models).Int(0);
    b.Int(brands);
    for (int i = 0; i < brands; ++i) b.Int(i).Str(names[rng() % names.size()]);
    b.Int(models);
    for (int i = 0; i < models; ++i)
        b.Int(i).Int(static_cast<int32_t>(rng() % brands)).Str(names[rng() % names.size()]).Int(4);
    b.Int(0);
    return b.data;
}

// Long random lives of an inventory: every AddModel gives the result the
// scans would, creates the brand they would and files the model under the
// brand they would find, and FindModel answers as they do, whatever came
// before (names repeated by a file, stores and loads, clears).
TEST(NameIndex, AnswersExactlyAsTheScansThroughEveryEditLoadAndClear)
{
    const std::vector<Text> names = {u"A", u"B", u"AB", u"BA", u"a", u"Long name held on the heap", u"\U0001F697"};
    const Text spaces[] = {u"", u" ", u"\t", u"\u3000"};
    for (uint32_t seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        Database db;
        Load(db, FileWithRepeatedNames(rng, names));
        for (int step = 0; step < 300; ++step) {
            const Text brandName = names[rng() % names.size()];
            const Text modelName = rng() % 8 == 0 ? Text() : names[rng() % names.size()];
            const Text doors = rng() % 8 == 0 ? Text(u" ") : Text(u"4");
            ASSERT_EQ(db.FindModel(brandName, modelName), FirstModelNamed(db, brandName, modelName)) << step;
            switch (rng() % 8) {
                default: {
                    Brand* brand = FirstBrandNamed(db, brandName);
                    const size_t brandsBefore = db.brands.size();
                    const AddResult expected = doors == u" " || modelName.empty()          ? AddResult::MissingField
                                               : FirstModelNamed(db, brandName, modelName) ? AddResult::Duplicate
                                                                                           : AddResult::Added;
                    const Text typedBrand = spaces[rng() % 4] + brandName + spaces[rng() % 4];
                    const Text typedModel = spaces[rng() % 4] + modelName + spaces[rng() % 4];
                    ASSERT_EQ(db.AddModel(typedBrand, doors, typedModel), expected) << step;
                    ASSERT_EQ(db.brands.size(), brandsBefore + (brand == nullptr ? 1 : 0)) << step;
                    if (brand == nullptr) brand = db.brands.back().get();
                    if (expected == AddResult::Added) {
                        EXPECT_EQ(db.models.back()->brand, brand) << step;
                    }
                    break;
                }
                case 6: {
                    Database reloaded;
                    Load(reloaded, Store(db));
                    db = std::move(reloaded);
                    break;
                }
                case 7:
                    if (rng() % 8 == 0) db.Clear();
                    break;
            }
        }
        if (HasFailure()) return;
    }
}

}  // namespace
