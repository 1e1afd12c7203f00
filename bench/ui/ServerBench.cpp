// Open from Server and Save of a million cars in the real window, offscreen,
// against the pull and the push the tool makes of the same inventory, taken
// in turns in one run. The target: the window within 1.2 times the tool.
#include "data/Database.h"
#include "exchange/PostgresPull.h"
#include "exchange/PostgresPush.h"
#include "tests/support/InventoryGenerator.h"
#include "tests/support/PostgresServer.h"
#include "ui/MainDialog.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int32_t kCars = 1'000'000;
const QString kName = QStringLiteral("bench window");

QString ConnInfo() { return QString::fromStdString(TestServer().ConnInfo()); }

void PushedOnce()
{
    static const bool pushed = [] {
        PostgresConnection connection(ConnInfo());
        PushInventory(connection, kName, GeneratedInventory(kCars));
        return true;
    }();
    (void)pushed;
}

double Milliseconds(Clock::duration total, benchmark::State& state)
{
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
}

void BM_OpenFromServerAgainstPull(benchmark::State& state)
{
    PushedOnce();
    Clock::duration tool{}, window{};
    for (auto _ : state) {
        {
            // The tool connects for each command, as the window does.
            const auto start = Clock::now();
            PostgresConnection connection(ConnInfo());
            const PulledInventory pulled = PullInventory(connection, kName);
            benchmark::DoNotOptimize(pulled.db.cars.size());
            tool += Clock::now() - start;
        }
        theDatabase = Database();
        auto shown = std::make_unique<MainDialog>();
        const auto start = Clock::now();
        if (!shown->OpenFromServer({ConnInfo(), {}}, kName)) state.SkipWithError("the inventory did not open");
        shown->repaint();
        const auto took = Clock::now() - start;
        window += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        shown.reset();
        theDatabase = Database();
    }
    state.counters["tool_pull_ms"] = Milliseconds(tool, state);
    state.counters["window_open_ms"] = Milliseconds(window, state);
    state.counters["ratio"] = Milliseconds(window, state) / Milliseconds(tool, state);
}
BENCHMARK(BM_OpenFromServerAgainstPull)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveToServerAgainstPush(benchmark::State& state)
{
    PushedOnce();
    theDatabase = Database();
    MainDialog shown;
    if (!shown.OpenFromServer({ConnInfo(), {}}, kName)) state.SkipWithError("the inventory did not open");
    Clock::duration tool{}, window{};
    for (auto _ : state) {
        {
            const auto start = Clock::now();
            PostgresConnection connection(ConnInfo());
            PushInventory(connection, kName, theDatabase);
            tool += Clock::now() - start;
        }
        // The window's revision is behind now: it saves over the tool's.
        shown.Document().SetModified(true);
        const auto start = Clock::now();
        if (shown.Document().Save(InventoryDocument::IfChanged::Overwrite) != InventoryDocument::SaveOutcome::Saved)
            state.SkipWithError("the inventory was not saved");
        const auto took = Clock::now() - start;
        window += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        // The window's own notice, read before the next turn.
        QCoreApplication::processEvents();
    }
    theDatabase = Database();
    state.counters["tool_push_ms"] = Milliseconds(tool, state);
    state.counters["window_save_ms"] = Milliseconds(window, state);
    state.counters["ratio"] = Milliseconds(window, state) / Milliseconds(tool, state);
}
BENCHMARK(BM_SaveToServerAgainstPush)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
