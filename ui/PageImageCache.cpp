/*
 * Looks a page up in a list ordered by last use, and renders it only when missing.
 */
#include "ui/PageImageCache.h"

#include <algorithm>

const QImage& PageImageCache::Image(int page, const std::function<QImage(int page)>& render)
{
    const auto kept = std::find_if(pages_.begin(), pages_.end(), [page](const auto& p) { return p.first == page; });
    if (kept != pages_.end()) {
        // Splicing relinks the node, so the image keeps its address.
        pages_.splice(pages_.begin(), pages_, kept);
        return pages_.front().second;
    }
    if (static_cast<int>(pages_.size()) >= capacity_) pages_.pop_back();
    pages_.emplace_front(page, render(page));
    return pages_.front().second;
}
