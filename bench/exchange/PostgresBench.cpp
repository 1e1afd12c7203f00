// Push and pull on a local server of the benchmark's own, beside psql's
// \copy of the same rows (text format, into and out of tables with the
// same columns and indexes) as the yardstick:
//   - a push of a million cars against copying its rows into those tables,
//     a pull against copying them out in list order; the pushes run in the
//     steady state, each removing the rows of a revision no longer kept;
//   - a brand count through the view car_list against the same count on a
//     flat table of the view's rows;
//   - a push and a pull of a small inventory alone on the server, and among
//     10,000 others, and the listing of those 10,000.
// OSTRIVAN_BENCH_10M=1 adds ten million cars (a run of several minutes).
#include "exchange/PostgresPull.h"
#include "exchange/PostgresPush.h"
#include "tests/support/InventoryGenerator.h"
#include "tests/support/PostgresServer.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

const char* const kTables[] = {"brands", "models", "cars"};

QString ConnInfo() { return QString::fromStdString(TestServer().ConnInfo()); }

// Runs psql on the benchmark's database with `commands` (its arguments,
// shell-quoted) in one transaction.
bool Psql(const std::string& commands)
{
    const std::string command =
        std::string(OSTRIVAN_PSQL) + " -X -q -1 -v ON_ERROR_STOP=1 '" + TestServer().ConnInfo() + "' " + commands;
    return std::system(command.c_str()) == 0;
}

// The current rows of the inventory `bench` in `table`, in list order.
std::string CurrentRows(const char* table)
{
    return std::string("(SELECT t.* FROM ostrivan.") + table +
           " t, ostrivan.inventories i WHERE i.name = 'bench' AND t.slot >= i.generation << 32 AND t.slot < "
           "(i.generation + 1) << 32 ORDER BY t.slot)";
}

// The server holding `cars` cars as "bench" at its fourth revision, so that
// every push from then on removes a revision's rows; the same rows as
// psql's text files and a flat table of the view's rows beside them.
// Made once per car count; the folder of the files.
const std::string& Prepared(int32_t cars)
{
    static std::map<int32_t, std::string> prepared;
    static int32_t current = 0;
    const std::string folder = TestServer().SocketFolder() + "/" + std::to_string(cars);
    if (current == cars) return prepared[cars];
    TestServer().Query(
        "DROP SCHEMA IF EXISTS ostrivan CASCADE; DROP TABLE IF EXISTS yard_brands, yard_models, "
        "yard_cars, yard_flat");
    PostgresConnection connection(ConnInfo());
    for (int i = 0; i < 4; ++i) PushInventory(connection, "bench", GeneratedInventory(cars));
    std::string copies;
    for (const char* table : kTables) {
        TestServer().Query(std::string("CREATE TABLE yard_") + table + " (LIKE ostrivan." + table + " INCLUDING ALL)");
        copies += std::string(" -c \"\\copy ") + CurrentRows(table) + " TO '" + folder + "-" + table + ".txt'\"";
    }
    if (!Psql(copies)) std::abort();
    TestServer().Query(
        "CREATE TABLE yard_flat AS SELECT * FROM ostrivan.car_list WHERE inventory = 'bench'; "
        "ANALYZE");
    current = cars;
    return prepared[cars] = folder;
}

void Push(benchmark::State& state)
{
    const int32_t cars = int32_t(state.range(0));
    Prepared(cars);
    PostgresConnection connection(ConnInfo());
    for (auto _ : state) PushInventory(connection, "bench", GeneratedInventory(cars));
}

void PsqlCopyIn(benchmark::State& state)
{
    const std::string& folder = Prepared(int32_t(state.range(0)));
    std::string copies;
    for (const char* table : kTables)
        copies += std::string(" -c \"\\copy yard_") + table + " FROM '" + folder + "-" + table + ".txt'\"";
    for (auto _ : state) {
        state.PauseTiming();
        TestServer().Query("TRUNCATE yard_brands, yard_models, yard_cars");
        state.ResumeTiming();
        if (!Psql(copies)) state.SkipWithError("psql failed");
    }
}

void Pull(benchmark::State& state)
{
    Prepared(int32_t(state.range(0)));
    PostgresConnection connection(ConnInfo());
    for (auto _ : state) benchmark::DoNotOptimize(PullInventory(connection, "bench"));
}

void PsqlCopyOut(benchmark::State& state)
{
    Prepared(int32_t(state.range(0)));
    std::string copies;
    for (const char* table : kTables) copies += std::string(" -c \"\\copy ") + CurrentRows(table) + " TO '/dev/null'\"";
    for (auto _ : state)
        if (!Psql(copies)) state.SkipWithError("psql failed");
}

// A count per brand, its plan printed once for the record.
void Count(benchmark::State& state, const std::string& from)
{
    Prepared(int32_t(state.range(0)));
    const std::string query = "SELECT brand, count(*) FROM " + from + " GROUP BY brand";
    PostgresConnection connection(ConnInfo());
    std::string plan;
    for (const auto& row : connection.Execute(("EXPLAIN (ANALYZE, TIMING OFF) " + query).c_str()))
        plan += row[0] + "\n";
    std::fprintf(stderr, "%s\n%s\n", query.c_str(), plan.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(connection.Execute(query.c_str()));
}
void CountThroughView(benchmark::State& state) { Count(state, "ostrivan.car_list WHERE inventory = 'bench'"); }
void CountOnFlatTable(benchmark::State& state) { Count(state, "yard_flat"); }

void Register(int32_t cars)
{
    struct Named {
        const char* name;
        void (*run)(benchmark::State&);
    };
    for (const Named& bench :
         {Named{"Push", Push}, Named{"PsqlCopyIn", PsqlCopyIn}, Named{"Pull", Pull}, Named{"PsqlCopyOut", PsqlCopyOut},
          Named{"CountThroughView", CountThroughView}, Named{"CountOnFlatTable", CountOnFlatTable}})
        benchmark::RegisterBenchmark(bench.name, bench.run)->Arg(cars)->Unit(benchmark::kMillisecond)->Iterations(3);
}

constexpr int32_t kSmallCars = 100;
constexpr int kShops = 10'000;

// The server with nothing but "small", or with 10,000 other small
// inventories beside it, made in one statement as pushes would make them.
void SmallInventoryAmong(int others)
{
    static int current = -1;
    if (current == others) return;
    TestServer().Query("DROP SCHEMA IF EXISTS ostrivan CASCADE");
    PostgresConnection connection(ConnInfo());
    PushInventory(connection, "small", GeneratedInventory(kSmallCars));
    TestServer().Query(R"(
        WITH made AS (INSERT INTO ostrivan.inventories (name, revision, generation)
                      SELECT 'shop ' || n, 1, nextval('ostrivan.generations') FROM generate_series(1, )" +
                       std::to_string(others) + R"() n RETURNING key, generation),
        revisions AS (INSERT INTO ostrivan.revisions SELECT key, 1, generation, now(), 'bulk', 1, 1, 100, 1, 1, 100
                      FROM made),
        brands AS (INSERT INTO ostrivan.brands SELECT generation << 32, 0, 'Lada' FROM made),
        models AS (INSERT INTO ostrivan.models SELECT generation << 32, generation << 32, 0, 0, 4, 'Niva' FROM made)
        INSERT INTO ostrivan.cars SELECT generation << 32 | p, generation << 32, p, 0, 2000, key || '-' || p
        FROM made, generate_series(0, 99) p; ANALYZE)");
    current = others;
}

void SmallPush(benchmark::State& state)
{
    SmallInventoryAmong(int(state.range(0)));
    PostgresConnection connection(ConnInfo());
    for (auto _ : state) PushInventory(connection, "small", GeneratedInventory(kSmallCars));
}
BENCHMARK(SmallPush)->Arg(0)->Arg(kShops)->Unit(benchmark::kMillisecond)->Iterations(20);

void SmallPull(benchmark::State& state)
{
    SmallInventoryAmong(int(state.range(0)));
    PostgresConnection connection(ConnInfo());
    for (auto _ : state) benchmark::DoNotOptimize(PullInventory(connection, "small"));
}
BENCHMARK(SmallPull)->Arg(0)->Arg(kShops)->Unit(benchmark::kMillisecond)->Iterations(20);

void Inventories(benchmark::State& state)
{
    SmallInventoryAmong(kShops);
    PostgresConnection connection(ConnInfo());
    for (auto _ : state) benchmark::DoNotOptimize(ListInventories(connection));
}
BENCHMARK(Inventories)->Unit(benchmark::kMillisecond)->Iterations(5);

const bool kRegistered = [] {
    Register(1'000'000);
    if (const char* big = std::getenv("OSTRIVAN_BENCH_10M"); big && std::string(big) == "1") Register(10'000'000);
    return true;
}();

}  // namespace
