/*
 * Finds a column width by having the view's style size an imaginary cell filled with the font's
 * widest digit. The model is not consulted, so an empty list gets the same answer.
 */
#include "ui/platform/CellWidth.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionViewItem>

int CellWidthForDigits(const QAbstractItemView& view, int digits)
{
    const QFontMetrics metrics = view.fontMetrics();
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest)) widest = QChar(digit);

    // What the item delegate asks the style for when it sizes a cell.
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = metrics;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // For three digits with '8' the widest, this is "888".
    option.text = QString(digits, widest);
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
}
