// Print… and Export as PDF… on the real window: the PDF read back as text
// (pdftotext, Debian poppler-utils) holds the list as the window shows it;
// the preview goes from page to page and prints what it shows.

#include "data/Database.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/TestInventory.h"
#include "ui/CarListModel.h"
#include "ui/CarListPrinter.h"
#include "ui/FindBar.h"
#include "ui/MainDialog.h"
#include "ui/PageImageCache.h"
#include "ui/PrintPreviewDialog.h"
#include "ui/PrintPreviewView.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace {
// A PDF as pdftotext lays it out: its pages' lines.
struct PdfText {
    // Blank lines are left out, so the first entry of a page is its header line.
    QList<QStringList> pages;
    QStringList plates;  // the last cell of each row under the headings, page after page
};

// It matches the five headings alone on a line, with whatever spacing the layout gives them.
// ReadPdf starts collecting rows after such a line, and the PDF test counts them to see that a
// page has its headings exactly once.
const QRegularExpression kHeadings(QStringLiteral("^\\s*ID\\s+Brand\\s+Model\\s+Year\\s+Plate no\\.\\s*$"));
const QRegularExpression kPageNumber(QStringLiteral("^\\s*Page (\\d+) of (\\d+)\\s*$"));

// If pdftotext fails or takes over a minute, this only warns and returns what output there was.
// The failure then shows in the caller's comparisons.
PdfText ReadPdf(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        qWarning("pdftotext failed: %s", pdftotext.readAllStandardError().constData());
    PdfText pdf;
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
    // A form feed ends each page, so splitting the text of three pages gives four pieces, the last
    // one empty. Left in, it would count as a page too many.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    for (const QString& page : pages) {
        const QStringList lines = page.split(u'\n', Qt::SkipEmptyParts);
        pdf.pages << lines;
        // This starts afresh for each page, so the header lines above the headings are never taken
        // for rows.
        bool underHeadings = false;
        for (const QString& line : lines) {
            // The footer ends the rows. Without this stop, "Page 1 of 9" would add "9" as a plate.
            if (kPageNumber.match(line).hasMatch()) break;
            // The last word of the line is the plate, which holds only for plates without spaces:
            // "T-3" comes back whole, but "T 603" would come back as "603".
            if (underHeadings && !line.trimmed().isEmpty()) pdf.plates << line.split(u' ', Qt::SkipEmptyParts).last();
            // Set after the test above, so that the headings line itself does not become a row.
            underHeadings = underHeadings || kHeadings.match(line).hasMatch();
        }
    }
    return pdf;
}

// Lets a progress window run to its end, noting how many pages it counted.
ModalAnswerer::Step WatchProgress(int* pages)
{
    // The step reads the maximum and presses nothing. The int must outlive the answerer, since the
    // step writes to it only once the progress window is up.
    return ModalAnswerer::Drive<QProgressDialog>([pages](QProgressDialog& progress) { *pages = progress.maximum(); });
}

ModalAnswerer::Step CancelProgress()
{
    return ModalAnswerer::Drive<QProgressDialog>(
        [](QProgressDialog& progress) { QTest::mouseClick(progress.findChild<QPushButton*>(), Qt::LeftButton); });
}

// Prints pages `from` to `to` (all with 0) to the PDF file at `path`, as a
// user chooses them in Qt's own print dialog.
ModalAnswerer::Step PrintToFile(const QString& path, int from = 0, int to = 0)
{
    // Path and range are captured by value, because the step runs after PrintToFile has returned.
    return ModalAnswerer::Drive<QPrintDialog>([=](QPrintDialog& dialog) {
        // The widgets are found by the object names Qt gives them in its own dialog. If one is
        // missing, the check leaves the lambda before accept(), so nothing is printed with
        // settings half made.
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        QVERIFY2(name && name->isVisible(), "the print dialog offers no file to print to");
        name->setText(path);
        if (from != 0) {
            auto* range = dialog.findChild<QRadioButton*>(QStringLiteral("printRange"));
            auto* first = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
            auto* last = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
            QVERIFY2(range && first && last, "the print dialog offers no range of pages");
            // The two numbers count only while the range button is chosen.
            range->setChecked(true);
            first->setValue(from);
            last->setValue(to);
        }
        dialog.accept();
    });
}

PrintPreviewView& ViewOf(const PrintPreviewDialog& preview) { return *preview.findChild<PrintPreviewView*>(); }

// The text must match exactly, as in "Fit width". An action that is renamed ends the whole run at
// qFatal, which does not return.
QAction& ActionOf(const PrintPreviewDialog& preview, const QString& text)
{
    for (QAction* action : preview.findChildren<QAction*>())
        if (action->text() == text) return *action;
    qFatal("the preview has no action %s", qPrintable(text));
}
}  // namespace

// The cars live in the global theDatabase, which the tests share. So init() empties it and makes a
// new folder before each test and each data row, and cleanup() takes the window down first, even
// after a failed check.
class PrintTest : public QObject {
    Q_OBJECT
private:
    // Declared before the window, so that it is destroyed after it.
    std::unique_ptr<QtScratchFolder> folder_;
    std::unique_ptr<MainDialog> window_;

    // 10,000 Volvos and three Tatras, in a window named after fleet.dat.
    MainDialog& ShowFleet()
    {
        AddTestCars(theDatabase, 10000, u"Volvo");
        // The plates are out of order on purpose of the comparison: file order gives T-3, T-1,
        // T-2, descending order T-3, T-2, T-1.
        AddTestCar(theDatabase, u"Tatra", u"603", 1962, u"T-3");
        AddTestCar(theDatabase, u"Tatra", u"613", 1980, u"T-1");
        AddTestCar(theDatabase, u"Tatra", u"87", 1937, u"T-2");
        window_ = ShowMainWindow(folder_->Path("fleet.dat"));
        return *window_;
    }

private slots:
    void initTestCase()
    {
        // A skip here skips every test of the class, not just one.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (Debian poppler-utils) is not installed");
    }
    void init()
    {
        theDatabase.Clear();
        folder_ = std::make_unique<QtScratchFolder>();
    }
    void cleanup() { window_.reset(); }

    void thePdfHoldsTheListAsShown_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::newRow("file order") << "file order";
        QTest::newRow("plates descending") << "plates descending";
        QTest::newRow("found") << "found";
    }
    void thePdfHoldsTheListAsShown()
    {
        QFETCH(QString, shown);
        MainDialog& window = ShowFleet();
        if (shown == "plates descending") {
            // The first click sorts ascending, the second turns the order round.
            ClickHeading(window, CarListModel::PlateColumn);
            ClickHeading(window, CarListModel::PlateColumn);
        }
        if (shown == "found") {
            window.ShowFindBar();
            // Lower case finds the brand too: 3 of the 10003 cars stay in the list.
            FindBarOf(window)->findEdit->setText("tatra");
        }
        const QStringList plates = ShownPlates(window);
        QCOMPARE(plates.size(), shown == "found" ? 3 : 10003);

        const QString path = folder_->Path("fleet.pdf");
        SeenFileDialog dialog;
        int progressPages = 0;
        std::vector<ModalAnswerer::Step> steps{ModalAnswerer::ChooseFile(path, &dialog)};
        // The three found cars fit on one page, as checked below, and a job that short shows no
        // progress window to answer.
        if (shown != "found") steps.push_back(WatchProgress(&progressPages));
        {
            // The answerer must be in place before the export starts, as the export opens its
            // dialogs within the call below.
            ModalAnswerer answerer(std::move(steps));
            window.OnExportPdf();
        }
        QVERIFY(dialog.saving);
        QCOMPARE(dialog.initialName, QStringLiteral("fleet.pdf"));
        QCOMPARE(dialog.nameFilters, QStringList{"PDF files (*.pdf)"});

        const PdfText pdf = ReadPdf(path);
        // One comparison covers both order and completeness: a row lost, doubled or moved at a
        // page break makes the lists differ.
        QCOMPARE(pdf.plates, plates);
        const int pages = static_cast<int>(pdf.pages.size());
        QCOMPARE(pages > 1, shown != "found");
        // The progress window must have counted the same pages as the finished file holds.
        if (shown != "found") QCOMPARE(progressPages, pages);
        const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
        for (int page = 0; page < pages; ++page) {
            const QStringList& lines = pdf.pages[page];
            // The page header carries both the file's name and today's date in the locale's short
            // format.
            QVERIFY2(lines.first().contains("fleet.dat") && lines.first().contains(date), qPrintable(lines.first()));
            QCOMPARE(lines.filter(kHeadings).size(), 1);
            const QStringList numbers = lines.filter(kPageNumber);
            QCOMPARE(numbers.size(), 1);
            QCOMPARE(numbers.first().trimmed(), QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
        }
    }

    void cancellingLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<bool>("oldFile");
        QTest::newRow("no file") << false;
        QTest::newRow("an older file") << true;
    }
    void cancellingLeavesTheFileAsItWas()
    {
        QFETCH(bool, oldFile);
        MainDialog& window = ShowFleet();
        const QString path = oldFile ? folder_->Write("fleet.pdf", "the older one") : folder_->Path("fleet.pdf");
        std::vector<ModalAnswerer::Step> steps{ModalAnswerer::ChooseFile(path)};
        // Steps stand in the order the dialogs come: the question about overwriting appears only
        // when the file exists, and before any page is printed.
        if (oldFile) steps.push_back(ModalAnswerer::Press(QMessageBox::Yes));
        steps.push_back(CancelProgress());
        {
            ModalAnswerer answerer(std::move(steps));
            window.OnExportPdf();
        }
        // No partial file may remain. The older file must keep its bytes although the user agreed
        // to overwrite it, so the export may not touch it before it is complete.
        QCOMPARE(folder_->Files(), oldFile ? QStringList{"fleet.pdf"} : QStringList{});
        if (oldFile) QCOMPARE(folder_->Read("fleet.pdf"), QByteArray("the older one"));
    }

    void ctrlPOpensThePreviewOfTheList()
    {
        MainDialog& window = ShowFleet();
        QString caption;
        int pages = 0;
        bool closed = false;
        {
            ModalAnswerer answerer({ModalAnswerer::Drive<PrintPreviewDialog>([&](PrintPreviewDialog& preview) {
                caption = preview.windowTitle();
                pages = ViewOf(preview).PageCount();
                // The key goes to the view, which has the focus in real use, and must still close
                // the dialog around it. What the step sees is kept in locals and compared after
                // the key click below has returned.
                QTest::keyClick(&ViewOf(preview), Qt::Key_Escape);
                closed = !preview.isVisible();
            })});
            QTest::keyClick(CarList(window), Qt::Key_P, Qt::ControlModifier);
        }
        QCOMPARE(caption, QStringLiteral("Print preview of fleet.dat - Ostrivan"));
        QVERIFY(pages > 1);
        QVERIFY(closed);
    }

    void thePreviewGoesFromPageToPage()
    {
        MainDialog& window = ShowFleet();
        const CarListPrinter list(*CarList(window)->model(), QStringLiteral("fleet.dat"), QStringLiteral("today"));
        PrintPreviewDialog preview(list, QStringLiteral("fleet.dat"), &window);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        PrintPreviewView& view = ViewOf(preview);
        auto& field = *preview.findChild<QSpinBox*>();
        const int last = view.PageCount();
        // The view and the printer must divide the list alike, or the preview would show other
        // pages than those printed.
        QCOMPARE(last, list.PageCount(preview.printer()));
        // With at least four pages, last - 2 is 2 or more, so the typed page is neither the first
        // nor the last.
        QVERIFY(last > 3);
        QVERIFY(preview.findChild<QLabel*>()->text() == QStringLiteral("of %1").arg(last));
        QCOMPARE(field.maximum(), last);

        // The key is captured by value because the inner lambda runs later, in the loop, when this
        // call's parameter is gone.
        const auto key = [&](Qt::Key key) { return [&view, key] { QTest::keyClick(&view, key); }; };
        const auto press = [&](const char* text) {
            return [&preview, text] { ActionOf(preview, QString::fromUtf8(text)).trigger(); };
        };
        struct Step {
            const char* name;
            std::function<void()> act;
            int page;  // shown after it, from 1
        };
        // Each step starts where the one before it ended, so the order matters: "Page Up" gives
        // last - 1 only because "Page Down on the last" stayed on the last page. A step put in
        // between changes what the following ones must expect.
        const Step steps[] = {
            {"End", key(Qt::Key_End), last},
            {"Page Down on the last", key(Qt::Key_PageDown), last},
            {"Page Up", key(Qt::Key_PageUp), last - 1},
            {"Home", key(Qt::Key_Home), 1},
            {"Page Up on the first", key(Qt::Key_PageUp), 1},
            {"Page Down", key(Qt::Key_PageDown), 2},
            {"Last", press("Last"), last},
            {"Previous", press("Previous"), last - 1},
            {"First", press("First"), 1},
            {"Next", press("Next"), 2},
            {"a page number typed",
             [&] {
                 // Selecting everything first makes the typed digits replace the old number
                 // instead of joining it.
                 field.selectAll();
                 QTest::keyClicks(&field, QString::number(last - 2));
                 QTest::keyClick(&field, Qt::Key_Enter);
             },
             last - 2},
            {"Fit width keeps the page", press("Fit width"), last - 2},
            {"scrolled to the end", [&] { view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum()); },
             last},
            {"Fit page keeps the page", press("Fit page"), last},
            {"scrolled to the middle",
             [&] { view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2); }, (last + 1) / 2},
        };
        for (const Step& step : steps) {
            step.act();
            // The view counts pages from 0 and the field from 1. Both are checked after every
            // step, so neither can move without the other.
            QVERIFY2(view.CurrentPage() + 1 == step.page && field.value() == step.page,
                     qPrintable(QStringLiteral("%1: page %2 shown, %3 in the field, %4 meant")
                                    .arg(step.name)
                                    .arg(view.CurrentPage() + 1)
                                    .arg(field.value())
                                    .arg(step.page)));
            const bool first = step.page == 1, lastOne = step.page == last;
            QCOMPARE(ActionOf(preview, "First").isEnabled(), !first);
            QCOMPARE(ActionOf(preview, "Next").isEnabled(), !lastOne);
        }
    }

    // The page used longest ago goes first; a page kept is never painted twice.
    void thePreviewKeepsTheLastPagesShown()
    {
        // With room for three, page 3 pushes out page 1, as page 0 was used again meanwhile. Then
        // 1 pushes out 2, and 2 pushes out 0, while the final 2 is still kept. A cache that
        // dropped the page painted first would paint only 0, 1, 2, 3.
        PageImageCache cache(3);
        QList<int> painted;
        for (const int page : {0, 1, 2, 0, 3, 1, 2, 2}) {
            const QImage& image = cache.Image(page, [&painted](int which) {
                painted << which;
                QImage one(1, 1, QImage::Format_Grayscale8);
                // The page number serves as the gray value, so the pixel read below tells which
                // page's image came back, also when nothing was painted.
                one.fill(which);
                return one;
            });
            QCOMPARE(qGray(image.pixel(0, 0)), page);
        }
        QCOMPARE(painted, (QList<int>{0, 1, 2, 3, 1, 2}));
    }

    void printingFromThePreview_data()
    {
        QTest::addColumn<int>("from");  // 0: every page
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("every page") << 0 << 0 << false;
        QTest::newRow("page 3 alone") << 3 << 3 << false;
        QTest::newRow("cancelled") << 0 << 0 << true;
    }
    // Printed, the pages are the preview's and it closes; cancelled, it
    // stays open where it was and the file is not made.
    void printingFromThePreview()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, cancelled);
        MainDialog& window = ShowFleet();
        ClickHeading(window, CarListModel::PlateColumn);
        ClickHeading(window, CarListModel::PlateColumn);
        const CarListPrinter list(*CarList(window)->model(), QStringLiteral("fleet.dat"), QStringLiteral("today"));
        PrintPreviewDialog preview(list, QStringLiteral("fleet.dat"), &window);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        PrintPreviewView& view = ViewOf(preview);
        // This leaves the first page, so that the cancelled case can tell a preview that stayed
        // where it was from one that went back to the start.
        QTest::keyClick(&view, Qt::Key_PageDown);
        const int pages = view.PageCount();
        const QString path = folder_->Path("printed.pdf");
        int progressPages = 0;
        {
            // A job of one page is done before its progress could show.
            std::vector<ModalAnswerer::Step> steps{PrintToFile(path, from, to)};
            if (from == 0 || from != to) steps.push_back(cancelled ? CancelProgress() : WatchProgress(&progressPages));
            ModalAnswerer answerer(std::move(steps));
            QTest::keyClick(&view, Qt::Key_P, Qt::ControlModifier);
        }
        QCOMPARE(preview.isVisible(), cancelled);
        if (cancelled) {
            // Counted from 0, this is the second page, reached by the Page Down above.
            QCOMPARE(view.CurrentPage(), 1);
            QCOMPARE(folder_->Files(), QStringList{});
            return;
        }
        const PdfText pdf = ReadPdf(path);
        // Pages 3 to 3 make 3 - 3 + 1 = 1 page.
        const int printed = from == 0 ? pages : to - from + 1;
        QCOMPARE(static_cast<int>(pdf.pages.size()), printed);
        if (printed > 1) QCOMPARE(progressPages, printed);
        // The page count checked above keeps last() from being called on an empty list.
        const QStringList& lastLines = pdf.pages.last();
        // A page printed alone keeps its number in the whole list: page 3 still reads "Page 3 of"
        // all the pages, not "Page 1 of 1".
        QCOMPARE(lastLines.filter(kPageNumber).first().trimmed(),
                 QStringLiteral("Page %1 of %2").arg(from == 0 ? pages : to).arg(pages));
        const QStringList shown = ShownPlates(window);
        // Full pages, each of as many rows.
        const auto perPage = pdf.plates.size() / printed;
        // If page 3 alone holds 50 rows, they must be the 50 shown from index (3 - 1) * 50 = 100.
        // For every page the offset is 0, so a short last page does no harm there. A range from a
        // later page that includes a short last page would make perPage too small and the offset
        // wrong.
        QCOMPARE(pdf.plates, shown.mid((qMax(from, 1) - 1) * perPage, pdf.plates.size()));
    }
};

QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
