#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QPagedPaintDevice;
class QPainter;
class QPaintDevice;

// The pages a job prints, from 1 as a print dialog numbers them; a `last`
// of 0, or one past the end, is the last page.
struct PageRange {
    int first = 1;
    int last = 0;
};

// The car list on paper: the rows of the list's model in the order it shows
// them, its columns across the page, a heading on every page with the
// inventory's name and the date, the column headings again, and the page's
// number. Pages are painted one after the other and handed to the device,
// so a million rows take no more memory than one page.
class CarListPrinter {
    Q_DECLARE_TR_FUNCTIONS(CarListPrinter)
public:
    // Told before the first page (`done` 0) and after each one; returning
    // false stops the job there.
    using Progress = std::function<bool(int done, int pages)>;

    // `rows` outlives the printer; `title` and `date` head every page.
    CarListPrinter(const QAbstractItemModel& rows, QString title, QString date);

    // Paints the pages `range` on `device`, which nothing paints on yet;
    // `progress` counts the pages of the range. Returns whether every one
    // was painted: false when `progress` stopped the job or the device
    // could not be painted on.
    bool Print(QPagedPaintDevice& device, const Progress& progress, PageRange range = {}) const;

    // How many pages the rows take on `device`.
    int PageCount(const QPaintDevice& device) const;

    // Paints page `page` (from 0) as Print puts it on `device`, with
    // `painter`, which may paint on another device (a preview's image) with
    // the same resolution, scaled.
    void PaintPage(QPainter& painter, const QPaintDevice& device, int page) const;

    // "Page 3 of 12", at the foot of each page.
    static QString PageNumberText(int page, int pages);

    // The command that prints the list, in the window's menu and the preview.
    static QString PrintCommandText();

private:
    const QAbstractItemModel& rows_;
    QString title_;
    QString date_;
};
