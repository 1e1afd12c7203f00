#include "Database.h"

Database theDatabase;

void Database::Clear()
{
    // Cars first, then models, then brands: nothing is ever left referring
    // to a record that is already gone.
    for (auto& car : cars) car.reset();
    for (auto& model : models) model.reset();
    for (auto& brand : brands) brand.reset();
    cars.clear();
    models.clear();
    brands.clear();
    nextCarId = 0;
    nextModelId = 0;
    nextBrandId = 0;
}
