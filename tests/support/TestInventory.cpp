/*
 * Finds records by exact name and adds the missing ones through AddModel and AddCar, so that test
 * data passes the same checks as any edit.
 */
#include "tests/support/TestInventory.h"

#include <QString>

#include <algorithm>

namespace {
template <typename Record>
Record* Named(const std::vector<Record*>& records, const std::u16string& name)
{
    const auto found = std::find_if(records.begin(), records.end(), [&](Record* r) { return r->name == name; });
    return found == records.end() ? nullptr : *found;
}

// The overload for lists that own their records; the list still owns what the returned pointer
// names.
template <typename Record>
Record* Named(const std::vector<Owned<Record>>& records, const std::u16string& name)
{
    const auto found = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r->name == name; });
    return found == records.end() ? nullptr : found->get();
}
}  // namespace

Car* AddTestCar(Database& db, const std::u16string& brand, const std::u16string& model, int32_t year,
                const std::u16string& plate)
{
    Brand* existingBrand = Named(db.brands, brand);
    if (!existingBrand || !Named(existingBrand->models, model)) db.AddModel(brand, u"4", model);
    // Looked up afresh, since AddModel may only now have made the brand. After a refused model
    // theModel is null and no car is tried.
    Brand* theBrand = Named(db.brands, brand);
    CarModel* theModel = theBrand ? Named(theBrand->models, model) : nullptr;
    const auto yearText = QString::number(year).toStdU16String();
    if (!theModel || db.AddCar(theBrand, theModel, yearText, plate) != AddResult::Added) return nullptr;
    // Relies on AddCar putting the new car last.
    return db.cars.back().get();
}

void AddTestCars(Database& db, int count, const std::u16string& brand)
{
    // For i = 8 this gives "Model B", the year 1968 and the plate "8-352", since 8 * 7919 = 63352.
    // The leading i alone keeps the plates distinct.
    for (int i = 0; i < count; ++i)
        AddTestCar(db, brand, u"Model " + std::u16string(1, char16_t(u'A' + i % 7)), 1960 + i % 60,
                   QString("%1-%2").arg(i).arg(i * 7919 % 1000).toStdU16String());
}
