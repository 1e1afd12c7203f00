/*
 * Paints a table model as numbered pages with a heading, column titles and a foot line. LayOut
 * turns a device's size and fonts into positions, PagesOf derives the page count from them, and
 * PaintPageOf draws one page. Printing, counting and previewing share these steps, so they break
 * pages alike for the same device. Rows are read from the model while painting, so it must stay
 * unchanged during a job.
 */
#include "ui/CarListPrinter.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {
// The share of the page's width each column gets: ids and years are
// short, names and plates may be long and are cut with "…".
constexpr int kColumnWeights[] = {3, 5, 5, 2, 5};
constexpr qreal kTextPoints = 9;
constexpr qreal kTitlePoints = 12;

// In device pixels; `width` leaves out the gap before the next column.
struct Column {
    int x = 0;
    int width = 0;
};

// Where everything goes on a page, measured once for the whole job.
struct PageLayout {
    QFont text;
    QFont bold;
    QFont title;
    int width = 0;
    int lineHeight = 0;
    int titleHeight = 0;
    int headingsTop = 0;
    int rowsTop = 0;
    int footTop = 0;
    // At least 1, since PagesOf divides by it.
    int rowsPerPage = 1;
    std::vector<Column> columns;
};

// The columns printed: the model's, as many as have a share.
int PrintedColumns(const QAbstractItemModel& rows)
{
    return std::min(rows.columnCount(), static_cast<int>(std::size(kColumnWeights)));
}

PageLayout LayOut(const QPaintDevice& device, int columnCount)
{
    PageLayout layout;
    // Tied to the device, so that point sizes follow its resolution and not the screen's.
    layout.text = QFont(QGuiApplication::font(), &device);
    layout.text.setPointSizeF(kTextPoints);
    // No ligatures where the script does without: "fl" stays two letters
    // for whoever searches or copies the PDF's text, and it paints faster.
    layout.text.setStyleStrategy(QFont::PreferNoShaping);
    layout.bold = layout.text;
    layout.bold.setBold(true);
    layout.title = layout.bold;
    layout.title.setPointSizeF(kTitlePoints);

    const QFontMetrics text(layout.text, &device);
    layout.width = device.width();
    layout.lineHeight = text.lineSpacing() * 5 / 4;
    layout.titleHeight = QFontMetrics(layout.title, &device).lineSpacing();
    layout.headingsTop = layout.titleHeight + layout.lineHeight / 2;
    layout.rowsTop = layout.headingsTop + layout.lineHeight + layout.lineHeight / 4;
    layout.footTop = device.height() - layout.lineHeight;
    // With a line of 20, a title of 24 and a page 1020 high, rows start at 24 + 10 + 20 + 5 = 59
    // and the foot at 1000. Half a line stays free above the foot, so (1000 - 10 - 59) / 20 gives
    // 46 rows.
    layout.rowsPerPage = std::max(1, (layout.footTop - layout.lineHeight / 2 - layout.rowsTop) / layout.lineHeight);

    int totalWeight = 0;
    for (int column = 0; column < columnCount; ++column) totalWeight += kColumnWeights[column];
    const int gap = text.averageCharWidth();
    int x = 0;
    for (int column = 0; column < columnCount; ++column) {
        // Multiplied before dividing, as the share alone would round to 0. On a width of 1000 the
        // five weights, 20 in total, give 150, 250, 250, 100 and 250; rounding down keeps the sum
        // within the page.
        const int width = layout.width * kColumnWeights[column] / std::max(1, totalWeight);
        layout.columns.push_back({x, std::max(1, width - gap)});
        x += width;
    }
    return layout;
}

// Draws `text` on the line whose top is `top`, from `x`, cut to `width`.
void DrawLine(QPainter& painter, int x, int top, int width, int lineHeight, const QString& text)
{
    // Measures with the painter's current font, so callers set the font first.
    const QFontMetrics metrics = painter.fontMetrics();
    // drawText wants the baseline, not the top: a font 16 high with ascent 13 in a line of 20 sits
    // at top + 2 + 13.
    const int baseline = top + (lineHeight - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPoint(x, baseline), metrics.elidedText(text, Qt::ElideRight, width, Qt::TextSingleLine));
}

void DrawHeading(QPainter& painter, const PageLayout& layout, const QString& title, const QString& date,
                 const QAbstractItemModel& rows)
{
    painter.setFont(layout.title);
    const int dateWidth = painter.fontMetrics().horizontalAdvance(date);
    // Twice the date's width is kept back, once for the date and once as space before it: on 1000
    // with a date of 120, the title ends by 760 and the date starts at 880.
    DrawLine(painter, 0, 0, std::max(1, layout.width - 2 * dateWidth), layout.titleHeight, title);
    DrawLine(painter, layout.width - dateWidth, 0, dateWidth, layout.titleHeight, date);

    painter.setFont(layout.bold);
    for (size_t column = 0; column < layout.columns.size(); ++column)
        DrawLine(painter, layout.columns[column].x, layout.headingsTop, layout.columns[column].width, layout.lineHeight,
                 rows.headerData(static_cast<int>(column), Qt::Horizontal).toString());
    const int rule = layout.headingsTop + layout.lineHeight;
    painter.drawLine(0, rule, layout.width, rule);
}
}  // namespace

CarListPrinter::CarListPrinter(const QAbstractItemModel& rows, QString title, QString date)
    : rows_(rows), title_(std::move(title)), date_(std::move(date))
{
}

QString CarListPrinter::PageNumberText(int page, int pages) { return tr("Page %1 of %2").arg(page).arg(pages); }

QString CarListPrinter::PrintCommandText() { return tr("Print…"); }

namespace {
int PagesOf(int rowCount, const PageLayout& layout)
{
    // Rounds up, and an empty list still takes one page: at 46 rows a page, 46 rows need one page
    // and 47 need two.
    return std::max(1, (rowCount + layout.rowsPerPage - 1) / layout.rowsPerPage);
}

void PaintPageOf(QPainter& painter, const PageLayout& layout, const QAbstractItemModel& rows, const QString& title,
                 const QString& date, int page)
{
    const int rowCount = rows.rowCount();
    DrawHeading(painter, layout, title, date, rows);
    // DrawHeading leaves the bold font set; the rows and the page number need the plain one.
    painter.setFont(layout.text);
    const int first = page * layout.rowsPerPage;
    // The last page may be short, and a page past the end gets no rows.
    const int end = std::min(rowCount, first + layout.rowsPerPage);
    const int columnCount = static_cast<int>(layout.columns.size());
    for (int row = first; row < end; ++row) {
        const int top = layout.rowsTop + (row - first) * layout.lineHeight;
        for (int column = 0; column < columnCount; ++column) {
            const Column& place = layout.columns[static_cast<size_t>(column)];
            DrawLine(painter, place.x, top, place.width, layout.lineHeight,
                     rows.data(rows.index(row, column)).toString());
        }
    }
    const QString number = CarListPrinter::PageNumberText(page + 1, PagesOf(rowCount, layout));
    DrawLine(painter, (layout.width - painter.fontMetrics().horizontalAdvance(number)) / 2, layout.footTop,
             layout.width, layout.lineHeight, number);
}
}  // namespace

int CarListPrinter::PageCount(const QPaintDevice& device) const
{
    return PagesOf(rows_.rowCount(), LayOut(device, PrintedColumns(rows_)));
}

void CarListPrinter::PaintPage(QPainter& painter, const QPaintDevice& device, int page) const
{
    // Measured on `device`, not on what the painter paints on, and anew on each call, while Print
    // measures once for all its pages.
    PaintPageOf(painter, LayOut(device, PrintedColumns(rows_)), rows_, title_, date_, page);
}

bool CarListPrinter::Print(QPagedPaintDevice& device, const Progress& progress, PageRange range) const
{
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const PageLayout layout = LayOut(device, PrintedColumns(rows_));
    const int pages = PagesOf(rows_.rowCount(), layout);
    // From here on pages count from 0 and `end` is exclusive: 3 to 5 of 12 becomes 2 and 5. At
    // least one page remains: 5 to 2 prints page 5, and a start past the end prints the last page.
    const int first = std::clamp(range.first, 1, pages) - 1;
    const int end = range.last <= 0 ? pages : std::clamp(range.last, first + 1, pages);
    if (!progress(0, end - first)) return false;

    for (int page = first; page < end; ++page) {
        // begin() has already opened the first page, so a new one is asked for only between pages;
        // otherwise the job would start with a blank sheet.
        if (page > first && !device.newPage()) return false;
        PaintPageOf(painter, layout, rows_, title_, date_, page);
        if (!progress(page + 1 - first, end - first)) return false;
    }
    // Ended here for its result; on the early returns the painter's destructor ends the painting.
    return painter.end();
}
