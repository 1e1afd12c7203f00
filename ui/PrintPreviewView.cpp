/*
 * Lays equal pages in one tall column and paints the ones in sight, taking their images from a
 * small cache. All positions follow from the page size and the gap, so no page needs a record of
 * its own. The current page changes in two ways: ShowPage sets it and scrolls there, while
 * scrolling by hand picks the page in the middle. Whatever changes the page size or count must lay
 * out the pages again before showing one.
 */
#include "ui/PrintPreviewView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace {
// Around and between the pages, in the view's pixels.
constexpr int kGap = 12;
}  // namespace

PrintPreviewView::PrintPreviewView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // A bar that came and went would change the width a page fits, and so
    // the height the bar is for.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Both zooms keep the page within the view's width, so there is nothing to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

void PrintPreviewView::SetPages(int count, QSizeF paper, PageRenderer render)
{
    // At least one page, so that the last index is never below the first when a page is clamped.
    pageCount_ = std::max(1, count);
    paper_ = paper;
    render_ = std::move(render);
    images_.Clear();
    LayOutPages();
    const int page = CurrentPage();
    shownPage_ = -1;  // told again, now of `count` pages
    ShowPage(page);
}

QSize PrintPreviewView::PageSize() const
{
    const QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
    const qreal aspect = paper_.height() / paper_.width();
    int width = room.width();
    // For A4 in a room of 800 by 600, fitting the page gives 600 / 1.414, so 424 wide and 600
    // high; fitting the width gives 800 by 1131.
    if (zoom_ == Zoom::FitPage) width = std::min(width, static_cast<int>(room.height() / aspect));
    // A tiny view can leave no room at all, even a negative one.
    width = std::max(1, width);
    return {width, std::max(1, qRound(width * aspect))};
}

// The step from one page's top to the next. It is always positive, as others divide by it.
int PrintPreviewView::Pitch() const { return pageSize_.height() + kGap; }

void PrintPreviewView::LayOutPages()
{
    const QSize size = PageSize();
    // The cache knows images by page number alone, so those of the old size must go.
    if (size != pageSize_) images_.Clear();
    pageSize_ = size;
    // Three pages 600 high take 12 + 3 * 612 = 1848. A view 624 high then scrolls from 0 to 1224,
    // just where the third page starts.
    const qint64 content = kGap + qint64{pageCount_} * Pitch();
    QScrollBar& bar = *verticalScrollBar();
    bar.setRange(0, static_cast<int>(std::clamp<qint64>(content - viewport()->height(), 0, INT_MAX)));
    bar.setPageStep(viewport()->height());
    bar.setSingleStep(std::max(1, pageSize_.height() / 20));
}

int PrintPreviewView::PageInTheMiddle() const
{
    const QScrollBar& bar = *verticalScrollBar();
    // Scrolled to the end, the last page is the one read, however short.
    if (bar.value() == bar.maximum() && bar.maximum() > 0) return pageCount_ - 1;
    // In that layout, scrolled to 612, the middle is 612 + 312 = 924, and 924 / 612 gives page 1,
    // the second.
    const qint64 middle = qint64{bar.value()} + viewport()->height() / 2;
    return static_cast<int>(std::clamp<qint64>(middle / Pitch(), 0, pageCount_ - 1));
}

void PrintPreviewView::ShowPage(int page)
{
    page = std::clamp(page, 0, pageCount_ - 1);
    const bool changed = page != shownPage_;
    // The page asked for is the one shown, even where the view cannot
    // scroll so far as to put it at the top.
    shownPage_ = page;
    // setValue runs scrollContentsBy at once; the flag keeps it from replacing the page asked for
    // with the one in the middle.
    scrollingToPage_ = true;
    verticalScrollBar()->setValue(static_cast<int>(std::min<qint64>(qint64{page} * Pitch(), INT_MAX)));
    scrollingToPage_ = false;
    // Sent last, so that a receiver finds the view already settled on the page.
    if (changed) emit CurrentPageChanged(page);
}

void PrintPreviewView::SetZoom(Zoom zoom)
{
    zoom_ = zoom;
    LayOutPages();
    ShowPage(CurrentPage());
    // The bar may not have moved, and then nothing else would ask for a repaint.
    viewport()->update();
}

void PrintPreviewView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Read before the layout, as a new scroll range can move the bar and change the current page.
    const int page = CurrentPage();
    LayOutPages();
    ShowPage(page);
}

void PrintPreviewView::scrollContentsBy(int, int)
{
    viewport()->update();
    const int page = PageInTheMiddle();
    if (scrollingToPage_ || page == shownPage_) return;
    shownPage_ = page;
    emit CurrentPageChanged(page);
}

QImage PrintPreviewView::Rendered(int page, QSize size) const
{
    const qreal ratio = devicePixelRatioF();
    QImage image = render_(page, size * ratio);
    // At a ratio of 2, a page 424 wide is painted 848 pixels wide; the ratio set here makes it
    // cover 424 again.
    image.setDevicePixelRatio(ratio);
    return image;
}

void PrintPreviewView::paintEvent(QPaintEvent*)
{
    if (!render_) return;
    // Moved to a screen of another pixel ratio, the pages are painted anew.
    if (devicePixelRatioF() != imageRatio_) images_.Clear();
    imageRatio_ = devicePixelRatioF();
    QPainter painter(viewport());
    const qint64 top = verticalScrollBar()->value();
    const qint64 bottom = top + viewport()->height();
    const int pitch = Pitch();
    const int x = (viewport()->width() - pageSize_.width()) / 2;
    painter.setPen(palette().color(QPalette::Shadow));
    // Starts near the first visible page: scrolled to 700, (700 - 12) / 612 gives page 1, drawn
    // from 76 above the view's edge.
    for (qint64 page = std::max<qint64>(0, (top - kGap) / pitch); page < pageCount_; ++page) {
        const qint64 y = kGap + page * pitch;
        if (y >= bottom) break;
        const QPoint at(x, static_cast<int>(y - top));
        // The reference is used up before the next call, which may drop this image.
        const QImage& image =
            images_.Image(static_cast<int>(page), [this](int which) { return Rendered(which, pageSize_); });
        painter.drawImage(at, image);
        // The frame runs just outside the image and covers none of it.
        painter.drawRect(QRect(at, pageSize_).adjusted(-1, -1, 0, 0));
    }
}

void PrintPreviewView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_PageUp:
            ShowPage(CurrentPage() - 1);
            return;
        case Qt::Key_PageDown:
            ShowPage(CurrentPage() + 1);
            return;
        case Qt::Key_Home:
            ShowPage(0);
            return;
        case Qt::Key_End:
            ShowPage(pageCount_ - 1);
            return;
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}
