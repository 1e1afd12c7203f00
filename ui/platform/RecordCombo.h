#pragma once

#include "ui/platform/QtText.h"

#include <QComboBox>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

// Combo box items that each carry the record whose name they show. The list
// is sorted by name; every name travels with its own record, so sorting never
// pairs a name with another record.

using RecordItem = std::pair<QString, QVariant>;

// Replaces the items of `combo` by `items` in sorted order and leaves no
// item selected.
void FillSorted(QComboBox& combo, std::vector<RecordItem> items);

// `records` is a range of pointers (plain or owning) to records with a `name`.
template <class Records>
void FillSortedByName(QComboBox& combo, const Records& records)
{
    std::vector<RecordItem> items;
    items.reserve(records.size());
    for (const auto& record : records) items.emplace_back(ToQString(record->name), QVariant::fromValue(&*record));
    FillSorted(combo, std::move(items));
}

// The record of the selected item, or none without a selection.
template <class Record>
Record* PickedRecord(const QComboBox& combo)
{
    return combo.currentIndex() < 0 ? nullptr : combo.currentData().value<Record*>();
}
