#include "ui/platform/RecordCombo.h"

#include "ui/platform/CollationKey.h"

#include <QCollator>
#include <QLocale>
#include <QSignalBlocker>
#include <QStandardItem>
#include <QStandardItemModel>

#include <algorithm>

namespace {
// Sorts as a user of the locale expects ("Škoda" between "Lada" and "Zaz"),
// ignoring case like the sorted combo boxes of Windows. The C locale would
// sort by code point, capitals first: it gets the common order instead.
QCollator UserCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}
}  // namespace

void FillSorted(QComboBox& combo, std::vector<RecordItem> items)
{
    // One sort key per name keeps thousands of items quick to sort.
    const QCollator collator = UserCollator();
    std::vector<std::pair<CollationKey, size_t>> keys;
    keys.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) keys.emplace_back(CollationKey(collator, items[i].first), i);
    // Names the collator holds equal keep a fixed order: exactly, then as
    // created.
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : items[a.second].first < items[b.second].first;
    });

    QList<QStandardItem*> rows;
    rows.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& key : keys) {
        auto& [name, record] = items[key.second];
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
