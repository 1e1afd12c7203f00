#include "platform/RecordCombo.h"

#include <QSignalBlocker>
#include <QStandardItem>
#include <QStandardItemModel>

#include <algorithm>

namespace {
// Case-insensitive like the sorted combo boxes of Windows; names that differ
// only in case keep a fixed order among themselves.
bool SortsBefore(const RecordItem& a, const RecordItem& b)
{
    const int folded = QString::compare(a.first, b.first, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a.first < b.first;
}
}  // namespace

void FillSorted(QComboBox& combo, std::vector<RecordItem> items)
{
    std::stable_sort(items.begin(), items.end(), SortsBefore);

    QList<QStandardItem*> rows;
    rows.reserve(static_cast<qsizetype>(items.size()));
    for (auto& [name, record] : items) {
        auto* row = new QStandardItem(name);
        row->setData(std::move(record), Qt::UserRole);
        rows.append(row);
    }

    // Filling is no selection by the user.
    const QSignalBlocker blocker(combo);
    combo.clear();
    // One insertion for the whole list keeps thousands of items cheap.
    auto* model = qobject_cast<QStandardItemModel*>(combo.model());
    model->invisibleRootItem()->appendRows(rows);
    combo.setCurrentIndex(-1);
}
