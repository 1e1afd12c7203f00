#include "exchange/ImportedInventory.h"
#include "exchange/PostgresPull.h"
#include "exchange/PostgresPush.h"
#include "tests/support/Bytes.h"
#include "tests/support/InventoryGenerator.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/SeedInventories.h"
#include "tests/support/TestInventory.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <thread>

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
        return error.message();
    } catch (const FormatError& error) {
        return error.message();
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
    // The old rows went with the push that replaced them.
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.cars"), "3003");
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.car_list WHERE inventory = 'north' AND brand = "
                                 "'Extra' AND model = 'One'"),
              "3");
    // Deleting an inventory is one statement.
    TestServer().Query("DELETE FROM ostrivan.inventories WHERE name = 'south'");
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.cars"), "3");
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
    EXPECT_EQ(PushInventory(connection, "east", db, 0), 1);
    Pushed("east", first);
    for (int i = 0; i < 6; ++i) PushInventory(connection, "east", db);
    EXPECT_EQ(FailureOf([&] { PushInventory(connection, "east", db, 7); }),
              ConnInfo() +
                  ": \u201C"
                  "east\u201D is at revision 8 on the server, not 7: someone pushed since you "
                  "pulled");
    EXPECT_EQ(PushInventory(connection, "east", db, 8), 9);  // the connection is still usable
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
        {"UPDATE ostrivan.cars SET model_id = 20000 WHERE position = 2",
         "table cars, inventory \u201Cwest\u201D, position 2, column model_id: no model has the id 20000"},
        {"UPDATE ostrivan.models SET id = 5000000 WHERE position = 7",
         "table models, inventory \u201Cwest\u201D, position 7, column id: the model id 5000000 is out of range "
         "(the model counter is 20000)"},
        {"UPDATE ostrivan.inventories SET next_brand_id = -1",
         "table inventories, inventory \u201Cwest\u201D, column next_brand_id: the brand counter is negative (-1)"},
        {"DROP VIEW ostrivan.car_list; ALTER TABLE ostrivan.cars ALTER year TYPE bigint",
         "table cars, inventory \u201Cwest\u201D, position 0, column year: must be a 32-bit whole number"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TestServer().Query("DROP SCHEMA IF EXISTS ostrivan CASCADE");
        Pushed("west", Generated(10, 0));
        TestServer().Query(c.change);
        EXPECT_EQ(FailureOf([] { Pull("west"); }), c.fault);
    }
}

TEST_F(Postgres, ASchemaOfAnotherVersionIsRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        {"3", "of version 3, newer than this ostrivan-dat knows (2): use a newer release"},
        {"1",
         "of version 1, older than this ostrivan-dat knows (2): it is from before this release; drop it (DROP "
         "SCHEMA ostrivan CASCADE) and push again"},
    };
    for (const auto& [version, fault] : cases) {
        SCOPED_TRACE(version);
        TestServer().Query("DROP SCHEMA IF EXISTS ostrivan CASCADE");
        Pushed("north", Generated(0, 1));
        TestServer().Query(std::string("UPDATE ostrivan.schema_version SET version = ") + version);
        const QString refusal = ConnInfo() + ": the schema ostrivan there is " + QString::fromUtf8(fault);
        EXPECT_EQ(FailureOf([] { Pull("north"); }), refusal);
        EXPECT_EQ(FailureOf([] { Pushed("north", Generated(0, 2)); }), refusal);
        PostgresConnection connection(ConnInfo());
        EXPECT_EQ(FailureOf([&] { ListInventories(connection); }), refusal);
        EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.cars"), "1");
    }
    // Without its row tables, a schema of another version is refused all the same.
    TestServer().Query("DROP TABLE ostrivan.cars CASCADE");
    EXPECT_TRUE(FailureOf([] { Pull("north"); }).contains(QLatin1String("of version 1, older")));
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

// Holds every push, inside its transaction, until released: a trigger on
// the push's last step, its update of the inventory, waits for a lock the
// test holds. Before the update, the new rows are copied; after it, the
// old ones are dropped too.
class PushGate {
public:
    enum Moment { kRowsCopied, kOldRowsDropped };
    explicit PushGate(Moment moment = kRowsCopied) : holder_(ConnInfo())
    {
        TestServer().Query(
            std::string("CREATE FUNCTION ostrivan.wait_at_gate() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                        "PERFORM pg_advisory_lock_shared(4242); PERFORM pg_advisory_unlock_shared(4242); RETURN "
                        "NULL; END $$; CREATE TRIGGER gate ") +
            (moment == kRowsCopied ? "BEFORE" : "AFTER") +
            " UPDATE ON ostrivan.inventories FOR EACH STATEMENT EXECUTE FUNCTION ostrivan.wait_at_gate()");
        holder_.Execute("SELECT pg_advisory_lock(4242)");
    }
    ~PushGate() { Open(); }

    // Waits until `sessions` sessions wait for a lock (the gate, a row).
    void AwaitWaiting(int sessions)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::stoi(TestServer().Query("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'")) <
               sessions) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the pushes never came to wait";
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // The process id of the session held at the gate.
    std::string HeldSession()
    {
        return TestServer().Query("SELECT pid FROM pg_stat_activity WHERE wait_event = 'advisory'");
    }
    void Open()
    {
        if (open_) return;
        holder_.Execute("SELECT pg_advisory_unlock(4242)");
        open_ = true;
    }

private:
    PostgresConnection holder_;
    bool open_ = false;
};

// A push in a thread of its own; its revision or its failure when joined.
class PushInBackground {
public:
    PushInBackground(const QString& name, const std::vector<uint8_t>& bytes, std::optional<int64_t> ifRevision)
    {
        Load(db_, bytes);
        thread_ = std::thread([this, name, ifRevision] {
            failure_ = FailureOf([&] {
                PostgresConnection connection(ConnInfo());
                revision_ = PushInventory(connection, name, db_, ifRevision);
            });
        });
    }
    ~PushInBackground()
    {
        if (thread_.joinable()) thread_.join();
    }
    // The revision pushed, or the failure's message.
    std::pair<int64_t, QString> Result()
    {
        thread_.join();
        return {revision_, failure_};
    }

private:
    Database db_;
    int64_t revision_ = 0;
    QString failure_;
    std::thread thread_;
};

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

TEST_F(Postgres, APullWaitingForAPushThatDroppedTheOldRowsReadsTheNew)
{
    const std::vector<uint8_t> before = Generated(1'000, 0), after = Generated(2'000, 3);
    Pushed("busy", before);
    PushGate gate(PushGate::kOldRowsDropped);
    PushInBackground push("busy", after, std::nullopt);
    gate.AwaitWaiting(1);
    PulledInventory pulled;
    QString failure;
    std::thread pull([&] { failure = FailureOf([&] { pulled = Pull("busy"); }); });
    gate.AwaitWaiting(2);  // the pull waits for the push to commit
    gate.Open();
    pull.join();
    EXPECT_EQ(push.Result().first, 2);
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(pulled.revision, 2);
    EXPECT_EQ(Store(pulled.db), after);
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

TEST_F(Postgres, APushGivesUpOnAnInventoryLockedTooLong)
{
    const std::vector<uint8_t> before = Generated(10, 0);
    Pushed("locked", before);
    PostgresConnection holder(ConnInfo());
    PostgresTransaction holding(holder);
    holder.Execute("SELECT 1 FROM ostrivan.inventories WHERE name = 'locked' FOR UPDATE");
    Database db;
    Load(db, Generated(0, 1));
    PostgresConnection connection(ConnInfo());
    EXPECT_EQ(FailureOf([&] { PushInventory(connection, "locked", db, std::nullopt, std::chrono::milliseconds(200)); }),
              ConnInfo() + ": \u201Clocked\u201D stayed locked by another session for 0.2 seconds");
    holding.Commit();
    EXPECT_EQ(StoredPull("locked"), before);
}
}  // namespace
