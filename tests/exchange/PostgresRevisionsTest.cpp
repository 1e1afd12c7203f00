/*
 * Pushes, pulls, drops and a schema migration run against a live test server, and the outcome is
 * checked both through the exchange functions and by SQL on the tables. A push adds a numbered
 * revision; history goes on listing revisions whose rows have been removed, and pullable marks
 * those that can still be read. Generated inventories of differing sizes make row counts tell
 * which revisions remain. Later tests listen for the notice of a push and connect as roles with
 * fewer rights.
 */
#include "exchange/ImportedInventory.h"
#include "exchange/PostgresDrop.h"
#include "exchange/PostgresHistory.h"
#include "exchange/PostgresKeptRows.h"
#include "exchange/PostgresSchema.h"
#include "tests/exchange/PostgresTesting.h"
#include "tests/support/Bytes.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sstream>
#include <thread>

// What the server keeps of an inventory's past: its revisions, the rows of
// the last few, and how an inventory goes; the schema of earlier releases
// brought up to this one; who hears of a push; and who may do what.
namespace {

// Keeps the order of the history, which the tests expect to be oldest first.
std::vector<int64_t> Pullable(const std::vector<RevisionSummary>& history)
{
    std::vector<int64_t> revisions;
    for (const RevisionSummary& revision : history)
        if (revision.pullable) revisions.push_back(revision.revision);
    return revisions;
}

std::vector<RevisionSummary> History(const QString& name)
{
    PostgresConnection connection(ConnInfo());
    return InventoryHistory(connection, name);
}

TEST_F(Postgres, TheLastRevisionsStayPullableAndTheHistoryKeepsThemAll)
{
    std::vector<std::vector<uint8_t>> pushed;
    // The sizes 10, 20, 30, 40 and 50 differ, so the count of car rows shows which revisions are
    // left: 30 + 40 + 50 = 120 for the last three.
    for (int i = 1; i <= 5; ++i) pushed.push_back(Pushed("north", Generated(10 * i, 0)));
    const std::vector<RevisionSummary> history = History("north");
    ASSERT_EQ(history.size(), 5u);
    EXPECT_EQ(history[1].revision, 2);
    EXPECT_EQ(history[1].cars, 20);
    EXPECT_EQ(history[1].pushedBy, PostgresServer::kSuperuser);
    EXPECT_EQ(Pullable(history), (std::vector<int64_t>{3, 4, 5}));
    for (int64_t revision : {3, 4, 5}) {
        PulledInventory pulled = Pull("north", revision);
        EXPECT_EQ(pulled.revision, revision);
        // Revisions count from 1 and the vector from 0.
        EXPECT_EQ(Store(pulled.db), pushed[size_t(revision - 1)]);
    }
    EXPECT_EQ(FailureOf([] { Pull("north", 2); }),
              ConnInfo() +
                  ": revision 2 of \u201Cnorth\u201D is no longer kept: the server keeps the last 3 "
                  "(ostrivan-dat history lists them)");
    EXPECT_EQ(FailureOf([] { Pull("north", 6); }),
              ConnInfo() + ": \u201Cnorth\u201D has no revision 6: it is at revision 5");
    EXPECT_EQ(FailureOf([] { Pull("south", 1); }), ConnInfo() + ": \u201Csouth\u201D is not on the server");
    // Only the kept revisions' rows are on the server.
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.cars"), "120");

    // How many are kept is the schema's to say.
    TestServer().Query("UPDATE ostrivan.schema_version SET kept_revisions = 1");
    // The lowered limit takes effect with the next push, which removes the rows of revisions 3 to
    // 5 as well and leaves its own single car.
    Pushed("north", Generated(0, 1));
    EXPECT_EQ(Pullable(History("north")), (std::vector<int64_t>{6}));
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.cars"), "1");
}

// A push large enough to remove old rows on a second session while it
// copies: the removal counts only once the push has committed, and a push
// killed half-way takes it back with its own rows.
TEST_F(Postgres, ALargePushRemovesOldRowsBesideItsCopyOnlyWhenItCommits)
{
    constexpr int32_t kCars = 30'000;
    std::vector<std::vector<uint8_t>> pushed;
    for (int i = 0; i < 3; ++i) pushed.push_back(Pushed("north", Generated(kCars, i)));
    Database large;
    Load(large, pushed[0]);
    // The first push is the one the next push removes. Below this many rows the removal would not
    // get its own session, and the test would pass without covering it.
    ASSERT_GE(large.brands.size() + large.models.size() + large.cars.size(), OldRowsRemoval::kRowsWorthASession);
    {
        PushGate gate;
        PushInBackground killed("north", Generated(kCars, 3), std::nullopt);
        gate.AwaitWaiting(1);
        // Ends the session the gate holds while the push is still waiting, so the push cannot
        // reach its commit.
        TestServer().Query("SELECT pg_terminate_backend(" + gate.HeldSession() + ")");
        // A push that failed reports revision 0.
        EXPECT_EQ(killed.Result().first, 0);
    }
    // Had the removal been committed on its own, revision 1 would be gone here. Its bytes are
    // compared too, since the history alone would not show missing rows.
    EXPECT_EQ(Pullable(History("north")), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(StoredPull("north", 1), pushed[0]);

    Pushed("north", Generated(kCars, 4));
    // The killed push used up no number, so this one is revision 4 and pushes out revision 1.
    EXPECT_EQ(Pullable(History("north")), (std::vector<int64_t>{2, 3, 4}));
    EXPECT_EQ(StoredPull("north", 2), pushed[1]);
    // The second argument of Generated adds to the number of cars, so revisions 2, 3 and 4 hold
    // 30,001, 30,002 and 30,004, together 90,007.
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.cars"), std::to_string(3 * kCars + 2 + 4 + 1));
}

TEST_F(Postgres, ADropRemovesTheInventoryWithItsHistoryAndItsRows)
{
    Pushed("north", Generated(100, 0));
    Pushed("north", Generated(50, 0));
    const std::vector<uint8_t> south = Pushed("south", Generated(30, 0));
    PostgresConnection connection(ConnInfo());
    // The number is the revision the caller believes is current. A mismatch refuses the drop and
    // leaves everything in place, as the drop with 2 right after it shows.
    EXPECT_EQ(
        FailureOf([&] { DropInventory(connection, "north", 1); }),
        ConnInfo() + ": \u201Cnorth\u201D is at revision 2 on the server, not 1: someone pushed since you pulled");
    EXPECT_EQ(DropInventory(connection, "north", 2), 2);
    EXPECT_EQ(FailureOf([&] { DropInventory(connection, "north"); }),
              ConnInfo() + ": \u201Cnorth\u201D is not on the server");
    EXPECT_EQ(FailureOf([] { History("north"); }), ConnInfo() + ": \u201Cnorth\u201D is not on the server");
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.cars"), "30");
    // The one revision left is that of "south"; both of "north" went with it.
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM ostrivan.revisions"), "1");
    EXPECT_EQ(StoredPull("south"), south);
    // The name starts over.
    Database db;
    // Expecting revision 0 means the name must not be there. The push gets 1, not 3, so nothing of
    // the old numbering survives the drop.
    EXPECT_EQ(PushInventory(connection, "north", db, 0).revision, 1);
}

std::string Fixture(const char* name)
{
    std::ifstream in(std::string(OSTRIVAN_EXCHANGE_FIXTURES) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the fixture's "north" is: the last parent listed with an id wins.
std::vector<uint8_t> NorthOfTheFixture()
{
    ImportedInventory imported;
    // These are counters of their own, not counts: two cars with the ids 0 and 10 go with a next
    // id of 11.
    imported.db.nextBrandId = 3, imported.db.nextModelId = 3, imported.db.nextCarId = 11;
    // Id 1 is listed twice among the brands and again among the models on purpose, and the cars
    // must end up under the later entries.
    imported.AddBrand(1, u"Old");
    imported.AddBrand(0, u"Lada");
    imported.AddBrand(1, u"\u0160koda");
    imported.AddModel(1, 1, u"Fabia", 3);
    imported.AddModel(2, 0, u"Niva", 3);
    imported.AddModel(1, 1, u"Octavia", 5);
    imported.AddCar(0, 1, u"AB 123", 2010);
    imported.AddCar(10, 2, u"XY 9", 2003);
    Database db = Link(std::move(imported), [](RecordKind, RecordPart, size_t) { return QString(); });
    return Store(db);
}

TEST_F(Postgres, ASchemaOfVersion2IsMigratedInPlaceOnceKeepingEveryInventory)
{
    TestServer().Query(Fixture("version2-schema.sql"));
    PostgresConnection connection(ConnInfo());
    // Returns the version it migrated from, and nothing when the schema is already current, so a
    // second call changes nothing.
    EXPECT_EQ(MigratePostgresSchema(connection), 2);
    EXPECT_EQ(MigratePostgresSchema(connection), std::nullopt);

    PulledInventory north = Pull("north");
    // The revision number is carried over rather than restarted, so desks that last pulled
    // revision 7 can still push against it.
    EXPECT_EQ(north.revision, 7);
    EXPECT_EQ(Store(north.db), NorthOfTheFixture());
    EXPECT_EQ(Pull("empty").revision, 2);
    const std::vector<RevisionSummary> history = History("north");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].pushedAt, "2026-12-01 10:00:00");
    EXPECT_EQ(history[0].pushedBy, "desk1");
    EXPECT_EQ(history[0].cars, 2);
    // The view gives Škoda and Octavia for car 0, not "Old" and "Fabia", so the choice among
    // duplicate ids also holds in the migrated tables.
    EXPECT_EQ(TestServer().Query("SELECT string_agg(concat_ws(' ', id, brand, model), ', ' ORDER BY position) "
                                 "FROM ostrivan.car_list"),
              "0 \u0160koda Octavia, 10 Lada Niva");
    // Nothing of the old tables is left, and pushes go on from the revision kept.
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM pg_class WHERE relnamespace = 'ostrivan'::regnamespace AND "
                                 "(relname ~ '_[0-9]+' OR relname LIKE '%by_id')"),
              "0");
    EXPECT_EQ(TestServer().Query("SELECT count(*) FROM pg_namespace WHERE nspname = 'ostrivan_version2'"), "0");
    Database db;
    // Expecting 7 succeeds and gives 8, while a name new to the migrated schema begins at 1.
    EXPECT_EQ(PushInventory(connection, "north", db, 7).revision, 8);
    EXPECT_EQ(PushInventory(connection, "west", db, 0).revision, 1);
}

// Who listens on ostrivan_pushed hears of each push at its commit.
class Listener {
public:
    // Uses libpq directly. PostgreSQL delivers notices only to sessions already listening when the
    // notifying transaction commits, so a Listener must exist before the pushes it is to hear of.
    Listener() : connection_(PQconnectdb(TestServer().ConnInfo().c_str()))
    {
        PQclear(PQexec(connection_, "LISTEN ostrivan_pushed"));
    }
    ~Listener() { PQfinish(connection_); }
    // The connection is closed in the destructor, so a copy would close it twice.
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // The next notice's payload, or "" when none comes within a minute.
    std::string Next()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            // Takes in what has arrived without blocking; PQnotifies only looks at input already
            // read, so without this call it would find nothing new.
            PQconsumeInput(connection_);
            if (PGnotify* notice = PQnotifies(connection_)) {
                // The payload lies in memory that PQfreemem releases, so it is copied first.
                std::string payload = notice->extra;
                PQfreemem(notice);
                return payload;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

private:
    PGconn* connection_;
};

TEST_F(Postgres, APushTellsTheListenersWhatWasPushedByWhomAndWhen)
{
    Listener listener;
    Pushed("north", Generated(0, 1));
    Pushed("north", Generated(0, 2));
    for (int64_t revision : {1, 2}) {
        const QJsonObject notice = QJsonDocument::fromJson(QByteArray::fromStdString(listener.Next())).object();
        // QJsonObject returns its keys sorted, so this list is alphabetical whatever order the
        // server wrote them in.
        EXPECT_EQ(notice.keys(), (QStringList{"inventory", "pushed_at", "pushed_by", "revision"}));
        EXPECT_EQ(notice["inventory"].toString(), "north");
        EXPECT_EQ(notice["revision"].toInteger(), revision);
        EXPECT_EQ(notice["pushed_by"].toString(), PostgresServer::kSuperuser);
        EXPECT_TRUE(QDateTime::fromString(notice["pushed_at"].toString(), Qt::ISODateWithMs).isValid())
            << notice["pushed_at"].toString().toStdString();
    }
    // A refused push tells no one.
    Database db;
    PostgresConnection connection(ConnInfo());
    // The inventory is at revision 2, so expecting 1 is refused. The next notice heard is then the
    // one for "south", which shows that nothing was sent in between.
    EXPECT_FALSE(FailureOf([&] { PushInventory(connection, "north", db, 1); }).isEmpty());
    Pushed("south", Generated(0, 1));
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(listener.Next())).object()["inventory"], "south");
}

// The README's roles: a group owns the schema, desks push as its members,
// and a reporting role reads the view only.
TEST_F(Postgres, DesksOfTheOwningGroupPushAndAReportingRoleReadsTheViewOnly)
{
    // Roles belong to the whole server, not to one database, and CREATE ROLE fails for a name that
    // exists, hence the drop first.
    TestServer().Query(R"(
        DROP ROLE IF EXISTS ostrivan_desks, desk_north, reporting;
        CREATE ROLE ostrivan_desks NOLOGIN;
        GRANT CREATE ON DATABASE ostrivan_test TO ostrivan_desks;
        CREATE ROLE desk_north LOGIN IN ROLE ostrivan_desks;
        CREATE ROLE reporting LOGIN)");
    Database db;
    Load(db, Generated(10, 0));
    {
        // The first push made as the group, so that it owns what it makes.
        PostgresConnection first(ConnInfo("desk_north") + " options='-c role=ostrivan_desks'");
        EXPECT_EQ(PushInventory(first, "north", db).revision, 1);
    }
    PostgresConnection desk(ConnInfo("desk_north"));
    // This session runs as desk_north itself and reaches the group's tables through its membership
    // alone.
    EXPECT_EQ(PushInventory(desk, "north", db).revision, 2);
    EXPECT_EQ(TestServer().Query("SELECT tableowner FROM pg_tables WHERE schemaname = 'ostrivan' AND tablename = "
                                 "'cars'"),
              "ostrivan_desks");
    // A view reads its tables with the rights of its owner, so the reporting role needs no grant
    // on cars, models or brands.
    TestServer().Query("GRANT USAGE ON SCHEMA ostrivan TO reporting; GRANT SELECT ON ostrivan.car_list TO reporting");
    PostgresConnection report(ConnInfo("reporting"));
    EXPECT_EQ(report.Execute("SELECT count(*) FROM ostrivan.car_list")[0][0], "10");
    EXPECT_TRUE(FailureOf([&] { PullInventory(report, "north"); })
                    .endsWith(QLatin1String("permission denied for table schema_version; this needs SELECT on "
                                            "ostrivan.schema_version")))
        << FailureOf([&] { PullInventory(report, "north"); }).toStdString();
    // With this grant the push gets past the version check and is refused at its first write
    // instead, so the message names another table and right.
    TestServer().Query("GRANT SELECT ON ostrivan.schema_version TO reporting");
    EXPECT_EQ(FailureOf([&] { PushInventory(report, "north", db); }),
              ConnInfo("reporting") +
                  ": the server: permission denied for table inventories; this needs INSERT on "
                  "ostrivan.inventories");
    // PostgreSQL refuses to drop a role that still owns objects or holds grants, so DROP OWNED has
    // to come first. It also removes the tables the group made.
    TestServer().Query(
        "DROP OWNED BY desk_north, reporting, ostrivan_desks CASCADE; "
        "DROP ROLE desk_north, reporting, ostrivan_desks");
}

}  // namespace
