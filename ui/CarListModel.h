#pragma once

#include "data/Records.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <vector>

Q_DECLARE_METATYPE(Car*)

// The rows of the main window's car list, read straight from the cars of the
// database, so even a million cars cost nothing until rows are painted.
// The row count changes only through Reload and the filter, as the view
// expects.
class CarListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { IdColumn, BrandColumn, ModelColumn, YearColumn, PlateColumn, ColumnCount };
    static constexpr int CarRole = Qt::UserRole;  // the Car a row shows, not owned

    explicit CarListModel(const std::vector<Owned<Car>>& cars, QObject* parent = nullptr);

    // Shows the cars as they are now: row i is car i.
    void Reload();
    // Shows only the cars at `indices` (into the cars as they are now), in
    // that order: those the find bar found, sorted or not, or all sorted.
    // Taken over, or copied into the memory of the rows shown before.
    void ShowOnly(std::vector<int32_t>&& indices);
    void ShowOnly(const std::vector<int32_t>& indices);
    // While it shows only some cars: the car at `index` has left the cars,
    // and those after it moved up one place; its row goes.
    void ShowWithout(size_t index);
    // While it shows only some cars: a car has come into the cars at
    // `index`, those from there on moved down one place; it shows at the
    // row that `rowAmong` gives among the cars shown so far.
    void ShowWith(size_t index, const std::function<size_t(const std::vector<int32_t>&)>& rowAmong);
    // Whether it shows other rows than Reload would.
    bool IsFiltered() const { return filtered_; }
    // The row that shows car `index`, or -1; a search while filtered or sorted.
    int RowOf(size_t index) const;

    // The most characters that the id of any car takes, a minus sign
    // included; 0 without cars. One pass over the ids, no text made per car.
    int LongestIdLength() const;

    // The car of `row`, or nullptr when there is no such row.
    Car* CarAt(int row) const;

    // The rows as text for the clipboard: the heading line, then one line per
    // row, cells separated by tabs. `rows` ascending: the order shown.
    QString RowsAsText(const std::vector<int>& rows) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Shows only the cars that `fill` puts into shown_.
    void ShowOnlyFilled(const std::function<void()>& fill);

    const std::vector<Owned<Car>>& cars_;
    int rows_ = 0;
    bool filtered_ = false;
    std::vector<int32_t> shown_;  // while filtered or sorted: the car of each row
};
