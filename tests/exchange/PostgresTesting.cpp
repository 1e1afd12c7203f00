#include "tests/exchange/PostgresTesting.h"

#include "tests/support/Bytes.h"
#include "tests/support/InventoryGenerator.h"
#include "tests/support/TestInventory.h"

#include <chrono>

QString ConnInfo(const std::string& user) { return QString::fromStdString(TestServer().ConnInfo(user)); }

std::vector<uint8_t> Pushed(const QString& name, const std::vector<uint8_t>& bytes)
{
    Database db;
    Load(db, bytes);
    PostgresConnection connection(ConnInfo());
    PushInventory(connection, name, db);
    return Store(db);
}

PulledInventory Pull(const QString& name, std::optional<int64_t> revision)
{
    PostgresConnection connection(ConnInfo());
    return PullInventory(connection, name, revision);
}

std::vector<uint8_t> StoredPull(const QString& name, std::optional<int64_t> revision)
{
    PulledInventory pulled = Pull(name, revision);
    return Store(pulled.db);
}

std::vector<uint8_t> Generated(int32_t cars, int32_t add)
{
    Database db;
    GenerateInventory(db, cars);
    for (int i = 0; i < add; ++i) AddTestCar(db, u"Extra", u"One", 2000 + i, u"X" + std::u16string(1, u'0' + i));
    return Store(db);
}

void Postgres::SetUp() { TestServer().Query("DROP SCHEMA IF EXISTS ostrivan CASCADE"); }

PushGate::PushGate() : holder_(ConnInfo())
{
    TestServer().Query(
        "CREATE FUNCTION ostrivan.wait_at_gate() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "PERFORM pg_advisory_lock_shared(4242); PERFORM pg_advisory_unlock_shared(4242); RETURN "
        "NULL; END $$; CREATE TRIGGER gate BEFORE UPDATE ON ostrivan.inventories FOR EACH STATEMENT "
        "EXECUTE FUNCTION ostrivan.wait_at_gate()");
    holder_.Execute("SELECT pg_advisory_lock(4242)");
}

void PushGate::AwaitWaiting(int sessions)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::stoi(TestServer().Query("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'")) <
           sessions) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the pushes never came to wait";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string PushGate::HeldSession()
{
    return TestServer().Query("SELECT pid FROM pg_stat_activity WHERE wait_event = 'advisory'");
}

void PushGate::Open()
{
    if (open_) return;
    holder_.Execute("SELECT pg_advisory_unlock(4242)");
    open_ = true;
}

PushInBackground::PushInBackground(const QString& name, const std::vector<uint8_t>& bytes,
                                   std::optional<int64_t> ifRevision)
{
    Load(db_, bytes);
    thread_ = std::thread([this, name, ifRevision] {
        failure_ = FailureOf([&] {
            PostgresConnection connection(ConnInfo());
            revision_ = PushInventory(connection, name, db_, ifRevision).revision;
        });
    });
}

PushInBackground::~PushInBackground()
{
    if (thread_.joinable()) thread_.join();
}

std::pair<int64_t, QString> PushInBackground::Result()
{
    thread_.join();
    return {revision_, failure_};
}
