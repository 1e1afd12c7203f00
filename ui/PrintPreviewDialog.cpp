/*
 * Shows a car list as pages and prints it from the same window. One QPrinter carries the paper and
 * resolution for the page count, the pictures and the job itself, so the preview follows whatever
 * the print dialog sets. The view owns the current page: buttons and the number field ask it to
 * move, and its signal comes back to update them. Printing goes to the device or into a PDF file,
 * and the window closes only after a finished job.
 */
#include "ui/PrintPreviewDialog.h"

#include "ui/CarListPrinter.h"
#include "ui/PrintJobs.h"
#include "ui/PrintPreviewView.h"
#include "ui/ProgramName.h"
#include "ui/platform/FailureReport.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QScreen>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

PrintPreviewDialog::PrintPreviewDialog(const CarListPrinter& list, const QString& name, QWidget* parent)
    : QDialog(parent),
      list_(list),
      view_(new PrintPreviewView(this)),
      pageField_(new QSpinBox(this)),
      pageCount_(new QLabel(this))
{
    setWindowTitle(CaptionAbout(tr("Print preview of %1").arg(name)));
    // OnPrint also takes this name as the title of a PDF.
    printer_.setDocName(name);
    view_->setAccessibleName(tr("Pages"));

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    first_ = bar->addAction(tr("First"), this, [this] { view_->ShowPage(0); });
    previous_ = bar->addAction(tr("Previous"), this, [this] { view_->ShowPage(view_->CurrentPage() - 1); });
    // Asked for once the number is in, not at each digit typed.
    pageField_->setKeyboardTracking(false);
    pageField_->setAccessibleName(tr("Page"));
    bar->addWidget(pageField_);
    bar->addWidget(pageCount_);
    next_ = bar->addAction(tr("Next"), this, [this] { view_->ShowPage(view_->CurrentPage() + 1); });
    last_ = bar->addAction(tr("Last"), this, [this] { view_->ShowPage(view_->PageCount() - 1); });
    bar->addSeparator();
    // The group is exclusive: choosing one zoom unchecks the other.
    auto* zoom = new QActionGroup(this);
    QAction* fitWidth =
        bar->addAction(tr("Fit width"), this, [this] { view_->SetZoom(PrintPreviewView::Zoom::FitWidth); });
    QAction* fitPage =
        bar->addAction(tr("Fit page"), this, [this] { view_->SetZoom(PrintPreviewView::Zoom::FitPage); });
    for (QAction* action : {fitWidth, fitPage}) {
        action->setCheckable(true);
        zoom->addAction(action);
    }
    // Matches the zoom the view starts with. Checking by code does not trigger the action, so the
    // view is not told.
    fitPage->setChecked(true);
    bar->addSeparator();
    QAction* print = bar->addAction(CarListPrinter::PrintCommandText(), this, &PrintPreviewDialog::OnPrint);
    print->setShortcut(QKeySequence::Print);
    bar->addAction(tr("Close"), this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(view_, 1);

    connect(view_, &PrintPreviewView::CurrentPageChanged, this, &PrintPreviewDialog::OnCurrentPageChanged);
    // The field counts pages from 1, the view from 0.
    connect(pageField_, &QSpinBox::valueChanged, this, [this](int number) { view_->ShowPage(number - 1); });
    // Comes after the connections, since the view announces its first page from here and that sets
    // the field and the buttons.
    LayOutPages();
    view_->setFocus();

    // A page about as tall as the screen allows, whole, and every command
    // in sight (in a longer language too).
    const QSize screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableSize();
    // With 1080 pixels of height this gives 810 of width, or more if the tool bar needs it, and a
    // window 972 high.
    const int width = std::max(screen.height() * 3 / 4, bar->sizeHint().width());
    resize(std::min(screen.width(), width), screen.height() * 9 / 10);
}

void PrintPreviewDialog::LayOutPages()
{
    const int pages = list_.PageCount(printer_);
    pageField_->setRange(1, pages);
    pageCount_->setText(tr("of %1").arg(QLocale().toString(pages)));
    // The size is in points, but the view uses only its proportions. The view calls the painter
    // back later, whenever a page is missing from its cache, so the pages always follow the
    // printer's settings of that moment.
    view_->SetPages(pages, printer_.pageLayout().fullRectPoints().size(),
                    [this](int page, QSize pixels) { return PagePicture(page, pixels); });
}

QImage PrintPreviewDialog::PagePicture(int page, QSize pixels) const
{
    const int resolution = printer_.resolution();
    const QPageLayout layout = printer_.pageLayout();
    const QRect paper = layout.fullRectPixels(resolution);
    // One byte a pixel, a quarter of what a 32-bit colour image would take.
    QImage image(pixels, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    // At the printer's resolution the fonts take the sizes they take on
    // paper; the page is only scaled down to the image.
    const int dotsPerMeter = qRound(resolution / 0.0254);
    // QImage wants dots per meter: 600 dots per inch make 600 / 0.0254, about 23622.
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on the painter counts in printer dots: paper 4960 dots wide on an image of 620
    // pixels scales by 0.125. The shift to the printable area's corner is in dots too, so it has
    // to follow the scaling.
    painter.scale(qreal(pixels.width()) / paper.width(), qreal(pixels.height()) / paper.height());
    painter.translate(layout.paintRectPixels(resolution).topLeft());
    list_.PaintPage(painter, printer_, page);
    return image;
}

void PrintPreviewDialog::OnCurrentPageChanged(int page)
{
    // Without the blocker, setValue would call ShowPage, and a view being scrolled by hand would
    // jump to the top of each page it reaches.
    const QSignalBlocker quiet(pageField_);
    pageField_->setValue(page + 1);
    const int lastPage = view_->PageCount() - 1;
    // On the first page there is nothing to go back to, on the last nothing ahead; a single page
    // disables all four.
    first_->setEnabled(page > 0);
    previous_->setEnabled(page > 0);
    next_->setEnabled(page < lastPage);
    last_->setEnabled(page < lastPage);
}

void PrintPreviewDialog::OnPrint()
{
    QPrintDialog dialog(&printer_, this);
    dialog.setMinMax(1, view_->PageCount());
    if (dialog.exec() != QDialog::Accepted) return;
    PageRange range;
    // The two numbers count only when the user chose a range; otherwise the range stays as
    // constructed.
    if (printer_.printRange() == QPrinter::PageRange) range = {printer_.fromPage(), printer_.toPage()};
    // Stays false after a cancel and after an exception alike.
    bool printed = false;
    RunReportingFailure(this, tr("Failed to print"), [&] {
        if (printer_.outputFormat() == QPrinter::PdfFormat) {
            // A file, as Export as PDF writes it: a cancelled job leaves
            // what was there before.
            printed = WritePdfFile(list_, printer_.outputFileName(), printer_.docName(), range, this,
                                   [this](QPdfWriter& pdf) {
                                       // The same resolution and page layout as the printer's, so
                                       // that the pages break in the file as they would on paper.
                                       pdf.setResolution(printer_.resolution());
                                       pdf.setPageLayout(printer_.pageLayout());
                                   });
            return;
        }
        bool cancelled = false;
        // A cancelled print run is dropped, not half sent to the printer.
        printed = PrintWithProgress(list_, printer_, range, this, [&] {
            printer_.abort();
            cancelled = true;
        });
        if (!printed && !cancelled)
            throw std::runtime_error(
                tr("The printer %1 did not take the job.").arg(printer_.printerName()).toStdString());
    });
    if (printed) {
        // Only a finished job closes the preview; after a cancel or a failure it stays for another
        // try.
        accept();
        return;
    }
    // The dialog may have chosen other paper.
    LayOutPages();
}
