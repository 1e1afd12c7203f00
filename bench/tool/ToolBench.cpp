// Throughput of ostrivan-dat on a million cars: the import command from a
// CSV file to a .dat file, and the JSON and CSV writers.
#include <QBuffer>
#include <benchmark/benchmark.h>

#include "Commands.h"
#include "CsvExport.h"
#include "CsvImport.h"
#include "InventoryGenerator.h"
#include "JsonExport.h"
#include "QtScratchFolder.h"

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
    Database db;

    Sample()
    {
        const QByteArray csv = MillionRowCsv();
        csvPath = dir.Write("cars.csv", csv);
        const QString text = QString::fromUtf8(csv);
        if (ImportCsv(text.toStdU16String(), db).taken != kCarCount)
            throw std::runtime_error("the sample CSV was not taken whole");
    }
};

const Sample& TheSample()
{
    static const Sample sample;
    return sample;
}

void BM_ImportCommand(benchmark::State& state)
{
    const Sample& sample = TheSample();
    const QString out = sample.dir.Path("imported.dat");
    for (auto _ : state) {
        QBuffer stdoutBuffer, stderrBuffer;
        stdoutBuffer.open(QIODevice::WriteOnly);
        stderrBuffer.open(QIODevice::WriteOnly);
        if (RunOstrivanDat({"ostrivan-dat", "import", sample.csvPath, "-o", out}, stdoutBuffer, stderrBuffer) != 0)
            state.SkipWithError("import rejected rows");
    }
    state.SetItemsProcessed(state.iterations() * kCarCount);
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

BENCHMARK(BM_ImportCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Export<WriteJson>)->Name("BM_ExportJson")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Export<WriteCsv>)->Name("BM_ExportCsv")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
