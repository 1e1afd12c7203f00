#pragma once

#include <QImage>

#include <functional>
#include <list>
#include <utility>

// The last few pages a preview showed, as images, so that paging back and
// forth and repainting paint no page twice, while a preview of thousands of
// pages holds no more than `capacity` of them.
class PageImageCache {
public:
    explicit PageImageCache(int capacity) : capacity_(capacity) {}

    // The image of `page`, made by `render` when it is not kept; it is then
    // kept in place of the page used longest ago.
    const QImage& Image(int page, const std::function<QImage(int page)>& render);

    // Forgets every page: they are to be painted anew (another size, other rows).
    void Clear() { pages_.clear(); }

private:
    int capacity_;
    std::list<std::pair<int, QImage>> pages_;  // the page used last first
};
