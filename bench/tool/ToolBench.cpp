// Throughput of ostrivan-dat on a million cars: the import command from a
// CSV, a JSON and a SQLite file to a .dat file, the export command to
// SQLite, and the JSON and CSV writers. Storing the same inventory as a .dat
// file is the yardstick the others compare with; loading it is check's,
// whose warnings look at every record once more.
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

namespace {

constexpr int kCarCount = 1'000'000;
constexpr int kBrandCount = 1'000;
constexpr int kModelsPerBrand = 20;

// Counts what is written and keeps nothing, so only the writer is measured.
class CountingNullDevice : public QIODevice {
public:
    CountingNullDevice() { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        written += size;
        return size;
    }
};

// 1,000 brands with 20 models each and a million cars spread over them.
QByteArray MillionRowCsv()
{
    QByteArray csv = "Brand,Model,Door count,Year,Plate no.\r\n";
    csv.reserve(48 * kCarCount);
    for (int i = 0; i < kCarCount; ++i) {
        const int model = i % (kBrandCount * kModelsPerBrand);
        csv += "Brand " + QByteArray::number(model / kModelsPerBrand) + ",Model " +
               QByteArray::number(model % kModelsPerBrand) + "," + QByteArray::number(2 + i % 4) + "," +
               QByteArray::number(1950 + i % 70) + "," + QString::fromStdU16String(Plate(uint32_t(i))).toLatin1() +
               "\r\n";
    }
    return csv;
}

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
        if (ImportCsv(text.toStdU16String(), db).taken != kCarCount)
            throw std::runtime_error("the sample CSV was not taken whole");
        datPath = dir.WriteInventory("cars.dat", db);
        if (Run({"export", datPath, "-o", jsonPath}) != 0 ||
            Run({"export", datPath, "-fsqlite", "-o", sqlitePath}) != 0)
            throw std::runtime_error("cannot export the sample");
    }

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
    state.SetBytesProcessed(bytes);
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

}  // namespace

BENCHMARK_MAIN();
