// The window's commands that put the list on paper as it shows, sorted and
// filtered: Print… (Ctrl+P) through a preview, and Export as PDF…; both
// are in the list's menu.

#include "ui/CarListPrinter.h"
#include "ui/MainDialog.h"
#include "ui/ProgramName.h"
#include "ui/platform/FailureReport.h"
#include "ui/platform/FileDialog.h"

#include <QAction>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QSaveFile>
#include <QTableView>

#include <memory>
#include <stdexcept>

namespace {
// Paints the list with `printer` on `device`. A job of more than one page
// shows its progress over `owner`, with Cancel; `cancelled` runs when the
// user cancels, while the device is still being painted on. Returns
// whether every page was painted.
bool PrintWithProgress(const CarListPrinter& printer, QPagedPaintDevice& device, QWidget* owner,
                       const std::function<void()>& cancelled = {})
{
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
        progress->setLabelText(CarListPrinter::PageNumberText(std::min(done + 1, pages), pages));
        // A modal progress lets the events through itself, Cancel among them.
        progress->setValue(done);
        if (!progress->wasCanceled()) return true;
        if (cancelled) cancelled();
        return false;
    });
}
}  // namespace

void MainDialog::SetUpPrintCommands()
{
    printAction_ = new QAction(tr("Print…"), this);
    printAction_->setShortcut(QKeySequence(QKeySequence::Print));
    printAction_->setShortcutContext(Qt::WindowShortcut);
    connect(printAction_, &QAction::triggered, this, &MainDialog::OnPrint);
    addAction(printAction_);

    exportPdfAction_ = new QAction(tr("Export as PDF…"), this);
    connect(exportPdfAction_, &QAction::triggered, this, &MainDialog::OnExportPdf);
}

void MainDialog::OnPrint()
{
    const CarListPrinter printer(*carList->model(), document_->DisplayName(),
                                 QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    QPrintPreviewDialog preview(this);
    preview.printer()->setDocName(document_->DisplayName());
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* device) {
        // A cancelled print run is dropped, not half sent to the printer.
        PrintWithProgress(printer, *device, &preview, [device] { device->abort(); });
    });
    preview.exec();
}

void MainDialog::OnExportPdf()
{
    const QString path =
        ShowSaveFileDialog(this, tr("PDF files (*.pdf)|*.pdf|"), StartFolder(),
                           QFileInfo(document_->FileName()).completeBaseName() + QStringLiteral(".pdf"));
    if (path.isEmpty() || !MayOverwrite(path)) return;
    const CarListPrinter printer(*carList->model(), document_->DisplayName(),
                                 QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    RunReportingFailure(this, tr("Failed to export PDF"), [&] {
        // Written beside the file and put in its place only once whole: a
        // cancelled or failed export leaves the file as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error(file.errorString().toStdString());
        bool cancelled = false;
        bool printed = false;
        {
            QPdfWriter pdf(&file);
            pdf.setTitle(document_->DisplayName());
            pdf.setCreator(ProgramName());
            pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
            printed = PrintWithProgress(printer, pdf, this, [&cancelled] { cancelled = true; });
        }
        if (cancelled) return;
        if (!printed || !file.commit()) throw std::runtime_error(file.errorString().toStdString());
    });
}
