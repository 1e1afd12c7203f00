#pragma once

#include <QAbstractTableModel>

#include <memory>
#include <vector>

#include "Records.h"

Q_DECLARE_METATYPE(Car*)

// The rows of the main window's car list, read straight from the cars of the
// database, so even a million cars cost nothing until rows are painted.
// The row count changes only through Reload, as the view expects.
class CarListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { IdColumn, BrandColumn, ModelColumn, YearColumn, PlateColumn, ColumnCount };
    static constexpr int CarRole = Qt::UserRole;  // the Car a row shows, not owned

    explicit CarListModel(const std::vector<Owned<Car>>& cars, QObject* parent = nullptr);

    // Shows the cars as they are now: row i is car i.
    void Reload();

    // The car of `row`, or nullptr when there is no such row.
    Car* CarAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const std::vector<Owned<Car>>& cars_;
    int rows_ = 0;
};
