/*
 * Prints the whole list, with a modal progress dialog that appears once the job proves longer than
 * one page.
 */
#include "ui/PrintProgress.h"

#include "ui/CarListPrinter.h"
#include "ui/ProgramName.h"

#include <QProgressDialog>

#include <algorithm>
#include <memory>

bool PrintWithProgress(const CarListPrinter& printer, QPagedPaintDevice& device, QWidget* owner,
                       const std::function<void()>& cancelled)
{
    // Declared outside the callback, so that one dialog serves all its calls and closes when the
    // job returns.
    std::unique_ptr<QProgressDialog> progress;
    return printer.Print(device, [&](int done, int pages) {
        // One page is painted before anyone could cancel it.
        if (pages <= 1) return true;
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(owner);
            progress->setWindowTitle(ProgramName());
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setRange(0, pages);
            progress->setMinimumDuration(0);
            progress->setAutoClose(false);
            progress->setAutoReset(false);
        }
        // After 2 of 5 pages the label names page 3.
        progress->setLabelText(CarListPrinter::PageNumberText(std::min(done + 1, pages), pages));
        // A modal progress lets the events through itself, Cancel among them.
        progress->setValue(done);
        if (!progress->wasCanceled()) return true;
        // Empty by default, and calling an empty std::function would throw.
        if (cancelled) cancelled();
        return false;
    });
}
