/*
 * Lets the base class paint the columns, then has the style draw one empty section over any width
 * left.
 */
#include "ui/platform/ListHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

ListHeader::ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void ListHeader::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    // Columns totalling 300, scrolled by 50, end at 250; a viewport 400 wide leaves 150 to fill.
    const int end = length() - offset();  // right edge of the last column
    if (end >= viewport()->width()) return;
    QPainter painter(viewport());
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = QRect(end, 0, viewport()->width() - end, viewport()->height());
    option.section = count();
    option.position = QStyleOptionHeader::End;
    style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
}
