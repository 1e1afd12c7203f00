// The window's commands that put the list on paper as it shows, sorted and
// filtered: Print… (Ctrl+P) through a preview, and Export as PDF…; both
// are in the list's menu.

#include "ui/CarListPrinter.h"
#include "ui/MainDialog.h"
#include "ui/PrintJobs.h"
#include "ui/PrintPreviewDialog.h"
#include "ui/platform/FailureReport.h"
#include "ui/platform/FileDialog.h"

#include <QAction>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTableView>

void MainDialog::SetUpPrintCommands()
{
    printAction_ = new QAction(CarListPrinter::PrintCommandText(), this);
    printAction_->setShortcut(QKeySequence(QKeySequence::Print));
    printAction_->setShortcutContext(Qt::WindowShortcut);
    connect(printAction_, &QAction::triggered, this, &MainDialog::OnPrint);
    // The list's menu exists only while it is open, so the window has to hold the action for
    // Ctrl+P to work. The PDF export below has no key and needs no such call.
    addAction(printAction_);

    exportPdfAction_ = new QAction(tr("Export as PDF…"), this);
    connect(exportPdfAction_, &QAction::triggered, this, &MainDialog::OnExportPdf);
}

void MainDialog::OnPrint()
{
    // Reads the model behind the list, not theDatabase.cars, which is how the sorting and the
    // filter reach the paper.
    const CarListPrinter printer(*carList->model(), document_->DisplayName(),
                                 QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    PrintPreviewDialog preview(printer, document_->DisplayName(), this);
    preview.exec();
}

void MainDialog::OnExportPdf()
{
    // completeBaseName drops only the last suffix: stock.old.csv is offered as stock.old.pdf.
    const QString path =
        ShowSaveFileDialog(this, tr("PDF files (*.pdf)|*.pdf|"), StartFolder(),
                           QFileInfo(document_->FileName()).completeBaseName() + QStringLiteral(".pdf"));
    // A cancelled dialog gives an empty path, which must be caught before MayOverwrite can ask
    // about it.
    if (path.isEmpty() || !MayOverwrite(path)) return;
    const CarListPrinter printer(*carList->model(), document_->DisplayName(),
                                 QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    RunReportingFailure(this, tr("Failed to export PDF"), [&] {
        // The callback sets margins of 15 mm on all four sides.
        WritePdfFile(printer, path, document_->DisplayName(), {}, this,
                     [](QPdfWriter& pdf) { pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter); });
    });
}
