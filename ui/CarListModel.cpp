#include "CarListModel.h"

namespace {
QString FromText(const Text& text) { return QString::fromStdU16String(text); }
}  // namespace

CarListModel::CarListModel(const std::vector<Owned<Car>>& cars, QObject* parent)
    : QAbstractTableModel(parent), cars_(cars), rows_(static_cast<int>(cars.size()))
{
}

void CarListModel::Reload()
{
    beginResetModel();
    rows_ = static_cast<int>(cars_.size());
    endResetModel();
}

Car* CarListModel::CarAt(int row) const
{
    // The cars may change before the next Reload; never reach past them.
    if (row < 0 || row >= rows_ || static_cast<size_t>(row) >= cars_.size()) return nullptr;
    return cars_[static_cast<size_t>(row)].get();
}

int CarListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int CarListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant CarListModel::data(const QModelIndex& index, int role) const
{
    Car* car = CarAt(index.row());
    if (!car) return {};
    if (role == CarRole) return QVariant::fromValue(car);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case IdColumn:
            return QString::number(car->id);
        case BrandColumn:
            return FromText(car->model->brand->name);
        case ModelColumn:
            return FromText(car->model->name);
        case YearColumn:
            return QString::number(car->year);
        case PlateColumn:
            return FromText(car->plate);
        default:
            return {};
    }
}

QVariant CarListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole) return {};
    switch (section) {
        case IdColumn:
            return QStringLiteral("ID");
        case BrandColumn:
            return QStringLiteral("Brand");
        case ModelColumn:
            return QStringLiteral("Model");
        case YearColumn:
            return QStringLiteral("Year");
        case PlateColumn:
            return QStringLiteral("Plate no.");
        default:
            return {};
    }
}
