// Throughput of ostrivan-dat on a million cars: the import command from a
// CSV, a JSON and a SQLite file to a .dat file, the export command to
// SQLite, and the JSON and CSV writers. Storing the same inventory as a .dat
// file is the yardstick the others compare with; loading it is check's,
// whose warnings look at every record once more. The CSV writer is also
// measured against the JSON one on names of several words, in turns.
#include "exchange/CsvExport.h"
#include "exchange/CsvImport.h"
#include "exchange/JsonExport.h"
#include "tests/support/InventoryGenerator.h"
#include "tests/support/QtScratchFolder.h"
#include "tool/Commands.h"
#include "tool/InventoryFile.h"
#include "tool/InventoryWarnings.h"

#include <QBuffer>

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kCarCount = 1'000'000;
constexpr int kBrandCount = 1'000;
constexpr int kModelsPerBrand = 20;

// Counts what is written and keeps nothing, so only the writer is measured.
class CountingNullDevice : public QIODevice {
public:
    // QIODevice refuses writes until it is open, so the sink opens itself and is ready once
    // constructed.
    CountingNullDevice() { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        // Reporting the full size as written tells the caller that nothing is left over to retry.
        written += size;
        return size;
    }
};

// 1,000 brands with 20 models each and a million cars spread over them.
QByteArray MillionRowCsv()
{
    QByteArray csv = "Brand,Model,Door count,Year,Plate no.\r\n";
    // Room for 48 bytes a row is taken at once, so that appending a million rows does not keep
    // regrowing the array.
    csv.reserve(48 * kCarCount);
    for (int i = 0; i < kCarCount; ++i) {
        // Cars go round the 20,000 models in turn, 50 cars to each. Car 20,021 gets model 21,
        // which is written as "Brand 1" and "Model 1", with 3 doors and the year 1951. Since
        // 20,000 is a multiple of 4, all cars of one model get the same door count; a model total
        // that 4 does not divide would break that.
        const int model = i % (kBrandCount * kModelsPerBrand);
        csv += "Brand " + QByteArray::number(model / kModelsPerBrand) + ",Model " +
               QByteArray::number(model % kModelsPerBrand) + "," + QByteArray::number(2 + i % 4) + "," +
               QByteArray::number(1950 + i % 70) + "," + QString::fromStdU16String(Plate(uint32_t(i))).toLatin1() +
               "\r\n";
    }
    return csv;
}

// The input files that the benchmarks share, and the inventory they were made from. dir must stay
// the first member: the initializers of jsonPath and sqlitePath call it, and members are built in
// the order they are declared.
struct Sample {
    QtScratchFolder dir;
    QString csvPath;
    QString datPath;
    QString jsonPath = dir.Path("cars.json");
    QString sqlitePath = dir.Path("cars.sqlite");
    Database db;

    Sample()
    {
        const QByteArray csv = MillionRowCsv();
        csvPath = dir.Write("cars.csv", csv);
        const QString text = QString::fromUtf8(csv);
        // A row that was refused would make every later figure cover fewer cars than kCarCount, so
        // the import has to take all of them.
        if (ImportCsv(text.toStdU16String(), db).taken != kCarCount)
            throw std::runtime_error("the sample CSV was not taken whole");
        datPath = dir.WriteInventory("cars.dat", db);
        // Both exports read datPath, so the .dat file has to be written before them.
        if (Run({"export", datPath, "-o", jsonPath}) != 0 ||
            Run({"export", datPath, "-fsqlite", "-o", sqlitePath}) != 0)
            throw std::runtime_error("cannot export the sample");
    }

    // Runs the tool inside this process, so no process start is timed. The leading "ostrivan-dat"
    // stands where a program name would, and the output goes into buffers that are dropped on
    // return.
    static int Run(const QStringList& arguments)
    {
        QBuffer stdoutBuffer, stderrBuffer;
        stdoutBuffer.open(QIODevice::WriteOnly);
        stderrBuffer.open(QIODevice::WriteOnly);
        return RunOstrivanDat(QStringList{"ostrivan-dat"} + arguments, stdoutBuffer, stderrBuffer);
    }
};

const Sample& TheSample()
{
    // Built on the first call and then kept until exit, so the costly setup happens once however
    // many benchmarks use it.
    static const Sample sample;
    return sample;
}

// One command, run on the sample's files.
void RunCommand(benchmark::State& state, const QStringList& arguments)
{
    for (auto _ : state)
        if (Sample::Run(arguments) != 0) state.SkipWithError("the command failed");
    state.SetItemsProcessed(state.iterations() * kCarCount);
}

void BM_StoreDat(benchmark::State& state)
{
    Sample& sample = const_cast<Sample&>(TheSample());
    const QString out = sample.dir.Path("stored.dat");
    for (auto _ : state) SaveInventory(sample.db, out);
    state.SetItemsProcessed(state.iterations() * kCarCount);
}

void BM_LoadDat(benchmark::State& state)
{
    for (auto _ : state) {
        Database db;
        LoadInventory(db, TheSample().datPath, ExitCode::FileError);
    }
    state.SetItemsProcessed(state.iterations() * kCarCount);
}

void BM_CheckWarnings(benchmark::State& state)
{
    for (auto _ : state)
        if (WarnOfDoubts(TheSample().db, kWarningsOfEachKind, [](const QString&) {}) != 0)
            state.SkipWithError("the sample is not sound");
    state.SetItemsProcessed(state.iterations() * kCarCount);
}

void BM_ImportCommand(benchmark::State& state)
{
    // The argument list is built before RunCommand enters its loop, so even when this call is the
    // one that creates the sample, that work is not timed.
    RunCommand(state, {"import", TheSample().csvPath, "-q", "-o", TheSample().dir.Path("from-csv.dat")});
}

void BM_ImportJsonCommand(benchmark::State& state)
{
    RunCommand(state, {"import", TheSample().jsonPath, "-q", "-o", TheSample().dir.Path("from-json.dat")});
}

void BM_ExportSqliteCommand(benchmark::State& state)
{
    RunCommand(state, {"export", TheSample().datPath, "-f", "sqlite", "-o", TheSample().dir.Path("out.sqlite")});
}

void BM_ImportSqliteCommand(benchmark::State& state)
{
    RunCommand(state, {"import", TheSample().sqlitePath, "-q", "-o", TheSample().dir.Path("from-sqlite.dat")});
}

// The writer is a template argument, so one body serves both formats and each instance can be
// registered under its own name.
template <auto Write>
void BM_Export(benchmark::State& state)
{
    const Sample& sample = TheSample();
    int64_t bytes = 0;
    for (auto _ : state) {
        CountingNullDevice sink;
        OutputBuffer out(sink, QStringLiteral("nowhere"));
        Write(sample.db, out);
        bytes += sink.written;
    }
    // bytes is already the sum over all iterations, so it is not multiplied by the iteration
    // count.
    state.SetBytesProcessed(bytes);
}

// An inventory of 300 brands and 3,023 models whose names take several
// words, and `carCount` cars spread over them, made through the edits.
const Database& WordyInventory(int32_t carCount)
{
    static std::map<int32_t, std::unique_ptr<Database>> made;
    auto& db = made[carCount];
    if (db) return *db;
    db = std::make_unique<Database>();
    const auto text = [](const std::string& ascii) { return Text(ascii.begin(), ascii.end()); };
    constexpr int32_t kWordyBrands = 300, kWordyModels = 3'023;
    for (int32_t m = 0; m < kWordyModels; ++m)
        db->AddModel(text("Northern Star Motor Works " + std::to_string(m % kWordyBrands)),
                     text(std::to_string(2 + m % 4)), text("Grand Touring Estate " + std::to_string(m)));
    for (int32_t c = 0; c < carCount; ++c) {
        CarModel* model = db->models[static_cast<size_t>(c) * 7919 % kWordyModels].get();
        db->AddCar(model->brand, model, text(std::to_string(1950 + c % 75)), Plate(static_cast<uint32_t>(c)));
    }
    return *db;
}

// The CSV writer against the JSON writer on the same inventory, in turns in
// one iteration so that both meet the same process state; the reported
// time is the CSV writer's, the counters give both, in wall and in CPU
// time, and their ratios.
void BM_CsvAgainstJsonExport(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const auto cpuNow = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    };
    const Database& db = WordyInventory(static_cast<int32_t>(state.range(0)));
    double wall[2] = {}, cpu[2] = {};
    for (auto _ : state) {
        for (int writer = 0; writer < 2; ++writer) {
            CountingNullDevice sink;
            OutputBuffer out(sink, QStringLiteral("nowhere"));
            const auto start = Clock::now();
            const double cpuStart = cpuNow();
            if (writer == 0)
                WriteCsv(db, out);
            else
                WriteJson(db, out);
            cpu[writer] += cpuNow() - cpuStart;
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            wall[writer] += took;
            if (writer == 0) state.SetIterationTime(took);
        }
    }
    const double iterations = double(state.iterations());
    state.counters["csv_ms"] = 1e3 * wall[0] / iterations;
    state.counters["json_ms"] = 1e3 * wall[1] / iterations;
    state.counters["wall_ratio"] = wall[0] / wall[1];
    state.counters["cpu_ratio"] = cpu[0] / cpu[1];
}

BENCHMARK(BM_StoreDat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LoadDat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CheckWarnings)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ImportJsonCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExportSqliteCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ImportSqliteCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Export<WriteJson>)->Name("BM_ExportJson")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Export<WriteCsv>)->Name("BM_ExportCsv")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CsvAgainstJsonExport)
    ->Arg(kCarCount)
    ->Arg(10 * kCarCount)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
