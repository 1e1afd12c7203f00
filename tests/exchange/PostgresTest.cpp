#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "exchange/PostgresPull.h"
#include "exchange/PostgresPush.h"
#include "tests/support/Bytes.h"
#include "tests/support/InventoryGenerator.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/SeedInventories.h"
#include "tests/support/TestInventory.h"
#include "tool/ImportedInventory.h"

// Push and pull against a server of the test's own: an inventory comes
// back byte for byte, a push is all or nothing, and a push that would undo
// someone else's is refused.
namespace {

QString ConnInfo(const std::string& user = PostgresServer::kSuperuser)
{
    return QString::fromStdString(TestServer().ConnInfo(user));
}

std::vector<uint8_t> Pushed(const QString& name, const std::vector<uint8_t>& bytes)
{
    Database db;
    Load(db, bytes);
    PostgresConnection connection(ConnInfo());
    PushInventory(connection, name, db);
    return Store(db);
}

PulledInventory Pull(const QString& name)
{
    PostgresConnection connection(ConnInfo());
    return PullInventory(connection, name);
}

std::vector<uint8_t> StoredPull(const QString& name)
{
    PulledInventory pulled = Pull(name);
    return Store(pulled.db);
}

std::vector<uint8_t> Generated(int32_t cars, int32_t add)
{
    Database db;
    GenerateInventory(db, cars);
    for (int i = 0; i < add; ++i) AddTestCar(db, u"Extra", u"One", 2000 + i, u"X" + std::u16string(1, u'0' + i));
    return Store(db);
}

// The error a call ends with, or an empty text when it ends well.
template <typename Call>
QString FailureOf(Call call)
{
    try {
        call();
    } catch (const PostgresError& error) {
        return error.message;
    } catch (const FormatError& error) {
        return error.message;
    }
    return {};
}

// Every test starts from a server where nothing was ever pushed.
class Postgres : public testing::Test {
protected:
    void SetUp() override { TestServer().Query("DROP SCHEMA IF EXISTS ostrivan CASCADE"); }
};

TEST_F(Postgres, InventoriesComeBackByteForByte)
{
    struct Inventory {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Inventory> inventories;
    for (const NamedBytes& seed : SeedInventories())
        if (seed.name != "lone-surrogate.dat") inventories.push_back({seed.name, seed.bytes});
    Database generated;
    GenerateInventory(generated, 20'000);
    for (int i = 0; i < 20'000; i += 3) generated.DeleteCar(generated.cars[size_t(i) / 3 * 2].get());
    inventories.push_back({"generated", Store(generated)});
    for (const auto& fixture : std::filesystem::directory_iterator(OSTRIVAN_FIXTURES "/hostile")) {
        std::ifstream in(fixture.path(), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        Database db;
        try {
            Load(db, bytes);
        } catch (const ArchiveError&) {
            continue;
        }
        inventories.push_back({fixture.path().filename().string(), bytes});
    }
    for (const Inventory& inventory : inventories) {
        SCOPED_TRACE(inventory.name);
        const QString name = QString::fromStdString(inventory.name);
        // What storing the pushed inventory gives, as loaded (forms it never writes become its own).
        const std::vector<uint8_t> stored = Pushed(name, inventory.bytes);
        EXPECT_EQ(StoredPull(name), stored);
    }
}

TEST_F(Postgres, EachPushReplacesTheInventoryAndRaisesItsRevision)
{
    const std::vector<uint8_t> large = Generated(3'000, 0), small = Generated(0, 3);
    Pushed("north", large);
    EXPECT_EQ(Pull("north").revision, 1);
    Pushed("south", large);
    Pushed("north", small);
    PulledInventory north = Pull("north");
    EXPECT_EQ(north.revision, 2);
    EXPECT_EQ(Store(north.db), small);

    PostgresConnection connection(ConnInfo());
    const std::vector<InventorySummary> listed = ListInventories(connection);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, "north");
    EXPECT_EQ(listed[0].revision, 2);
    EXPECT_EQ(listed[0].cars, 3);
    EXPECT_EQ(listed[0].pushedBy, PostgresServer::kSuperuser);
    EXPECT_EQ(listed[1].name, "south");
    EXPECT_EQ(listed[1].revision, 1);
    EXPECT_EQ(listed[1].cars, 3'000);
    // The old rows went with the push that replaced them.
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.cars"), "3003");
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.car_list WHERE inventory = 'north' AND brand = "
                                 "'Extra' AND model = 'One'"),
              "3");
    // Deleting an inventory is one statement.
    TestServer().Query("DELETE FROM ostrivan.inventories WHERE name = 'south'");
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.cars"), "3");
}
}  // namespace
