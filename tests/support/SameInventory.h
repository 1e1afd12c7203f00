/*
 * Compares two databases position by position, so the same records in another order count as
 * different. Links between records are compared through the ids at their far ends, because each
 * database has objects of its own and the pointers differ. A failed ASSERT leaves this function
 * only; the calling test runs on unless it checks for a fatal failure itself.
 */
#pragma once

#include "data/Database.h"

#include <gtest/gtest.h>

// Every counter, record and per-parent list, compared by ids and contents.
inline void ExpectSameInventory(const Database& a, const Database& b)
{
    EXPECT_EQ(a.nextBrandId, b.nextBrandId);
    EXPECT_EQ(a.nextModelId, b.nextModelId);
    EXPECT_EQ(a.nextCarId, b.nextCarId);
    // The sizes must agree first: the loops below index b by the sizes of a.
    ASSERT_EQ(a.brands.size(), b.brands.size());
    ASSERT_EQ(a.models.size(), b.models.size());
    ASSERT_EQ(a.cars.size(), b.cars.size());
    for (size_t i = 0; i < a.brands.size(); ++i) {
        const Brand &x = *a.brands[i], &y = *b.brands[i];
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.name, y.name);
        ASSERT_EQ(x.models.size(), y.models.size());
        for (size_t m = 0; m < x.models.size(); ++m) EXPECT_EQ(x.models[m]->id, y.models[m]->id);
    }
    for (size_t i = 0; i < a.models.size(); ++i) {
        const CarModel &x = *a.models[i], &y = *b.models[i];
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.doorCount, y.doorCount);
        EXPECT_EQ(x.brand->id, y.brand->id);
        ASSERT_EQ(x.cars.size(), y.cars.size());
        for (size_t c = 0; c < x.cars.size(); ++c) EXPECT_EQ(x.cars[c]->id, y.cars[c]->id);
    }
    for (size_t i = 0; i < a.cars.size(); ++i) {
        const Car &x = *a.cars[i], &y = *b.cars[i];
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.plate, y.plate);
        EXPECT_EQ(x.year, y.year);
        EXPECT_EQ(x.model->id, y.model->id);
    }
}
