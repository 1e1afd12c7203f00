/*
 * Runs print jobs behind a progress dialog that can cancel them, and builds PDF files on top of
 * that. The printer calls back with the pages done so far, and the answer tells it whether to go
 * on. A PDF collects in a temporary file, which takes the target's place only on commit.
 */
#include "ui/PrintJobs.h"

#include "ui/ProgramName.h"

#include <QPdfWriter>
#include <QProgressDialog>
#include <QSaveFile>

#include <algorithm>
#include <memory>
#include <stdexcept>

bool PrintWithProgress(const CarListPrinter& printer, QPagedPaintDevice& device, PageRange range, QWidget* owner,
                       const std::function<void()>& cancelled)
{
    std::unique_ptr<QProgressDialog> progress;
    const auto shown = [&](int done, int pages) {
        // One page is painted before anyone could cancel it.
        if (pages <= 1) return true;
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(owner);
            progress->setWindowTitle(ProgramName());
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setRange(0, pages);
            progress->setMinimumDuration(0);
            // Reaching the last page neither hides nor resets the dialog; it goes when this
            // function returns.
            progress->setAutoClose(false);
            progress->setAutoReset(false);
        }
        // With 3 of 10 pages done the label names page 4; after the last one it stays at 10.
        progress->setLabelText(CarListPrinter::PageNumberText(std::min(done + 1, pages), pages));
        // A modal progress lets the events through itself, Cancel among them.
        progress->setValue(done);
        if (!progress->wasCanceled()) return true;
        if (cancelled) cancelled();
        return false;
    };
    return printer.Print(device, shown, range);
}

bool WritePdfFile(const CarListPrinter& printer, const QString& path, const QString& title, PageRange range,
                  QWidget* owner, const std::function<void(QPdfWriter&)>& setUp)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error(file.errorString().toStdString());
    bool cancelled = false;
    bool printed = false;
    {
        // The inner block ends the writer before commit, as its destructor finishes the PDF in the
        // file.
        QPdfWriter pdf(&file);
        pdf.setTitle(title);
        pdf.setCreator(ProgramName());
        setUp(pdf);
        printed = PrintWithProgress(printer, pdf, range, owner, [&cancelled] { cancelled = true; });
    }
    if (cancelled) return false;
    if (!printed || !file.commit()) throw std::runtime_error(file.errorString().toStdString());
    return true;
}
