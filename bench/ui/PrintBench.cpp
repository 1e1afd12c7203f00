// A million cars to PDF, in the real window's list order, against copying
// every row in the same run: the export paints and compresses what the
// copy only formats, so the ratio says what a page costs over its text.
// The counters also give the pages, the file's size and the most resident
// memory the export added while it painted, which must stay flat: pages
// go to the file one at a time.
//
// The preview of ten thousand and of a million cars, opened and stepped
// to its last page and back: the memory it adds is that of the few pages
// it keeps, the same whatever the number of pages.
#include "bench/ResidentMemory.h"
#include "bench/ui/BigWindow.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/QtScratchFolder.h"
#include "ui/CarListPrinter.h"
#include "ui/MainDialog.h"
#include "ui/PrintPreviewDialog.h"
#include "ui/PrintPreviewView.h"

#include <QFile>
#include <QPdfWriter>
#include <QTableView>
#include <QTest>
#include <QWindow>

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

void BM_PreviewToTheLastPage(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kPagesBack = 50;
    BigWindow big(static_cast<int32_t>(state.range(0)));
    MainDialog& window = big.window;
    const CarListPrinter printer(*CarList(window)->model(), QStringLiteral("cars.dat"), QStringLiteral("2026-12-18"));
    Clock::duration open{}, last{}, back{};
    int pages = 0;
    int64_t added = 0;
    int64_t openedAdded = 0;
    int64_t listAlone = 0;  // the whole process with the list shown
    for (auto _ : state) {
        ReturnFreedMemory();
        const int64_t before = ResidentBytes().value_or(0);
        listAlone = before;
        auto start = Clock::now();
        PrintPreviewDialog preview(printer, QStringLiteral("cars.dat"), &window);
        preview.show();
        while (!preview.windowHandle()->isExposed()) QCoreApplication::processEvents();
        auto* view = preview.findChild<PrintPreviewView*>();
        view->viewport()->repaint();
        open += Clock::now() - start;
        const int64_t opened = ResidentBytes().value_or(0) - before;

        start = Clock::now();
        QTest::keyClick(view, Qt::Key_End);
        view->viewport()->repaint();
        last += Clock::now() - start;

        start = Clock::now();
        for (int page = 0; page < kPagesBack; ++page) {
            QTest::keyClick(view, Qt::Key_PageUp);
            view->viewport()->repaint();
        }
        back += Clock::now() - start;
        pages = view->PageCount();
        if (view->CurrentPage() != pages - 1 - kPagesBack) state.SkipWithError("the preview did not page back");
        added = std::max(added, ResidentBytes().value_or(0) - before);
        openedAdded = std::max(openedAdded, opened);
    }
    const auto perIteration = [&](Clock::duration total, int steps = 1) {
        return std::chrono::duration<double, std::milli>(total).count() /
               static_cast<double>(state.iterations() * steps);
    };
    state.counters["pages"] = pages;
    state.counters["open_ms"] = perIteration(open);
    state.counters["last_page_ms"] = perIteration(last);
    state.counters["page_back_ms"] = perIteration(back, kPagesBack);
    state.counters["opened_resident_mb"] = double(openedAdded) / (1 << 20);
    state.counters["added_resident_mb"] = double(added) / (1 << 20);
    state.counters["list_resident_mb"] = double(listAlone) / (1 << 20);
}
BENCHMARK(BM_PreviewToTheLastPage)->Arg(10'000)->Arg(BigWindow::kCars)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace
