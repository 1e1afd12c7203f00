#pragma once

class QAbstractItemView;

// The column width that shows `digits` digits in a cell of `view` whole,
// margins included, as its style lays the cell out. No row is measured:
// the font's widest digit stands for each one, so the answer is cheap and
// holds for any number of that length.
int CellWidthForDigits(const QAbstractItemView& view, int digits);
