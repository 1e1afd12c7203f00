#include "CarListModel.h"

namespace {
QString FromText(const Text& text) { return QString::fromStdU16String(text); }

QString CellText(const Car& car, int column)
{
    switch (column) {
        case CarListModel::IdColumn:
            return QString::number(car.id);
        case CarListModel::BrandColumn:
            return FromText(car.model->brand->name);
        case CarListModel::ModelColumn:
            return FromText(car.model->name);
        case CarListModel::YearColumn:
            return QString::number(car.year);
        case CarListModel::PlateColumn:
            return FromText(car.plate);
        default:
            return {};
    }
}

}  // namespace

CarListModel::CarListModel(const std::vector<std::unique_ptr<Car>>& cars, QObject* parent)
    : QAbstractTableModel(parent), cars_(cars), rows_(static_cast<int>(cars.size()))
{
}

void CarListModel::Reload()
{
    beginResetModel();
    filtered_ = false;
    shown_ = {};
    rows_ = static_cast<int>(cars_.size());
    endResetModel();
}

void CarListModel::ShowOnly(std::vector<int32_t> indices)
{
    beginResetModel();
    filtered_ = true;
    shown_ = std::move(indices);
    rows_ = static_cast<int>(shown_.size());
    endResetModel();
}

Car* CarListModel::CarAt(int row) const
{
    if (row < 0 || row >= rows_) return nullptr;
    const size_t car = filtered_ ? static_cast<size_t>(shown_[static_cast<size_t>(row)]) : static_cast<size_t>(row);
    // The cars may change before the next Reload; never reach past them.
    return car < cars_.size() ? cars_[car].get() : nullptr;
}

int CarListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int CarListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant CarListModel::data(const QModelIndex& index, int role) const
{
    Car* car = CarAt(index.row());
    if (!car) return {};
    if (role == CarRole) return QVariant::fromValue(car);
    if (role != Qt::DisplayRole) return {};
    return CellText(*car, index.column());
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
