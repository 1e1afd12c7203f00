#include "exchange/ImportedInventory.h"
#include "tests/exchange/PostgresTesting.h"
#include "tests/support/Bytes.h"
#include "tests/support/InventoryGenerator.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/SeedInventories.h"
#include "tests/support/TestInventory.h"

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

// Push and pull against a server of the test's own: an inventory comes
// back byte for byte, a push is all or nothing, and a push that would undo
// someone else's is refused.
namespace {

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

TEST_F(Postgres, RepeatedIdsAndPlatesSurviveAndTheViewNamesTheLastParentListed)
{
    ImportedInventory imported;
    imported.db.nextBrandId = 2, imported.db.nextModelId = 2, imported.db.nextCarId = 9;
    imported.AddBrand(1, u"Old");
    imported.AddBrand(0, u"Lone");
    imported.AddBrand(1, u"New");
    imported.AddModel(1, 1, u"First", 4);
    imported.AddModel(1, 1, u"Second", 2);
    imported.AddCar(7, 1, u"SAME", 2001);
    imported.AddCar(7, 1, u"SAME", 1999);
    Database db = Link(std::move(imported), [](RecordKind, RecordPart, size_t) { return QString(); });
    const std::vector<uint8_t> stored = Pushed("repeats", Store(db));
    EXPECT_EQ(StoredPull("repeats"), stored);
    EXPECT_EQ(TestServer().Query("SELECT string_agg(concat_ws(' ', id, brand, model, year, plate), ', ') FROM "
                                 "ostrivan.car_list"),
              "7 New Second 2001 SAME, 7 New Second 1999 SAME");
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
    // The view shows the current rows only.
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.car_list WHERE inventory = 'north'"), "3");
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.car_list WHERE inventory = 'north' AND brand = "
                                 "'Extra' AND model = 'One'"),
              "3");
}

TEST_F(Postgres, APushWhoseRevisionMovedOnIsRefusedAndChangesNothing)
{
    const std::vector<uint8_t> first = Generated(100, 0), second = Generated(0, 2);
    Database db;
    Load(db, second);
    PostgresConnection connection(ConnInfo());
    // Not there yet: revision 0.
    EXPECT_EQ(FailureOf([&] { PushInventory(connection, "east", db, 3); }),
              ConnInfo() +
                  ": \u201C"
                  "east\u201D is not on the server, not at revision 3: someone removed it since "
                  "you pulled");
    EXPECT_EQ(PushInventory(connection, "east", db, 0).revision, 1);
    Pushed("east", first);
    for (int i = 0; i < 6; ++i) PushInventory(connection, "east", db);
    EXPECT_EQ(FailureOf([&] { PushInventory(connection, "east", db, 7); }),
              ConnInfo() +
                  ": \u201C"
                  "east\u201D is at revision 8 on the server, not 7: someone pushed since you "
                  "pulled");
    EXPECT_EQ(PushInventory(connection, "east", db, 8).revision, 9);  // the connection is still usable
    EXPECT_EQ(Pull("east").revision, 9);
}

TEST_F(Postgres, ATextPostgresCannotHoldIsRefusedNamingTheRecordBeforeAnythingIsSent)
{
    for (const NamedBytes& seed : SeedInventories()) {
        if (seed.name != "lone-surrogate.dat") continue;
        Database db;
        Load(db, seed.bytes);
        PostgresConnection connection(ConnInfo());
        const QString failure = FailureOf([&] { PushInventory(connection, "lone", db); });
        EXPECT_TRUE(
            failure.contains(QStringLiteral("holds a lone surrogate, which PostgreSQL text cannot hold exactly")))
            << failure.toStdString();
        EXPECT_EQ(TestServer().Query("SELECT to_regclass('ostrivan.inventories')"), "");
    }
    Database db;
    ASSERT_NE(AddTestCar(db, u"B", u"M", 2000, std::u16string(u"A\0B", 3)), nullptr);
    AddTestCar(db, u"B", u"M", 2000, u"AB");
    PostgresConnection connection(ConnInfo());
    EXPECT_EQ(FailureOf([&] { PushInventory(connection, "nul", db); }),
              "car id 0 (number 1 in the list): its plate holds a NUL character, which PostgreSQL text cannot hold "
              "exactly; "
              "the json format keeps it");
}

TEST_F(Postgres, APulledRowThatBreaksALimitIsRefusedNamingItsPlace)
{
    struct Case {
        const char* change;
        const char* fault;
    };
    // clang-format off
    const Case cases[] = {
        {"UPDATE ostrivan.cars SET model_id = 20000 WHERE (slot & 4294967295) = 2",
         "table cars, inventory \u201Cwest\u201D, position 2, column model_id: no model has the id 20000"},
        {"UPDATE ostrivan.models SET id = 5000000 WHERE (slot & 4294967295) = 7",
         "table models, inventory \u201Cwest\u201D, position 7, column id: the model id 5000000 is out of range "
         "(the model counter is 20000)"},
        {"UPDATE ostrivan.revisions SET next_brand_id = -1",
         "table revisions, inventory \u201Cwest\u201D, column next_brand_id: the brand counter is negative (-1)"},
        {"DROP VIEW ostrivan.car_list; ALTER TABLE ostrivan.cars ALTER year TYPE bigint",
         "table cars, inventory \u201Cwest\u201D, position 0, column year: must be a 32-bit whole number"},
        // Rows gone or added behind the push's back make another inventory.
        {"DELETE FROM ostrivan.cars WHERE (slot & 4294967295) = 4",
         "table cars, inventory \u201Cwest\u201D: 9 rows of revision 1, not the 10 it was pushed with"},
        {"INSERT INTO ostrivan.models SELECT slot + 30000, brand_slot, id, brand_id, door_count, name "
         "FROM ostrivan.models WHERE (slot & 4294967295) = 0",
         "table models, inventory \u201Cwest\u201D: 20001 rows of revision 1, not the 20000 it was pushed with"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TestServer().Query("DROP SCHEMA IF EXISTS ostrivan CASCADE");
        Pushed("west", Generated(10, 0));
        TestServer().Query(c.change);
        EXPECT_EQ(FailureOf([] { Pull("west"); }), c.fault);
    }
    // A key the rows carry cannot change under them.
    EXPECT_THROW(TestServer().Query("UPDATE ostrivan.inventories SET key = key + 1000"), std::runtime_error);
}

TEST_F(Postgres, ASchemaOfAnotherVersionIsRefusedWithAdviceThatKeepsItsData)
{
    const std::pair<const char*, const char*> cases[] = {
        {"UPDATE ostrivan.schema_version SET version = 4",
         "is of version 4, newer than this ostrivan-dat knows (3): use a newer release"},
        {"UPDATE ostrivan.schema_version SET version = 1",
         "is of version 1, older than this ostrivan-dat knows (3): it is from before this release; move it aside "
         "(ALTER SCHEMA ostrivan RENAME TO ostrivan_old) and push again"},
        {"DELETE FROM ostrivan.schema_version",
         "names no version (ostrivan.schema_version is empty): if it is of this release, put its row back (INSERT "
         "INTO ostrivan.schema_version VALUES (3)), else move it aside (ALTER SCHEMA ostrivan RENAME TO "
         "ostrivan_old) and push again"},
    };
    for (const auto& [change, fault] : cases) {
        SCOPED_TRACE(change);
        TestServer().Query("DROP SCHEMA IF EXISTS ostrivan CASCADE");
        Pushed("north", Generated(0, 1));
        TestServer().Query(change);
        const QString refusal = ConnInfo() + ": the schema ostrivan there " + QString::fromUtf8(fault);
        EXPECT_EQ(FailureOf([] { Pull("north"); }), refusal);
        EXPECT_EQ(FailureOf([] { Pushed("north", Generated(0, 2)); }), refusal);
        PostgresConnection connection(ConnInfo());
        EXPECT_EQ(FailureOf([&] { ListInventories(connection); }), refusal);
        EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.cars"), "1");
    }
}

TEST_F(Postgres, ConnectionFailuresGiveLibpqsReasonAndNeverThePassword)
{
    struct Case {
        QString conninfo;
        QString shown;
        const char* reason;
    };
    const QString socket = QString::fromStdString(TestServer().SocketFolder());
    const Case cases[] = {
        {ConnInfo(PostgresServer::kPasswordUser) + " password='wrong one'",
         ConnInfo(PostgresServer::kPasswordUser) + " password=***", "password authentication failed for user"},
        {QStringLiteral("postgresql://desk:wrong@/ostrivan_test?host=") + socket,
         QStringLiteral("postgresql://desk:***@/ostrivan_test?host=") + socket, "password authentication failed"},
        {QStringLiteral("host=/nonexistent/folder dbname=x"), QStringLiteral("host=/nonexistent/folder dbname=x"),
         "No such file or directory"},
        {QStringLiteral("postgresql://u:pa%zzword@/x"), QStringLiteral("postgresql://u:***@/x"),
         "invalid percent-encoded token: \"***\""},
        {QStringLiteral("dbname=x port=notaport host=") + socket,
         QStringLiteral("dbname=x port=notaport host=") + socket, "invalid integer value \"notaport\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conninfo.toStdString());
        const QString failure = FailureOf([&] { PostgresConnection connection(c.conninfo); });
        EXPECT_TRUE(failure.startsWith(c.shown + QStringLiteral(": cannot connect: "))) << failure.toStdString();
        EXPECT_TRUE(failure.contains(QLatin1String(c.reason))) << failure.toStdString();
        EXPECT_FALSE(failure.contains(QLatin1String("wrong")) || failure.contains(QLatin1String("zzword")))
            << failure.toStdString();
        EXPECT_FALSE(failure.contains(QLatin1Char('\n'))) << failure.toStdString();
    }
    // The right password lets the role in, from the connection string.
    PostgresConnection connection(ConnInfo(PostgresServer::kPasswordUser) + " password='" + PostgresServer::kPassword +
                                  "'");
    EXPECT_EQ(ListInventories(connection).size(), 0u);
}

// The password is asked for only where the server wants one and none was
// given; what the asking gives is tried once.
TEST_F(Postgres, APasswordIsAskedForOnlyWhenNoneWasGiven)
{
    qputenv("PGPASSFILE", "/nonexistent");
    struct Case {
        QString conninfo;
        std::optional<QByteArray> answer;
        bool connects;
        QStringList asked;  // the users asked for
    };
    const QString desk = ConnInfo(PostgresServer::kPasswordUser);
    const Case cases[] = {
        {desk, QByteArray(PostgresServer::kPassword), true, {PostgresServer::kPasswordUser}},
        {desk, QByteArray("wrong"), false, {PostgresServer::kPasswordUser}},
        {desk, std::nullopt, false, {PostgresServer::kPasswordUser}},
        {desk + " password=wrong", QByteArray(PostgresServer::kPassword), false, {}},
        {ConnInfo(), QByteArray("unused"), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conninfo.toStdString());
        QStringList asked;
        ConnectionOptions options;
        options.askPassword = [&](const QString& user) {
            asked << user;
            return c.answer;
        };
        const QString failure = FailureOf([&] { PostgresConnection connection(c.conninfo, options); });
        EXPECT_EQ(failure.isEmpty(), c.connects) << failure.toStdString();
        if (!c.connects) {
            EXPECT_TRUE(failure.contains(QLatin1String("password"))) << failure.toStdString();
        }
        EXPECT_EQ(asked, c.asked);
    }
}

// The server's list of sessions shows what each does, within the 63 bytes
// it keeps, unless the user named the session.
TEST_F(Postgres, TheSessionIsNamedForItsWork)
{
    ConnectionOptions options;
    options.applicationName = QStringLiteral("ostrivan-dat push north");
    PostgresConnection named(ConnInfo(), options);
    EXPECT_EQ(named.Execute("SELECT current_setting('application_name')")[0][0], "ostrivan-dat push north");
    PostgresConnection own(ConnInfo() + " application_name=report", options);
    EXPECT_EQ(own.Execute("SELECT current_setting('application_name')")[0][0], "report");
}

TEST(ClippedApplicationName, CutsAtACharactersStartWithinSixtyThreeBytes)
{
    const QString push = QStringLiteral("ostrivan-dat push ");  // 18 bytes
    const struct {
        QString name;
        QByteArray clipped;
    } cases[] = {
        {push + "north", "ostrivan-dat push north"},
        {push + QString(45, u'n'), (push + QString(45, u'n')).toUtf8()},
        {push + QString(46, u'n'), (push + QString(45, u'n')).toUtf8()},
        // Two bytes each: the 23rd would end at byte 64.
        {push + QString(30, u'\u00E9'), (push + QString(22, u'\u00E9')).toUtf8()},
        // Four bytes each, the last one whole at byte 62.
        {push + QString::fromUcs4(std::u32string(20, U'\U0001F697').data(), 20),
         (push + QString::fromUcs4(std::u32string(11, U'\U0001F697').data(), 11)).toUtf8()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(ClippedApplicationName(c.name), c.clipped);
    }
}

// A push and a pull tell the rows they have moved as they go, up to all
// of them, never going back.
TEST_F(Postgres, CopiesTellTheRowsMovedUpToTheLast)
{
    Database db;
    GenerateInventory(db, 150'000);
    const uint64_t rows = db.brands.size() + db.models.size() + db.cars.size();
    for (const bool pushing : {true, false}) {
        SCOPED_TRACE(pushing ? "push" : "pull");
        std::vector<uint64_t> told;
        ConnectionOptions options;
        options.rowsMoved = [&](uint64_t moved) { told.push_back(moved); };
        PostgresConnection connection(ConnInfo(), options);
        if (pushing)
            PushInventory(connection, "north", db);
        else
            PullInventory(connection, "north");
        ASSERT_GT(told.size(), 3u);  // along the way, not only at the end
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        EXPECT_EQ(told.back(), rows);
    }
}

TEST(MaskedConnection, HidesEveryFormOfPassword)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"host=h password=secret user=u", "host=h password=*** user=u"},
        {"password = 'it\\'s x' dbname=d", "password = *** dbname=d"},
        {"dbname=d password=", "dbname=d password=***"},
        {"postgresql://u:secret@host:5/db?sslmode=require", "postgresql://u:***@host:5/db?sslmode=require"},
        {"postgres://u@h/db?password=secret&x=1", "postgres://u@h/db?password=***&x=1"},
        {"postgresql://u:p@ss@h/db", "postgresql://u:***@h/db"},
        {"host=h password 'unterminated", "host=h password …"},
        {"host=h password='unterminated", "host=h password=…"},
        {"mydb", "mydb"},  // a database's name
    };
    // clang-format on
    for (const auto& [conninfo, shown] : cases) EXPECT_EQ(MaskedConnection(conninfo), QString::fromUtf8(shown));
}

TEST_F(Postgres, OfTwoPushesFromTheSameRevisionOneWinsAndTheOtherIsRefused)
{
    const std::vector<uint8_t> base = Generated(10, 0), mine = Generated(20, 0), theirs = Generated(0, 4);
    Pushed("shared", base);
    PushGate gate;
    PushInBackground first("shared", mine, 1);
    gate.AwaitWaiting(1);
    PushInBackground second("shared", theirs, 1);
    gate.AwaitWaiting(2);  // the second waits for the first's row
    gate.Open();
    EXPECT_EQ(first.Result(), std::make_pair(int64_t(2), QString()));
    EXPECT_EQ(second.Result(),
              std::make_pair(int64_t(0), ConnInfo() + ": \u201Cshared\u201D is at revision 2 on the server, not 1: "
                                                      "someone pushed since you pulled"));
    EXPECT_EQ(StoredPull("shared"), mine);
}

TEST_F(Postgres, APullDuringAPushReadsTheOldInventoryAndAfterItTheNew)
{
    const std::vector<uint8_t> before = Generated(1'000, 0), after = Generated(2'000, 3);
    Pushed("busy", before);
    PushGate gate;
    PushInBackground push("busy", after, std::nullopt);
    gate.AwaitWaiting(1);  // the new rows copied, not committed
    PulledInventory during = Pull("busy");
    EXPECT_EQ(during.revision, 1);
    EXPECT_EQ(Store(during.db), before);
    gate.Open();
    EXPECT_EQ(push.Result().first, 2);
    PulledInventory then = Pull("busy");
    EXPECT_EQ(then.revision, 2);
    EXPECT_EQ(Store(then.db), after);
}

TEST_F(Postgres, AConnectionDroppedMidPushLeavesTheServerAsItWas)
{
    const std::vector<uint8_t> before = Generated(1'000, 0);
    Pushed("fragile", before);
    PushGate gate;
    PushInBackground push("fragile", Generated(5'000, 0), std::nullopt);
    gate.AwaitWaiting(1);
    TestServer().Query("SELECT pg_terminate_backend(" + gate.HeldSession() + ")");
    const auto [revision, failure] = push.Result();
    EXPECT_EQ(revision, 0);
    EXPECT_TRUE(failure.startsWith(ConnInfo() + ": ")) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QLatin1String("terminating connection due to administrator command")))
        << failure.toStdString();
    gate.Open();
    PulledInventory kept = Pull("fragile");
    EXPECT_EQ(kept.revision, 1);
    EXPECT_EQ(Store(kept.db), before);
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.cars"), "1000");
}

TEST_F(Postgres, APushGivesUpOnAnInventoryLockedTooLongNamingWhoHoldsIt)
{
    const std::vector<uint8_t> before = Generated(10, 0);
    Pushed("locked", before);
    PostgresConnection holder(ConnInfo() + " application_name='report desk'");
    PostgresTransaction holding(holder);
    holder.Execute("SELECT 1 FROM ostrivan.inventories WHERE name = 'locked' FOR UPDATE");
    Database db;
    Load(db, Generated(0, 1));
    PostgresConnection connection(ConnInfo());
    const QString failure =
        FailureOf([&] { PushInventory(connection, "locked", db, std::nullopt, std::chrono::milliseconds(200)); });
    EXPECT_TRUE(QRegularExpression(QRegularExpression::escape(ConnInfo()) +
                                   ": \u201Clocked\u201D stayed locked for 0.2 seconds by \u201Creport "
                                   "desk\u201D \\(role ostrivan, on a local socket, process \\d+\\)$")
                    .match(failure)
                    .hasMatch())
        << failure.toStdString();
    holding.Commit();
    EXPECT_EQ(StoredPull("locked"), before);
}

// The bound is on the whole wait: a lock on the tables after the row's
// ends the push as surely.
TEST_F(Postgres, APushGivesUpOnATableLockedTooLong)
{
    Pushed("first", Generated(10, 0));
    PostgresConnection holder(ConnInfo());
    PostgresTransaction holding(holder);
    holder.Execute("LOCK TABLE ostrivan.cars IN SHARE MODE");
    Database db;
    Load(db, Generated(0, 1));
    PostgresConnection connection(ConnInfo());
    const QString failure =
        FailureOf([&] { PushInventory(connection, "second", db, std::nullopt, std::chrono::milliseconds(300)); });
    EXPECT_TRUE(failure.contains(QLatin1String("lock timeout"))) << failure.toStdString();
}
}  // namespace
