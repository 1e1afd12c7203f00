#include "Database.h"

Database theDatabase;

Database::~Database() { Clear(); }

void Database::Clear()
{
    // Cars first, then models, then brands: nothing is ever left referring
    // to a record that is already gone.
    plates_.Clear();
    for (auto& car : cars) car.reset();
    for (auto& model : models) model.reset();
    for (auto& brand : brands) brand.reset();
    cars.clear();
    models.clear();
    brands.clear();
    carPool_.Reuse();
    modelPool_.Reuse();
    brandPool_.Reuse();
    nextCarId = 0;
    nextModelId = 0;
    nextBrandId = 0;
}

Car* Database::FirstCarWithPlate(const Text& plate)
{
    if (!plates_.built()) plates_.Build(cars);
    return plates_.First(plate);
}
