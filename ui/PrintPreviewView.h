#pragma once

#include "ui/PageImageCache.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QSizeF>

#include <algorithm>
#include <functional>

// The pages of a print job one under the other, each painted only when it
// comes into view and kept while it is one of the last few shown: a job of
// any length takes the memory of a few page images.
class PrintPreviewView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Zoom { FitWidth, FitPage };

    // Paints page `page` (from 0) on an image of `pixels`, the paper's size.
    using PageRenderer = std::function<QImage(int page, QSize pixels)>;

    explicit PrintPreviewView(QWidget* parent = nullptr);

    // Shows `count` pages of paper of `paper`'s proportions, painted by
    // `render`, staying on the page shown (the first at first) where there
    // still is one.
    void SetPages(int count, QSizeF paper, PageRenderer render);

    int PageCount() const { return pageCount_; }
    // The page shown last, or in the middle of the view as it scrolled, from 0.
    int CurrentPage() const { return std::max(0, shownPage_); }
    void ShowPage(int page);

    void SetZoom(Zoom zoom);

signals:
    void CurrentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSize PageSize() const;
    int Pitch() const;
    void LayOutPages();
    int PageInTheMiddle() const;
    QImage Rendered(int page, QSize size) const;

    // More than a view shows at once, and the neighbours paged to and back.
    static constexpr int kKeptPages = 6;

    int pageCount_ = 0;
    QSizeF paper_{210, 297};
    PageRenderer render_;
    Zoom zoom_ = Zoom::FitPage;
    QSize pageSize_;
    int shownPage_ = -1;
    bool scrollingToPage_ = false;
    PageImageCache images_{kKeptPages};
    qreal imageRatio_ = 0;  // the device pixel ratio the images were made for
};
