#include "tests/exchange/PostgresTesting.h"
#include "tests/support/Bytes.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

// Many desks at once: pushes of different inventories never wait for each
// other, nor for readers, and thousands of inventories fit a server's
// stock lock table.
namespace {

// Runs `count` pushes at once, the i-th of `name(i)`; their results.
template <typename Name>
std::vector<std::pair<int64_t, QString>> PushedTogether(int count, Name name, std::optional<int64_t> ifRevision)
{
    const std::vector<uint8_t> bytes = Generated(2'000, 1);
    std::vector<std::unique_ptr<PushInBackground>> pushes;
    for (int i = 0; i < count; ++i) pushes.push_back(std::make_unique<PushInBackground>(name(i), bytes, ifRevision));
    std::vector<std::pair<int64_t, QString>> results;
    for (auto& push : pushes) results.push_back(push->Result());
    return results;
}

QString Branch(int i) { return QStringLiteral("branch %1").arg(i); }

TEST_F(Postgres, TwentyPushesOfDifferentInventoriesAtOnceAllSucceed)
{
    for (int i = 0; i < 20; ++i) Pushed(Branch(i), Generated(10, 0));
    for (const auto& [revision, failure] : PushedTogether(20, Branch, std::nullopt)) {
        EXPECT_EQ(failure.toStdString(), "");
        EXPECT_EQ(revision, 2);
    }
}

TEST_F(Postgres, TenFirstPushesIntoAnEmptyDatabaseAllSucceed)
{
    for (const auto& [revision, failure] : PushedTogether(10, Branch, 0)) {
        EXPECT_EQ(failure.toStdString(), "");
        EXPECT_EQ(revision, 1);
    }
    PostgresConnection connection(ConnInfo());
    EXPECT_EQ(ListInventories(connection).size(), 10u);
}

// Of pushes of one name at once, each waits its turn and none is lost.
TEST_F(Postgres, PushesOfOneInventoryQueue)
{
    const auto results = PushedTogether(
        5, [](int) { return QStringLiteral("shared"); }, std::nullopt);
    std::vector<int64_t> revisions;
    for (const auto& [revision, failure] : results) {
        EXPECT_EQ(failure.toStdString(), "");
        revisions.push_back(revision);
    }
    std::sort(revisions.begin(), revisions.end());
    EXPECT_EQ(revisions, (std::vector<int64_t>{1, 2, 3, 4, 5}));
}

// A report that keeps car_list open: pushes, their removal of old rows and
// pulls of the same and other inventories go on meanwhile, none waiting
// for it.
TEST_F(Postgres, AReportHeldOpenStallsNoPushAndNoPull)
{
    const std::vector<uint8_t> north = Generated(500, 0), south = Generated(0, 2);
    Pushed("north", north);
    Pushed("south", south);
    PostgresConnection report(ConnInfo());
    PostgresTransaction reading(report, "BEGIN ISOLATION LEVEL REPEATABLE READ");
    EXPECT_EQ(report.Execute("SELECT count(*) FROM ostrivan.car_list")[0][0], "502");

    Database db;
    Load(db, Generated(0, 3));
    PostgresConnection desk(ConnInfo());
    const std::chrono::milliseconds moment(2'000);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PushInventory(desk, "east", db, std::nullopt, moment).revision, i + 1);
    EXPECT_EQ(PushInventory(desk, "north", db, std::nullopt, moment).revision, 2);
    EXPECT_EQ(StoredPull("south"), south);
    EXPECT_EQ(StoredPull("north", 1), north);
    // The report still sees what it began with.
    EXPECT_EQ(report.Execute("SELECT count(*) FROM ostrivan.car_list")[0][0], "502");
    reading.Commit();
}

// 10,000 inventories on the server's stock settings (64 locks per
// transaction): a fixed set of tables takes the same few locks whatever
// their number.
TEST_F(Postgres, TenThousandInventoriesFitTheStockLockTable)
{
    ASSERT_EQ(TestServer().Query("SHOW max_locks_per_transaction"), "64");
    const std::vector<uint8_t> first = Generated(20, 0);
    Pushed("first", first);
    // Made as pushes would make them, in one statement.
    TestServer().Query(R"(
        WITH made AS (INSERT INTO ostrivan.inventories (name, revision, generation)
                      SELECT 'shop ' || n, 1, nextval('ostrivan.generations') FROM generate_series(1, 10000) n
                      RETURNING key, generation),
        revisions AS (INSERT INTO ostrivan.revisions SELECT key, 1, generation, now(), 'bulk', 1, 1, 2, 1, 1, 2
                      FROM made),
        brands AS (INSERT INTO ostrivan.brands SELECT generation << 32, 0, 'Bulkbrand' FROM made),
        models AS (INSERT INTO ostrivan.models SELECT generation << 32, generation << 32, 0, 0, 4, 'Niva' FROM made)
        INSERT INTO ostrivan.cars SELECT generation << 32 | p, generation << 32, p, 0, 2000 + p, key || '-' || p
        FROM made, generate_series(0, 1) p)");
    PostgresConnection connection(ConnInfo());
    EXPECT_EQ(ListInventories(connection).size(), 10'001u);
    Database db;
    Load(db, Generated(0, 2));
    EXPECT_EQ(PushInventory(connection, "shop 5000", db).revision, 2);
    EXPECT_EQ(StoredPull("shop 5000"), Store(db));
    EXPECT_EQ(StoredPull("first"), first);
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.car_list WHERE brand = 'Bulkbrand'"), "19998");
}

}  // namespace
