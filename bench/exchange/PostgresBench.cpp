// Push and pull of a million cars on a local server of the benchmark's own,
// beside psql's \copy of the same rows (text format, the same tables and
// indexes) as the yardstick: a push against copying the rows into empty
// tables, a pull against copying them out in list order (and the pull
// telling a progress line, against the one that does not).
#include "exchange/PostgresPull.h"
#include "exchange/PostgresPush.h"
#include "tests/support/InventoryGenerator.h"
#include "tests/support/PostgresServer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace {

constexpr int32_t kCarCount = 1'000'000;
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

// The inventory on the server, once, and its rows as psql's text files.
const std::string& PushedOnce()
{
    static const std::string folder = [] {
        PostgresConnection connection(ConnInfo());
        PushInventory(connection, "bench", GeneratedInventory(kCarCount));
        std::string copies;
        for (const char* table : kTables) {
            TestServer().Query(std::string("CREATE TABLE yard_") + table + " (LIKE ostrivan." + table +
                               " INCLUDING ALL)");
            copies += std::string(" -c \"\\copy (SELECT * FROM ostrivan.") + table + " ORDER BY position) TO '" +
                      TestServer().SocketFolder() + "/" + table + ".txt'\"";
        }
        if (!Psql(copies)) std::abort();
        return TestServer().SocketFolder();
    }();
    return folder;
}

void Push(benchmark::State& state)
{
    PushedOnce();
    PostgresConnection connection(ConnInfo());
    for (auto _ : state) PushInventory(connection, "bench", GeneratedInventory(kCarCount));
}
BENCHMARK(Push)->Unit(benchmark::kMillisecond)->Iterations(3);

void PsqlCopyIn(benchmark::State& state)
{
    const std::string& folder = PushedOnce();
    std::string copies;
    for (const char* table : kTables)
        copies += std::string(" -c \"\\copy yard_") + table + " FROM '" + folder + "/" + table + ".txt'\"";
    for (auto _ : state) {
        state.PauseTiming();
        TestServer().Query("TRUNCATE yard_brands, yard_models, yard_cars");
        state.ResumeTiming();
        if (!Psql(copies)) state.SkipWithError("psql failed");
    }
}
BENCHMARK(PsqlCopyIn)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same, telling a progress line the rows as they come, as the tool
// does on a terminal.
void Pull(benchmark::State& state)
{
    PushedOnce();
    ConnectionOptions options;
    uint64_t told = 0;
    if (state.range(0) != 0) options.rowsMoved = [&](uint64_t rows) { told = rows; };
    PostgresConnection connection(ConnInfo(), options);
    for (auto _ : state) benchmark::DoNotOptimize(PullInventory(connection, "bench"));
    benchmark::DoNotOptimize(told);
}
BENCHMARK(Pull)->ArgName("telling")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void PsqlCopyOut(benchmark::State& state)
{
    PushedOnce();
    std::string copies;
    for (const char* table : kTables)
        copies += std::string(" -c \"\\copy (SELECT * FROM ostrivan.") + table +
                  " ORDER BY inventory, position) TO '/dev/null'\"";
    for (auto _ : state)
        if (!Psql(copies)) state.SkipWithError("psql failed");
}
BENCHMARK(PsqlCopyOut)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
