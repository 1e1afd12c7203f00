// The program and the tool both tell a file's format by these endings; a
// name must tell one format at most, by how it ends, whatever its case.

#include "exchange/InventoryFormats.h"

#include <QString>

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// The one format the name tells; fails the test when it tells two.
std::optional<InventoryFormat> FormatTold(const QString& name)
{
    std::optional<InventoryFormat> told;
    for (const InventoryFormatInfo& info : kInventoryFormats) {
        if (!NameTells(info, name)) continue;
        EXPECT_FALSE(told) << name.toStdString() << " tells two formats";
        told = info.format;
    }
    return told;
}

TEST(InventoryFormats, ANameTellsTheFormatOfItsEnding)
{
    struct Case {
        const char* name;
        std::optional<InventoryFormat> format;
    };
    // clang-format off
    const Case cases[] = {
        {"cars.dat",          InventoryFormat::Dat},
        {"cars.JSON",         InventoryFormat::Json},
        {"cars.sqlite",       InventoryFormat::Sqlite},
        {"cars.Sqlite3",      InventoryFormat::Sqlite},
        {"cars.db",           InventoryFormat::Sqlite},
        {"cars.csv",          InventoryFormat::Csv},
        {"cars.db.csv",       InventoryFormat::Csv},
        {"cars.csv.dat",      InventoryFormat::Dat},
        {"carsdb",            std::nullopt},
        {"cars.sqlite3.bak",  std::nullopt},
        {"",                  std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatTold(QString::fromLatin1(c.name)), c.format);
    }
}

TEST(InventoryFormats, EveryEndingTellsItsOwnFormatOnly)
{
    for (const InventoryFormatInfo& info : kInventoryFormats) {
        EXPECT_EQ(&InfoOf(info.format), &info);
        for (std::string_view extension : info.extensions) {
            if (extension.empty()) continue;
            const QString name = QStringLiteral("cars") + FromLatin1(extension);
            EXPECT_EQ(FormatTold(name), info.format);
        }
    }
}

}  // namespace
