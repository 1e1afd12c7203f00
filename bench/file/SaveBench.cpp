// What keeping a file what it was costs a save. BM_QSaveFile is the floor:
// the archive into a QSaveFile and a rename, as saves were before.
// BM_SaveRenamed is SaveDatabaseFile on a file of one link (the lock, the
// owner and attributes copied, syncs, the rename); BM_SaveInPlace on a file
// with a second hard link (new contents, a backup of the old ones, the copy
// over the file). The targets: renamed within 1.2 times the floor, in place
// within 3 times.
#include "data/Archive.h"
#include "data/Database.h"
#include "file/DatabaseFile.h"
#include "file/QtByteDevice.h"
#include "tests/support/InventoryGenerator.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

QTemporaryDir& Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

void SetBytes(benchmark::State& state, const QString& path)
{
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_QSaveFile(benchmark::State& state)
{
    Database& db = GeneratedInventory(static_cast<int32_t>(state.range(0)));
    const QString path = Scratch().filePath("floor.dat");
    for (auto _ : state) {
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        QtByteDevice device(file);
        Archive archive(device, Archive::Direction::Store);
        db.Serialize(archive);
        archive.Close();
        file.commit();
    }
    SetBytes(state, path);
}

void BM_SaveRenamed(benchmark::State& state)
{
    Database& db = GeneratedInventory(static_cast<int32_t>(state.range(0)));
    const QString path = Scratch().filePath("renamed.dat");
    for (auto _ : state) SaveDatabaseFile(path, db);
    SetBytes(state, path);
}

void BM_SaveInPlace(benchmark::State& state)
{
    Database& db = GeneratedInventory(static_cast<int32_t>(state.range(0)));
    const QString path = Scratch().filePath("linked.dat");
    SaveDatabaseFile(path, db);
    ::link(QFile::encodeName(path).constData(), QFile::encodeName(Scratch().filePath("second name.dat")).constData());
    for (auto _ : state) SaveDatabaseFile(path, db);
    SetBytes(state, path);
}

}  // namespace

BENCHMARK(BM_QSaveFile)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveRenamed)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveInPlace)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
