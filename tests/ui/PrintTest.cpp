// Print… and Export as PDF… on the real window: the PDF read back as text
// (pdftotext, Debian poppler-utils) holds the list as the window shows it.

#include "data/Database.h"
#include "tests/support/MainWindowDriver.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtScratchFolder.h"
#include "tests/support/TestInventory.h"
#include "ui/CarListModel.h"
#include "ui/FindBar.h"
#include "ui/MainDialog.h"

#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {
// A PDF as pdftotext lays it out: its pages' lines.
struct PdfText {
    QList<QStringList> pages;
    QStringList plates;  // the last cell of each row under the headings, page after page
};

const QRegularExpression kHeadings(QStringLiteral("^\\s*ID\\s+Brand\\s+Model\\s+Year\\s+Plate no\\.\\s*$"));
const QRegularExpression kPageNumber(QStringLiteral("^\\s*Page (\\d+) of (\\d+)\\s*$"));

PdfText ReadPdf(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        qWarning("pdftotext failed: %s", pdftotext.readAllStandardError().constData());
    PdfText pdf;
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    for (const QString& page : pages) {
        const QStringList lines = page.split(u'\n', Qt::SkipEmptyParts);
        pdf.pages << lines;
        bool underHeadings = false;
        for (const QString& line : lines) {
            if (kPageNumber.match(line).hasMatch()) break;
            if (underHeadings && !line.trimmed().isEmpty()) pdf.plates << line.split(u' ', Qt::SkipEmptyParts).last();
            underHeadings = underHeadings || kHeadings.match(line).hasMatch();
        }
    }
    return pdf;
}

// Lets a progress window run to its end, noting how many pages it counted.
ModalAnswerer::Step WatchProgress(int* pages)
{
    return ModalAnswerer::Drive<QProgressDialog>([pages](QProgressDialog& progress) { *pages = progress.maximum(); });
}

ModalAnswerer::Step CancelProgress()
{
    return ModalAnswerer::Drive<QProgressDialog>(
        [](QProgressDialog& progress) { QTest::mouseClick(progress.findChild<QPushButton*>(), Qt::LeftButton); });
}
}  // namespace

class PrintTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QtScratchFolder> folder_;
    std::unique_ptr<MainDialog> window_;

    // 10,000 Volvos and three Tatras, in a window named after fleet.dat.
    MainDialog& ShowFleet()
    {
        AddTestCars(theDatabase, 10000, u"Volvo");
        AddTestCar(theDatabase, u"Tatra", u"603", 1962, u"T-3");
        AddTestCar(theDatabase, u"Tatra", u"613", 1980, u"T-1");
        AddTestCar(theDatabase, u"Tatra", u"87", 1937, u"T-2");
        window_ = ShowMainWindow(folder_->Path("fleet.dat"));
        return *window_;
    }

private slots:
    void initTestCase()
    {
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
            ClickHeading(window, CarListModel::PlateColumn);
            ClickHeading(window, CarListModel::PlateColumn);
        }
        if (shown == "found") {
            window.ShowFindBar();
            FindBarOf(window)->findEdit->setText("tatra");
        }
        const QStringList plates = ShownPlates(window);
        QCOMPARE(plates.size(), shown == "found" ? 3 : 10003);

        const QString path = folder_->Path("fleet.pdf");
        SeenFileDialog dialog;
        int progressPages = 0;
        std::vector<ModalAnswerer::Step> steps{ModalAnswerer::ChooseFile(path, &dialog)};
        if (shown != "found") steps.push_back(WatchProgress(&progressPages));
        {
            ModalAnswerer answerer(std::move(steps));
            window.OnExportPdf();
        }
        QVERIFY(dialog.saving);
        QCOMPARE(dialog.initialName, QStringLiteral("fleet.pdf"));
        QCOMPARE(dialog.nameFilters, QStringList{"PDF files (*.pdf)"});

        const PdfText pdf = ReadPdf(path);
        QCOMPARE(pdf.plates, plates);
        const int pages = static_cast<int>(pdf.pages.size());
        QCOMPARE(pages > 1, shown != "found");
        if (shown != "found") QCOMPARE(progressPages, pages);
        const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
        for (int page = 0; page < pages; ++page) {
            const QStringList& lines = pdf.pages[page];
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
        if (oldFile) steps.push_back(ModalAnswerer::Press(QMessageBox::Yes));
        steps.push_back(CancelProgress());
        {
            ModalAnswerer answerer(std::move(steps));
            window.OnExportPdf();
        }
        QCOMPARE(folder_->Files(), oldFile ? QStringList{"fleet.pdf"} : QStringList{});
        if (oldFile) QCOMPARE(folder_->Read("fleet.pdf"), QByteArray("the older one"));
    }

    void ctrlPOpensThePreviewOfTheList()
    {
        AddTestCar(theDatabase, u"Volvo", u"240", 1988, u"ZERO");
        window_ = ShowMainWindow();
        int previewPages = 0;
        {
            ModalAnswerer answerer({ModalAnswerer::Drive<QPrintPreviewDialog>([&](QPrintPreviewDialog& preview) {
                previewPages = preview.findChild<QPrintPreviewWidget*>()->pageCount();
                preview.close();
            })});
            QTest::keyClick(CarList(*window_), Qt::Key_P, Qt::ControlModifier);
        }
        QCOMPARE(previewPages, 1);
    }
};

QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
