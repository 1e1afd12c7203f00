#include "ui/RowHeader.h"

RowHeader::RowHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

void RowHeader::reset()
{
    const int rows = model() != nullptr ? model()->rowCount(rootIndex()) : 0;
    if (rows <= 0 || rows >= count() || hiddenSectionCount() > 0) {
        QHeaderView::reset();
        return;
    }
    // What QHeaderView::reset does for fewer rows but the walk over them.
    QAbstractItemView::reset();
    initializeSections(rows - 1, rows - 1);
}
