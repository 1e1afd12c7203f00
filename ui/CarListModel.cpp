#include "ui/CarListModel.h"

#include <algorithm>

#include "data/CarColumns.h"
#include "ui/platform/QtText.h"

static_assert(CarListModel::ColumnCount == kCarColumnCount);
static_assert(CarListModel::IdColumn == int(CarColumn::Id) && CarListModel::BrandColumn == int(CarColumn::Brand) &&
              CarListModel::ModelColumn == int(CarColumn::Model) && CarListModel::YearColumn == int(CarColumn::Year) &&
              CarListModel::PlateColumn == int(CarColumn::Plate));

namespace {
void AppendText(QString& out, std::u16string_view text) { out.append(ViewOf(text)); }

// Appends what `column` shows of `car`; texts go in straight from the
// records, so a million rows copy quickly.
void AppendCell(QString& out, const Car& car, int column)
{
    switch (column) {
        case CarListModel::IdColumn:
            out.append(QString::number(car.id));
            break;
        case CarListModel::BrandColumn:
            AppendText(out, car.model->brand->name);
            break;
        case CarListModel::ModelColumn:
            AppendText(out, car.model->name);
            break;
        case CarListModel::YearColumn:
            out.append(QString::number(car.year));
            break;
        case CarListModel::PlateColumn:
            AppendText(out, car.plate);
            break;
        default:
            break;
    }
}

// A tab or a line break inside a cell would split it when pasted.
void BlankSeparators(QString& out, qsizetype from)
{
    for (qsizetype i = from; i < out.size(); ++i)
        if (out[i] == u'\t' || out[i] == u'\n' || out[i] == u'\r') out[i] = u' ';
}
}  // namespace

CarListModel::CarListModel(const std::vector<Owned<Car>>& cars, QObject* parent)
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

int CarListModel::RowOf(size_t index) const
{
    if (!filtered_) return index < static_cast<size_t>(rows_) ? static_cast<int>(index) : -1;
    const auto found = std::find(shown_.begin(), shown_.end(), static_cast<int32_t>(index));
    return found != shown_.end() ? static_cast<int>(found - shown_.begin()) : -1;
}

int CarListModel::LongestIdLength() const
{
    if (cars_.empty()) return 0;
    // The longest text is that of the largest id or of the most negative.
    const auto [least, most] =
        std::minmax_element(cars_.begin(), cars_.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    return int(std::max(QString::number((*least)->id).size(), QString::number((*most)->id).size()));
}

Car* CarListModel::CarAt(int row) const
{
    if (row < 0 || row >= rows_) return nullptr;
    const size_t car = filtered_ ? static_cast<size_t>(shown_[static_cast<size_t>(row)]) : static_cast<size_t>(row);
    // The cars may change before the next Reload; never reach past them.
    return car < cars_.size() ? cars_[car].get() : nullptr;
}

QString CarListModel::RowsAsText(const std::vector<int>& rows) const
{
    QString text;
    const auto appendLine = [&text](const auto& appendCell) {
        for (int column = 0; column < ColumnCount; ++column) {
            if (column > 0) text.append(u'\t');
            const qsizetype start = text.size();
            appendCell(column);
            BlankSeparators(text, start);
        }
        text.append(u'\n');
    };
    appendLine([&](int column) { text.append(headerData(column, Qt::Horizontal).toString()); });
    for (int row : rows)
        if (const Car* car = CarAt(row)) appendLine([&](int column) { AppendCell(text, *car, column); });
    return text;
}

int CarListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int CarListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant CarListModel::data(const QModelIndex& index, int role) const
{
    Car* car = CarAt(index.row());
    if (!car) return {};
    if (role == CarRole) return QVariant::fromValue(car);
    if (role != Qt::DisplayRole) return {};
    QString text;
    AppendCell(text, *car, index.column());
    return text;
}

QVariant CarListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole) return {};
    if (section < 0 || section >= ColumnCount) return {};
    return QStringView(kCarColumnHeadings[static_cast<size_t>(section)]).toString();
}
