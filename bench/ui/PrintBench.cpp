// A million cars to PDF, in the real window's list order, against copying
// every row in the same run: the export paints and compresses what the
// copy only formats, so the ratio says what a page costs over its text.
// The counters also give the pages, the file's size and the most resident
// memory the export added while it painted, which must stay flat: pages
// go to the file one at a time.
#include "bench/ResidentMemory.h"
#include "bench/ui/BigWindow.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/QtScratchFolder.h"
#include "ui/CarListPrinter.h"
#include "ui/MainDialog.h"

#include <QFile>
#include <QPdfWriter>
#include <QTableView>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {
void BM_ExportPdfAgainstCopy(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    BigWindow big;
    MainDialog& window = big.window;
    const QtScratchFolder folder;
    const QString path = folder.Path("cars.pdf");
    Clock::duration copy{}, pdf{};
    int pages = 0;
    int64_t mostAdded = 0;
    for (auto _ : state) {
        {
            const auto start = Clock::now();
            CarList(window)->selectAll();
            window.OnCopyCars();
            copy += Clock::now() - start;
        }
        ReturnFreedMemory();
        const int64_t before = ResidentBytes().value_or(0);
        const auto start = Clock::now();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) state.SkipWithError("the PDF could not be made");
        {
            QPdfWriter writer(&file);
            writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
            const CarListPrinter printer(*CarList(window)->model(), QStringLiteral("cars.dat"),
                                         QStringLiteral("2026-12-18"));
            const bool printed = printer.Print(writer, [&](int, int all) {
                pages = all;
                mostAdded = std::max(mostAdded, ResidentBytes().value_or(0) - before);
                return true;
            });
            if (!printed) state.SkipWithError("the list was not printed");
        }
        file.close();
        const auto took = Clock::now() - start;
        pdf += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    const auto perIteration = [&](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
    };
    state.counters["pages"] = pages;
    state.counters["pdf_mb"] = double(QFile(path).size()) / (1 << 20);
    state.counters["most_added_resident_mb"] = double(mostAdded) / (1 << 20);
    state.counters["copy_ms"] = perIteration(copy);
    state.counters["pdf_ms"] = perIteration(pdf);
    state.counters["ratio"] = perIteration(pdf) / perIteration(copy);
}
BENCHMARK(BM_ExportPdfAgainstCopy)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace
