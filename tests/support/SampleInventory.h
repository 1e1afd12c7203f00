#pragma once

#include "data/Database.h"

#include <gtest/gtest.h>

// A small inventory built through the edit operations, with texts that
// need quoting and escaping: a comma, quotes, a line break, text beyond
// ASCII, a character outside the BMP, and a brand without models.
inline void FillSampleInventory(Database& db)
{
    ASSERT_EQ(db.AddModel(u" \u0160koda ", u"5", u"Octavia, Combi"), AddResult::Added);
    ASSERT_EQ(db.AddModel(u"Ford", u"3", u"Say \"hi\""), AddResult::Added);
    ASSERT_EQ(db.AddModel(u"Lada", u"", u"Niva"), AddResult::MissingField);  // leaves the brand alone
    Brand* skoda = db.brands[0].get();
    Brand* ford = db.brands[1].get();
    ASSERT_EQ(db.AddCar(skoda, db.models[0].get(), u"2010", u"AB 123"), AddResult::Added);
    ASSERT_EQ(db.AddCar(ford, db.models[1].get(), u"1999", u"X\nY"), AddResult::Added);
    ASSERT_EQ(db.AddCar(skoda, db.models[0].get(), u"-5", u"\U0001F697 1"), AddResult::Added);
}
